// The eraser: while the button is held, a soft round stamp is pressed along
// the cursor's path since the last stamp, one every 0.35 radius; every pixel
// under it is pulled towards its restore colour (the background colour, or
// the opened picture when it is locked). Erasing never makes a pixel more
// opaque. Holding the mouse still erases once, not once a frame.
#include <cmath>

#include "core/GlobalState.h"
#include "core/corvelApp.h"
#include "ofw/ofMath.h"

namespace {

constexpr int kMaxRadius = 200;  // the kernel holds offsets -200..200
constexpr double kPi = 3.14159265358979323846;

inline int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline int absInt(int v) { return v < 0 ? -v : v; }

// Truncation toward zero of a coordinate, held far outside any artwork when
// the value is absurd or not a number.
inline int truncCoord(float v)
{
    if (!(v > -1.0e9f)) return -1000000000;
    if (!(v < 1.0e9f)) return 1000000000;
    return int(v);
}

}  // namespace

void corvelApp::buildEraserKernel(float size, float opacity)
{
    // The kernel depends on nothing else: keep it while both stay the same.
    if (eraserKernelBuilt && size == eraserKernelSize && opacity == eraserKernelOpacity) return;
    const int r = eraserRadius;
    for (int dy = -r; dy <= r; ++dy) {
        float* row = eraserKernel[dy + kMaxRadius];
        for (int dx = -r; dx <= r; ++dx) {
            const float d = std::sqrt(float(dx * dx + dy * dy));
            float keep = 1.0f;
            if (d < size) {
                // 0 in the centre, rising to 1 at the rim.
                const double k = 0.5 - 0.5 * std::cos(kPi * d / size);
                keep = ofClamp(float(k * opacity + 1.01 - opacity), 0.0f, 1.0f);
            }
            row[dx + kMaxRadius] = keep;
        }
    }
    eraserKernelBuilt = true;
    eraserKernelSize = size;
    eraserKernelOpacity = opacity;
}

void corvelApp::eraserStamp()
{
    const int w = artworkWidth, h = artworkHeight;
    unsigned char* const art = artworkPixels;
    if (art == nullptr || w <= 0 || h <= 0) return;
    const int r = eraserRadius;
    const int sx = eraserStampX, sy = eraserStampY;
    // Offsets whose pixel lies on the artwork; the rest of the stamp is dropped.
    const int dxLo = sx - r < 0 ? -sx : -r;
    const int dxHi = sx + r > w - 1 ? w - 1 - sx : r;
    const int dyLo = sy - r < 0 ? -sy : -r;
    const int dyHi = sy + r > h - 1 ? h - 1 - sy : r;
    if (dxLo > dxHi || dyLo > dyHi) return;

    if (sx + dxLo < eraseMinX) eraseMinX = sx + dxLo;
    if (sx + dxHi > eraseMaxX) eraseMaxX = sx + dxHi;
    if (sy + dyLo < eraseMinY) eraseMinY = sy + dyLo;
    if (sy + dyHi > eraseMaxY) eraseMaxY = sy + dyHi;

    const int bytes = artworkImage.bpp == 32 ? 4 : 3;
    const bool alpha = bytes == 4;
    const unsigned char* const picture = lockedPicture();
    const int bgR = f_bcgR.load(std::memory_order_relaxed);
    const int bgG = f_bcgG.load(std::memory_order_relaxed);
    const int bgB = f_bcgB.load(std::memory_order_relaxed);

    // Each pixel depends only on itself and its kernel value, so rows are
    // walked in memory order.
    for (int dy = dyLo; dy <= dyHi; ++dy) {
        const int y = sy + dy;
        const float* keepRow = eraserKernel[dy + kMaxRadius] + kMaxRadius;
        unsigned char* px = art + (std::size_t(y) * w + (sx + dxLo)) * bytes;
        const unsigned char* ref = picture ? picture + (std::size_t(y) * w + (sx + dxLo)) * bytes : nullptr;
        for (int dx = dxLo; dx <= dxHi; ++dx, px += bytes) {
            const float k = keepRow[dx];
            int S0 = bgR, S1 = bgG, S2 = bgB;
            if (ref) {
                S0 = ref[0];
                S1 = ref[1];
                S2 = ref[2];
            }
            const int R = clampByte(int(float(S0) + float(px[0] - S0) * k));
            const int G = clampByte(int(float(S1) + float(px[1] - S1) * k));
            const int B = clampByte(int(float(S2) + float(px[2] - S2) * k));
            px[0] = (unsigned char)R;
            px[1] = (unsigned char)G;
            px[2] = (unsigned char)B;
            if (alpha) {
                const int diff = absInt(R - S0) + absInt(G - S1) + absInt(B - S2);
                const int a = clampByte(ref ? int(0.33 * diff + ref[3]) : int(0.33 * diff));
                if (a < px[3]) px[3] = (unsigned char)a;
            }
            if (ref) ref += bytes;
        }
    }
}

void corvelApp::eraserRestTest()
{
    eraserResting = (cursorX == prevCursorX && cursorY == prevCursorY) ||
                    (cursorX == eraserLastX && cursorY == eraserLastY);
}

void corvelApp::eraseStroke()
{
    if (!f_showCursor.load(std::memory_order_relaxed) || !f_eraserz.load(std::memory_order_relaxed)) return;
    if (paintState == 0 || spaceDown.load(std::memory_order_relaxed)) return;

    bool stamping = true;
    if (eraserResting) {
        eraserRestTest();
        stamping = !eraserResting;
    }

    const float size = f_eraserzSize.load(std::memory_order_relaxed);
    // A size of (almost) nothing could never end the path: nothing is stamped.
    if (!(size >= 0.01f && size <= 1.0e6f)) stamping = false;

    if (stamping && artworkPixels != nullptr) {
        const float opacity = f_eraserzOpacity.load(std::memory_order_relaxed);
        int radius = int(size);
        if (radius > kMaxRadius) radius = kMaxRadius;
        eraserRadius = radius;
        eraseMinX = artworkWidth - 1;
        eraseMaxX = 0;
        eraseMinY = artworkHeight - 1;
        eraseMaxY = 0;
        buildEraserKernel(size, opacity);

        // Stamps every 0.35 radius from the last stamp towards the cursor;
        // the last one may stop short of it. The last stamp is not repeated.
        const float cx = cursorX, cy = cursorY;
        const float lastX = eraserLastX, lastY = eraserLastY;
        const float dist = ofDist(lastX, lastY, cx, cy);
        float steps = float(dist / (0.35 * size));
        if (steps < 1.0f) steps = 1.0f;
        for (int s = 1; float(s) <= steps; ++s) {
            const float f = float(s) / steps;
            eraserStampX = truncCoord(float(truncCoord(lastX + (cx - lastX) * f)) - panX);
            eraserStampY = truncCoord(float(truncCoord(lastY + (cy - lastY) * f)) - panY);
            eraserStamp();
        }

        // Only the changed box goes to the texture of the image on show.
        const bool preview =
            f_preview.load(std::memory_order_relaxed) == 1 || f_autoPreview.load(std::memory_order_relaxed) == 1;
        if (eraseMaxX >= eraseMinX && eraseMaxY >= eraseMinY) {
            if (preview) showColorRecalcEraser();
            uploadChangedBox(eraseMinX, eraseMinY, eraseMaxX, eraseMaxY, preview);
        }
    }

    eraserLastX = float(eraserStampX) + panX;
    eraserLastY = float(eraserStampY) + panY;
    eraserRestTest();
}

void corvelApp::showColorRecalcEraser()
{
    const unsigned char* const art = artworkPixels;
    unsigned char* const out = previewPixels;
    if (art == nullptr || out == nullptr) return;
    const int w = artworkWidth, pw = previewWidth, ph = previewHeight;
    const int bytes = artworkImage.bpp == 32 ? 4 : 3;
    for (int i = eraseMinY / 2; i <= eraseMaxY / 2 && i < ph; ++i) {
        if (i < 0) continue;
        for (int j = eraseMinX / 2; j <= eraseMaxX / 2 && j < pw; ++j) {
            if (j < 0) continue;
            const unsigned char* a00 = art + (std::size_t(2 * i) * w + 2 * j) * bytes;
            const unsigned char* a10 = a00 + bytes;
            const unsigned char* a01 = a00 + std::size_t(w) * bytes;
            const unsigned char* a11 = a01 + bytes;
            unsigned char* p = out + (std::size_t(i) * pw + j) * 3;
            for (int c = 0; c < 3; ++c) p[c] = (unsigned char)((a00[c] + a10[c] + a01[c] + a11[c]) >> 2);
        }
    }
}
