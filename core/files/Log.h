// Trace writer: one text file per component, one line per call, flushed at
// once so that the file is complete even if the process ends abruptly.
#pragma once

#include <cstdio>
#include <string>

// Switch passed by every component that traces its work. It starts off and
// nothing in the program turns it on, so no log file is ever created.
extern bool gLogging;

class Log {
public:
    // Opens `path` for writing (created, or emptied when it exists) only when
    // `doLogging` is true; otherwise the file is neither opened nor touched.
    Log(const char* path, bool doLogging);
    // Opens "log.txt" and switches logging on.
    Log();
    ~Log();

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void setDoLogging(bool on) { doLogging = on; }
    bool getDoLogging() const { return doLogging; }

    // "text \n"
    void log(const char* text);
    void log(const std::string& text);
    // "label: text \n"
    void log(const char* label, const char* text);
    void log(const std::string& label, const char* text);
    void log(const char* label, const std::string& text);
    void log(const std::string& label, const std::string& text);
    // "label: number\n" (no space before the line end)
    void log(const std::string& label, int number);
    void log(const char* label, int number);
    // "number \n"
    void log(int number);
    void log(unsigned int number);
    void log(float number);  // four significant digits
    void log(double number); // written as a float

private:
    void writeLine(const char* format, const char* a, const char* b = nullptr);

    std::FILE* logFile = nullptr;  // null while no file is open
    bool doLogging = false;        // lines are written only while on and open
};
