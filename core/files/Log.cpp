/*
 * Every log overload ends in writeLine, which writes only while logging is on and a file is open,
 * then flushes each line at once; the number overloads turn their number into text first.
 */
#include "core/files/Log.h"

bool gLogging = false;

// With `on` true but a null path, logging stays on yet logFile stays null, so every line is
// dropped.
Log::Log(const char* path, bool on) : doLogging(on) {
    if (on && path)
        logFile = std::fopen(path, "w");
}

Log::Log() : doLogging(true) { logFile = std::fopen("log.txt", "w"); }

Log::~Log() {
    if (logFile)
        std::fclose(logFile);
}

void Log::writeLine(const char* format, const char* a, const char* b) {
    if (!doLogging || !logFile)
        return;
    // A null `b` picks the one-argument format, and a null `a` is printed as an empty text.
    if (b)
        std::fprintf(logFile, format, a ? a : "", b);
    else
        std::fprintf(logFile, format, a ? a : "");
    std::fflush(logFile);
}

void Log::log(const char* text) { writeLine("%s \n", text); }
void Log::log(const std::string& text) { writeLine("%s \n", text.c_str()); }

void Log::log(const char* label, const char* text) { writeLine("%s: %s \n", label, text ? text : ""); }
void Log::log(const std::string& label, const char* text) { log(label.c_str(), text); }
void Log::log(const char* label, const std::string& text) { log(label, text.c_str()); }
void Log::log(const std::string& label, const std::string& text) { log(label.c_str(), text.c_str()); }

void Log::log(const char* label, int number) {
    std::string n = std::to_string(number);
    writeLine("%s: %s\n", label, n.c_str());
}
void Log::log(const std::string& label, int number) { log(label.c_str(), number); }

void Log::log(int number) { log(std::to_string(number)); }
void Log::log(unsigned int number) { log(std::to_string(number)); }

void Log::log(float number) {
    char text[64];
    // Four significant digits: 3.14159 becomes "3.142" and 123456 becomes "1.235e+05".
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(number));
    log(text);
}
void Log::log(double number) { log(static_cast<float>(number)); }
