/*
 * Single-precision map, clamp, range and distance helpers, plus one Mersenne Twister behind a
 * mutex that every random call draws from.
 */
#include "ofw/ofMath.h"

#include <cfloat>
#include <cmath>
#include <mutex>
#include <random>

float ofMap(float value, float inMin, float inMax, float outMin, float outMax, bool clamp) {
    // ofMap(5, 2, 2, 0, 10) returns 0 instead of dividing by zero.
    if (std::fabs(inMin - inMax) < FLT_EPSILON) return outMin;  // empty input range
    float out = (value - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
    if (clamp) {
        // A reversed output range is clamped between its smaller and larger ends: mapping to [1,
        // 0.002] clamps into [0.002, 1].
        if (outMax < outMin) out = ofClamp(out, outMax, outMin);
        else out = ofClamp(out, outMin, outMax);
    }
    return out;
}

float ofClamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }

bool ofInRange(float t, float min, float max) { return t >= min && t <= max; }

float ofDist(float x1, float y1, float x2, float y2) {
    float dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

namespace {
std::mutex gRandomLock;
std::mt19937& generator() {
    // A fixed default seed makes runs repeat until ofSeedRandom is called.
    static std::mt19937 gen(5489u);
    return gen;
}
}  // namespace

float ofRandomuf() {
    std::lock_guard<std::mutex> lock(gRandomLock);
    // 24 random bits: every value is exact in a float and below 1.
    return float(generator()() >> 8) * (1.0f / 16777216.0f);
}

float ofRandom(float max) { return ofRandomuf() * max; }

// Uniform in [min, max); max itself is never returned.
float ofRandom(float min, float max) { return min + ofRandomuf() * (max - min); }

void ofSeedRandom(unsigned seed) {
    std::lock_guard<std::mutex> lock(gRandomLock);
    generator().seed(seed);
}
