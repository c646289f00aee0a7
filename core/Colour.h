// Conversions between RGB bytes and hue, saturation and lightness.
//
// One implementation shared by the engine's palette builds and the panel's
// colour controls, so that both compute exactly the same values. All the
// arithmetic is in single-precision floats, except that the constants 1/3 and
// 2/3 are double-precision; every result is stored as a float. Callers that
// need integer channels truncate toward zero.
#pragma once

// R, G, B in 0..255; H, S, L out in 0..1.
void RGB_2_HSL(float R, float G, float B, float& H, float& S, float& L);

// H, S, L in 0..1; R, G, B out as floats in 0..255, not rounded.
void HSL_2_RGB(float H, float S, float L, float& R, float& G, float& B);

// Helper of HSL_2_RGB: one channel from the two lightness bounds p and q and
// the channel's hue h (wrapped once each way into 0..1).
float Hue_2_RGB(float p, float q, float h);

// A float colour channel truncated toward zero and kept in 0..255.
int truncateChannel(float v);

// The complementary colour of (H, S, L): hue H + 0.5 (less 1 above 1), same
// saturation, lightness 1 - L; the channels truncated toward zero. The
// shifted hue is held in a float before it is converted.
void complementHSL(float H, float S, float L, int& R, int& G, int& B);
