/*
 * Number-to-string conversions, resolution of paths under the data folder, and a millisecond clock
 * measured from a steady start time that can be reset.
 */
#include "ofw/ofUtils.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

#include <unistd.h>

std::string ofToString(int value) { return std::to_string(value); }

std::string ofToString(float value, int precision) { return ofToString(double(value), precision); }

// precision counts significant digits: ofToString(3.14159, 3) gives "3.14".
std::string ofToString(double value, int precision) {
    std::ostringstream out;
    out.precision(precision);
    out << value;
    return out.str();
}

// Text that is not a number gives 0, e.g. ofToInt("abc") is 0.
int ofToInt(const std::string& s) { return std::atoi(s.c_str()); }

float ofToFloat(const std::string& s) { return float(std::atof(s.c_str())); }

std::string ofToDataPath(const std::string& path, bool absolute) {
    // An empty path becomes "data/", so p[0] below always exists.
    std::string p = (!path.empty() && path[0] == '/') ? path : "data/" + path;
    if (absolute && p[0] != '/') {
        char buf[4096];
        // If getcwd fails the relative path is returned as it is.
        if (getcwd(buf, sizeof buf)) p = std::string(buf) + "/" + p;
    }
    return p;
}

namespace {
std::chrono::steady_clock::time_point& startTime() {
    // The start time is fixed at the first call to either clock function, not at program start.
    static std::chrono::steady_clock::time_point t = std::chrono::steady_clock::now();
    return t;
}
}  // namespace

unsigned long long ofGetElapsedTimeMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startTime())
        .count();
}

void ofResetElapsedTimeCounter() { startTime() = std::chrono::steady_clock::now(); }
