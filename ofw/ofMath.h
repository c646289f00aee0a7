// Small numeric helpers of the canvas framework.
#pragma once

// Linear map of value from [inMin, inMax] to [outMin, outMax], in single
// precision, not clamped unless asked.
float ofMap(float value, float inMin, float inMax, float outMin, float outMax, bool clamp = false);
float ofClamp(float value, float min, float max);
bool ofInRange(float t, float min, float max);
float ofDist(float x1, float y1, float x2, float y2);

// The one pseudo-random source: uniform in [0, 1). Seeded once at start-up;
// tests seed it to make runs repeatable.
float ofRandomuf();
float ofRandom(float max);
float ofRandom(float min, float max);
void ofSeedRandom(unsigned seed);
