/*
 * Converts RGB channels on 0..255 to HSL with each part on 0..1 and back, and builds a
 * complementary colour by turning the hue half a turn and mirroring the lightness, each channel
 * then truncated to an int in 0..255.
 */
#include "core/Colour.h"

namespace {
// Kept in double precision on purpose: the hue arithmetic that uses them runs
// in double and is rounded to float only when stored.
constexpr double kOneThird = 1.0 / 3.0;
constexpr double kTwoThirds = 2.0 / 3.0;
}  // namespace

void RGB_2_HSL(float R, float G, float B, float& H, float& S, float& L)
{
    const float r = R / 255.0f;
    const float g = G / 255.0f;
    const float b = B / 255.0f;

    float mn = r;
    if (g < mn) mn = g;
    if (b < mn) mn = b;
    float mx = r;
    if (g > mx) mx = g;
    if (b > mx) mx = b;

    L = (mx + mn) * 0.5f;
    const float d = mx - mn;

    // Greys have no hue or saturation: (128, 128, 128) gives H = S = 0 and L about 0.502.
    if (d == 0.0f) {
        H = 0.0f;
        S = 0.0f;
        return;
    }

    if (L < 0.5f)
        S = d / (mx + mn);
    else
        S = d / (2.0f - mx - mn);

    const float dr = ((mx - r) / 6.0f + d / 2.0f) / d;
    const float dg = ((mx - g) / 6.0f + d / 2.0f) / d;
    const float db = ((mx - b) / 6.0f + d / 2.0f) / d;

    float h;
    if (r == mx)
        h = db - dg;
    else if (g == mx)
        h = static_cast<float>(kOneThird + dr - db);
    else
        h = static_cast<float>(kTwoThirds + dg - dr);

    // Keeps the hue in 0..1 after the offsets of a third.
    if (h < 0.0f) h += 1.0f;
    if (h > 1.0f) h -= 1.0f;
    H = h;
}

float Hue_2_RGB(float p, float q, float h)
{
    if (h < 0.0f) h += 1.0f;
    if (h > 1.0f) h -= 1.0f;
    // The channel rises from p to q over the first sixth of the hue circle, stays at q to one
    // half, and falls back to p by two thirds.
    if (6.0f * h < 1.0f) return p + (q - p) * 6.0f * h;
    if (2.0f * h < 1.0f) return q;
    if (3.0f * h < 2.0f) return static_cast<float>(p + (q - p) * (kTwoThirds - h) * 6.0);
    return p;
}

void HSL_2_RGB(float H, float S, float L, float& R, float& G, float& B)
{
    if (S == 0.0f) {
        R = G = B = L * 255.0f;
        return;
    }
    float q;
    if (L < 0.5f)
        q = L * (1.0f + S);
    else
        q = (L + S) - S * L;
    const float p = 2.0f * L - q;

    // The shifted hues are rounded to float when they are handed over.
    R = 255.0f * Hue_2_RGB(p, q, static_cast<float>(H + kOneThird));
    G = 255.0f * Hue_2_RGB(p, q, H);
    B = 255.0f * Hue_2_RGB(p, q, static_cast<float>(H - kOneThird));
}

int truncateChannel(float v)
{
    if (!(v > 0.0f)) return 0;      // also catches NaN
    if (v >= 255.0f) return 255;
    return static_cast<int>(v);     // truncation toward zero
}

void complementHSL(float H, float S, float L, int& R, int& G, int& B)
{
    // H 0.75 becomes 0.25, and lightness 0.2 becomes 0.8.
    float hc = H + 0.5f;
    if (hc > 1.0f) hc -= 1.0f;
    const float lc = 1.0f - L;
    float r, g, b;
    HSL_2_RGB(hc, S, lc, r, g, b);
    R = truncateChannel(r);
    G = truncateChannel(g);
    B = truncateChannel(b);
}
