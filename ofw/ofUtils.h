// String, path and clock helpers of the canvas framework.
#pragma once

#include <string>

std::string ofToString(int value);
std::string ofToString(float value, int precision = 7);
std::string ofToString(double value, int precision = 7);
int ofToInt(const std::string& s);
float ofToFloat(const std::string& s);

// Relative paths are resolved under the "data/" folder of the working
// directory; absolute paths are returned unchanged. With absolute set, the
// result is made absolute.
std::string ofToDataPath(const std::string& path, bool absolute = false);

unsigned long long ofGetElapsedTimeMillis();
void ofResetElapsedTimeCounter();
