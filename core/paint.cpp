// The stroke renderer: turns the motion of the brush's particle chain into
// paint. Every painted point is summed into the integer accumulation buffers;
// at the end of the frame every pixel that received paint is added to
// (Lighten) or taken from (Darken) the artwork, clamped, given its alpha,
// mirrored into the half-size preview, and its rectangle uploaded.
//
// The painted result depends on the single-precision arithmetic exactly as
// written here (the order of the float operations, truncation toward zero,
// the fade summed step by step). Speed-ups must keep every value identical.
// The golden pictures in tests/golden pin the painted bytes, so they catch a
// change that moves a pixel by a colour level; one that moves the sums by a
// few accumulator units (a few 1/4096 of a level in line mode), such as a
// sum taken in double, seldom moves a byte and passes them. The splat's
// single-precision sum has a unit test of its own for that reason.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/GlobalState.h"
#include "core/corvelApp.h"

namespace {

constexpr int kListLimit = 1000000;  // no splat or sweep line starts beyond this many listed pixels
constexpr int kGradientLength = 3200;

// Largest deposit factor the panel can produce is 6615 (Opacity 100 at the
// smallest zoom); anything above is a bad value and is held here so that the
// colour products stay far inside the int range.
constexpr float kMaxColourScale = 8000.0f;

// Accumulator sums saturate instead of wrapping: a cluster of resting
// particles at full opacity and the smallest zoom can pass the int range
// within one frame. Below the limit every result is unchanged.
inline int addSaturated(int acc, int v)  // v >= 0
{
    return acc > INT_MAX - v ? INT_MAX : acc + v;
}

// acc + v added k times, saturating at the int range's top.
inline int addRun(int acc, int v, int k)  // v >= 0, k >= 1
{
    const long long sum = (long long)acc + (long long)v * k;
    return sum > INT_MAX ? INT_MAX : int(sum);
}

// trunc(acc + wt * v) in single precision, as the splat weights it; held at
// the int range's top instead of an undefined conversion.
inline int addWeighted(int acc, float wt, int v)
{
    const float sum = float(acc) + wt * float(v);
    return sum >= 2147483648.0f ? INT_MAX : int(sum);
}

// A palette position reduced into 0..3199, also for negative counters.
inline int wrapGradient(float position)
{
    double p = std::trunc(double(position));
    if (!(p > -1e15 && p < 1e15)) p = 0;  // not a number or absurdly far: start over
    long long i = (long long)p % kGradientLength;
    if (i < 0) i += kGradientLength;
    return int(i);
}

// A coordinate in 1/16 pixel, truncated toward zero; values that could not
// lie on any artwork (or are not numbers) are pushed far outside it.
inline int toFixed16(float v)
{
    const float f = v * 16.0f;
    if (!(f > -1073741824.0f)) return INT_MIN / 2;
    if (!(f < 1073741824.0f)) return INT_MAX / 2;
    return int(f);
}

inline int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

inline int absInt(int v) { return v < 0 ? -v : v; }

// What one splat needs of the engine, held in locals for the frame.
struct SplatTarget {
    int* accR;
    int* accG;
    int* accB;
    int* list;
    int* count;
    int w, h;
};

// One splat of colour (r, g, b) at (x16, y16) in 4.4 fixed point: up to four
// pixels, weighted by one minus the squared distance in pixels. Column 0 and
// row 0 are never reached.
inline void splat(const SplatTarget& t, int x16, int y16, int r, int g, int b)
{
    if (*t.count > kListLimit - 1) return;
    const int fx = x16 & 15, fy = y16 & 15;
    const int col = x16 >> 4, row = y16 >> 4;
    for (int j = 0; j < 2; ++j) {
        const int y = row + j;
        if (y <= 0 || y >= t.h) continue;
        const int dy = 16 * j - fy;
        for (int i = 0; i < 2; ++i) {
            const int x = col + i;
            const int dx = 16 * i - fx;
            const int d2 = dx * dx + dy * dy;
            if (d2 >= 256 || x <= 0 || x >= t.w) continue;
            const int p = x + y * t.w;
            if (t.accR[p] == 0) t.list[(*t.count)++] = p;
            const float wt = 1.0f - float(d2) / 256.0f;
            t.accR[p] = addWeighted(t.accR[p], wt, r);
            t.accG[p] = addWeighted(t.accG[p], wt, g);
            t.accB[p] = addWeighted(t.accB[p], wt, b);
        }
    }
}

// The sweep lines of one particle in fill mode, and the pixel each of
// their points falls on (-1 off the artwork), index[q * kBatchStride + s]
// for point q of line s. Neighbouring points of a line mostly share a
// pixel; runStart[s] marks with bit q each point whose pixel differs from
// the point before it. Lines are located eight at a time; the spare lanes
// past the last line start at 0 and are never read.
constexpr int kBatchLines = 400;   // 100 * Detail, at most
constexpr int kBatchStride = 408;  // whole groups of eight lanes
constexpr int kBatchPoints = 40;   // 10 * Detail, at most

typedef float f32x8 __attribute__((vector_size(32)));
typedef int i32x8 __attribute__((vector_size(32)));
typedef unsigned u32x8 __attribute__((vector_size(32)));

struct SweepBatch {
    alignas(32) float x[kBatchStride] = {}, y[kBatchStride] = {}, dx[kBatchStride] = {}, dy[kBatchStride] = {};
    float prevX[kBatchLines], prevY[kBatchLines];
    int r[kBatchLines], g[kBatchLines], b[kBatchLines];
    alignas(32) int index[kBatchPoints * kBatchStride];
    alignas(32) unsigned runStartLow[kBatchStride], runStartHigh[kBatchStride];  // points 0..31, 32..39
};

// Each lane steps its own line exactly as the scalar Q = Q + D would and
// truncates toward zero; lanes off the artwork are masked before the
// conversion. The AVX2 build gives the same bits as the plain one.
// The choice between the two is made by the loader (an indirect function),
// which runs before ThreadSanitizer's run time is ready: a TSan build keeps
// the plain one only.
#if defined(__SANITIZE_THREAD__)
#define CORVEL_SWEEP_CLONES
#else
#define CORVEL_SWEEP_CLONES __attribute__((target_clones("avx2", "default")))
#endif
CORVEL_SWEEP_CLONES
void locateSweeps(SweepBatch& batch, int lines, int points, float wf, float hf, int w)
{
    const f32x8 zero = {};
    const f32x8 wv = zero + wf, hv = zero + hf;
    const u32x8 wu = (u32x8){} + unsigned(w);
    const i32x8 off = (i32x8){} - 1;
    for (int s = 0; s < lines; s += 8) {
        f32x8 qx, qy, dqx, dqy;
        std::memcpy(&qx, batch.x + s, sizeof qx);
        std::memcpy(&qy, batch.y + s, sizeof qy);
        std::memcpy(&dqx, batch.dx + s, sizeof dqx);
        std::memcpy(&dqy, batch.dy + s, sizeof dqy);
        i32x8 before = (i32x8){} - 2;  // no pixel: the first point starts a run
        u32x8 low = {}, high = {};
        int* out = batch.index + s;
        for (int q = 0; q < points; ++q, out += kBatchStride) {
            qx = qx + dqx;
            qy = qy + dqy;
            const i32x8 inside = (qx > zero) & (qx < wv) & (qy > zero) & (qy < hv);
            const i32x8 cx = __builtin_convertvector(inside ? qx : zero, i32x8);
            const i32x8 cy = __builtin_convertvector(inside ? qy : zero, i32x8);
            const i32x8 p = (i32x8)((u32x8)cx + (u32x8)cy * wu);
            const i32x8 v = inside ? p : off;
            std::memcpy(out, &v, sizeof v);
            const u32x8 starts = (u32x8)(v != before) & ((u32x8){} + (1u << (q & 31)));
            if (q < 32) low |= starts;
            else high |= starts;
            before = v;
        }
        std::memcpy(batch.runStartLow + s, &low, sizeof low);
        std::memcpy(batch.runStartHigh + s, &high, sizeof high);
    }
}

// Adds the lines' colours to the pixels their points fall on, in drawing
// order; a line starts only below the list limit. A run of k points on one
// pixel adds k times the colour at once, which gives the same sums (all
// positive, saturating) and the same list (only a run's first point can
// find a zero sum).
int accumulateSweeps(const SweepBatch& batch, int lines, int points, int* __restrict aR, int* __restrict aG,
                     int* __restrict aB, int* __restrict list, int count)
{
    for (int s = 0; s < lines; ++s) {
        if (count >= kListLimit) break;
        const int r = batch.r[s], g = batch.g[s], b = batch.b[s];
        std::uint64_t starts = batch.runStartLow[s] | (std::uint64_t(batch.runStartHigh[s]) << 32);
        while (starts != 0) {
            const int q = __builtin_ctzll(starts);
            starts &= starts - 1;
            const int end = starts != 0 ? __builtin_ctzll(starts) : points;
            const int p = batch.index[q * kBatchStride + s];
            if (p < 0) continue;
            const int cr = aR[p], cg = aG[p], cb = aB[p];
            if (cr == 0 || cg == 0 || cb == 0) list[count++] = p;
            const int run = end - q;
            aR[p] = addRun(cr, r, run);
            aG[p] = addRun(cg, g, run);
            aB[p] = addRun(cb, b, run);
        }
    }
    return count;
}

SweepBatch& sweepBatch()
{
    static thread_local std::unique_ptr<SweepBatch> batch;
    if (!batch) batch = std::make_unique<SweepBatch>();
    return *batch;
}

// The running fade of the stroke and its end.
struct Fade {
    corvelApp& app;
    bool active;     // Fade is set
    bool released;   // the button is up: the fade falls
    bool ended = false;

    inline void step(float amount)
    {
        if (!active) return;
        if (!released) {
            app.fadeLevel += amount;
            if (app.fadeLevel > 1.0f) app.fadeLevel = 1.0f;
        } else {
            app.fadeLevel -= amount;
            if (app.fadeLevel < 0.0f) {
                app.fadeLevel = 0.0f;
                app.paintState = 0;
                // Once per frame is enough: the word can only leave painting.
                if (!ended) finishWork(WORK_PAINTING);
                ended = true;
            }
        }
    }
};

// The colour of one painted point.
struct Colour {
    corvelApp& app;
    bool gradient;      // colour mode: gradient (else the basic colour)
    bool timed;         // gradient position by time (else by particle)
    int basicR, basicG, basicB;

    inline void compute(float counterIncrement, int& r, int& g, int& b)
    {
        const float factor = app.colourScale * app.fadeLevel;
        if (!gradient) {
            r = int(float(basicR) * factor);
            g = int(float(basicG) * factor);
            b = int(float(basicB) * factor);
            return;
        }
        if (timed) {
            app.paletteIndex = wrapGradient(app.strokeCounter * app.gradientRate);
            app.strokeCounter += counterIncrement;
        }
        const int k = app.paletteIndex;
        r = int(float(paletteR[k]) * factor);
        g = int(float(paletteG[k]) * factor);
        b = int(float(paletteB[k]) * factor);
    }
};

inline void floorAtOne(int& r, int& g, int& b)
{
    if (r < 1) r = 1;
    if (g < 1) g = 1;
    if (b < 1) b = 1;
}

inline float length(float x0, float y0, float x1, float y1)
{
    const float dx = x1 - x0, dy = y1 - y0;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

const unsigned char* corvelApp::lockedPicture() const
{
    if (!pictureLoaded || !f_fixedLoadPic.load(std::memory_order_relaxed)) return nullptr;
    // Only a picture laid out like the artwork can stand in for it.
    if (loadedPixels == nullptr || loadedImage.width != artworkWidth || loadedImage.height != artworkHeight ||
        loadedImage.bpp != artworkImage.bpp)
        return nullptr;
    return loadedPixels;
}

void corvelApp::setRenderConstants(bool fill, int detail, float fade, float timing, float opacity, float zoom)
{
    if (!fill) {
        pathSteps = 1000.0f;
        pathStepSize = 0.001f;
        sweepSteps = 100.0f;
        sweepStepSize = 0.01f;
        accumShift = 12;
        fadeRate = fade / 50000;
        gradientRate = timing / 200;
    } else {
        const int d = detail;
        pathSteps = float(100 * d);
        pathStepSize = float(1.0 / (100 * d));
        sweepSteps = float(10 * d);
        sweepStepSize = float(1.0 / (10 * d));
        accumShift = d + 12;
        fadeRate = fade / (5000 * d);
        gradientRate = timing / (20 * d);
    }
    const double o = 0.1 * opacity + 0.5;
    colourScale = float(o * o * 3.0 * (1.0 / zoom));
    if (!(colourScale <= kMaxColourScale)) colourScale = kMaxColourScale;
}

void corvelApp::drawPoint3(int x16, int y16, int r, int g, int b)
{
    if (accumR == nullptr || accumG == nullptr || accumB == nullptr) return;
    const SplatTarget t{accumR, accumG, accumB, touchedPixels, &touchedCount, artworkWidth, artworkHeight};
    splat(t, x16, y16, r, g, b);
}

void corvelApp::paintStroke()
{
    touchedCount = 0;
    if (accumR == nullptr || accumG == nullptr || accumB == nullptr || artworkPixels == nullptr) return;
    const int w = artworkWidth, h = artworkHeight;
    if (w <= 0 || h <= 0) return;

    // The shared parameters, read once for the frame.
    const bool fill = f_fillz.load(std::memory_order_relaxed);
    const bool spline = f_spline.load(std::memory_order_relaxed);
    int detail = f_paintDetail.load(std::memory_order_relaxed);
    if (detail < 1) detail = 1;
    if (detail > 4) detail = 4;
    const float fadez = f_fadez.load(std::memory_order_relaxed);
    const float timing = f_perpixelzTime.load(std::memory_order_relaxed);
    int partNum = f_PartNum.load(std::memory_order_relaxed);
    const int slots = int(sizeof(particleX) / sizeof(particleX[0]));
    if (partNum > slots) partNum = slots;
    if (partNum > maxParticles) partNum = maxParticles;
    int partStep = f_PartStep.load(std::memory_order_relaxed);
    if (partStep < 1) partStep = 1;

    setRenderConstants(fill, detail, fadez, timing, f_opacityz.load(std::memory_order_relaxed),
                       f_scalez.load(std::memory_order_relaxed));

    Fade fade{*this, fadez > 0, strokeReleased};
    Colour colour{*this, f_perpixelz.load(std::memory_order_relaxed) == COLOR_MODE_GRADIENT, timing != 0,
                  paletteBasicR.load(std::memory_order_relaxed), paletteBasicG.load(std::memory_order_relaxed),
                  paletteBasicB.load(std::memory_order_relaxed)};

    int* const aR = accumR;
    int* const aG = accumG;
    int* const aB = accumB;

    if (!fill) {
        const SplatTarget target{aR, aG, aB, touchedPixels, &touchedCount, w, h};
        for (int i = 1; i < partNum; i += partStep) {
            fadeLevel = fadeLevelFrame;
            if (timing == 0) paletteIndex = ((i - 1) * kGradientLength) / partNum;

            const float x0 = particlePrev2X[i], y0 = particlePrev2Y[i];
            const float x1 = particlePrevX[i], y1 = particlePrevY[i];
            const float x2 = particleX[i], y2 = particleY[i];
            const float x3 = particleNewX[i], y3 = particleNewY[i];
            float len = spline ? (length(x3, y3, x2, y2) + length(x1, y1, x0, y0) + length(x1, y1, x2, y2)) / 3.0f
                               : length(x1, y1, x2, y2);
            if (len < 1.0f) len = 1.0f;
            // A path that is not a number or absurdly long paints nothing
            // rather than run an endless or undefined number of sub-steps.
            if (!(len <= 16777216.0f)) {
                strokeCounter -= pathSteps;
                continue;
            }
            const float boost = 100.0f / len + 1.0f;
            int n = int(std::floor(2.0f * len));
            if (n < 2) n = 2;
            const float step = pathSteps / float(n);
            const float fadeAmount = step * fadeRate;

            for (int k = 0; k < n; ++k) {
                fade.step(fadeAmount);
                int r, g, b;
                colour.compute(step, r, g, b);
                r = int(float(r) * boost);
                g = int(float(g) * boost);
                b = int(float(b) * boost);
                floorAtOne(r, g, b);
                const float t = float(k) / float(n);
                float x, y;
                if (spline) {
                    x = curvePoint(x0, x1, x2, x3, t);
                    y = curvePoint(y0, y1, y2, y3, t);
                } else {
                    x = x1 + (x2 - x1) * t;
                    y = y1 + (y2 - y1) * t;
                }
                splat(target, toFixed16(x), toFixed16(y), r, g, b);
            }
            strokeCounter -= pathSteps;
        }
    } else {
        const int steps = int(pathSteps);  // s < pathSteps for whole s: 100..400, a multiple of 4
        const int sweeps = int(sweepSteps);
        const float wf = float(w), hf = float(h);
        int* const list = touchedPixels;
        int count = touchedCount;
        SweepBatch& batch = sweepBatch();
        bool haveB = false;

        for (int i = 2; i < partNum; ++i) {
            fadeLevel = fadeLevelFrame;
            if (timing == 0) paletteIndex = ((i - 1) * kGradientLength) / partNum;

            const float ax0 = particlePrev2X[i], ay0 = particlePrev2Y[i];
            const float ax1 = particlePrevX[i], ay1 = particlePrevY[i];
            const float ax2 = particleX[i], ay2 = particleY[i];
            const float ax3 = particleNewX[i], ay3 = particleNewY[i];
            const int j = i - 1;
            const float bx0 = particlePrev2X[j], by0 = particlePrev2Y[j];
            const float bx1 = particlePrevX[j], by1 = particlePrevY[j];
            const float bx2 = particleX[j], by2 = particleY[j];
            const float bx3 = particleNewX[j], by3 = particleNewY[j];

            // The particle's sweep lines in drawing order: start, step and
            // colour of each. The B side of a line is the A side of the
            // previous particle's line at the same t.
            for (int s = 0; s < steps; ++s) {
                fade.step(fadeRate);
                int r, g, b;
                colour.compute(1.0f, r, g, b);
                floorAtOne(r, g, b);

                const float t = float(s) * pathStepSize;
                float ax, ay, qbx, qby;
                if (spline) {
                    ax = curvePoint(ax0, ax1, ax2, ax3, t);
                    ay = curvePoint(ay0, ay1, ay2, ay3, t);
                    if (haveB) {
                        qbx = batch.prevX[s];
                        qby = batch.prevY[s];
                    } else {
                        qbx = curvePoint(bx0, bx1, bx2, bx3, t);
                        qby = curvePoint(by0, by1, by2, by3, t);
                    }
                } else {
                    ax = ax1 + (ax2 - ax1) * t;
                    ay = ay1 + (ay2 - ay1) * t;
                    if (haveB) {
                        qbx = batch.prevX[s];
                        qby = batch.prevY[s];
                    } else {
                        qbx = bx1 + (bx2 - bx1) * t;
                        qby = by1 + (by2 - by1) * t;
                    }
                }
                batch.prevX[s] = ax;
                batch.prevY[s] = ay;
                batch.x[s] = ax;
                batch.y[s] = ay;
                batch.dx[s] = (qbx - ax) * sweepStepSize;
                batch.dy[s] = (qby - ay) * sweepStepSize;
                batch.r[s] = r;
                batch.g[s] = g;
                batch.b[s] = b;
            }
            haveB = true;

            if (count < kListLimit) {
                locateSweeps(batch, steps, sweeps, wf, hf, w);
                count = accumulateSweeps(batch, steps, sweeps, aR, aG, aB, list, count);
            }
            strokeCounter -= pathSteps;
        }
        touchedCount = count;
    }
    strokeCounter += pathSteps;
    fadeLevelFrame = fadeLevel;

    composeTouched();
}

void corvelApp::composeTouched()
{
    const int w = artworkWidth, h = artworkHeight;
    unsigned char* const art = artworkPixels;
    if (art == nullptr || w <= 0 || h <= 0) return;
    // The layout comes from the artwork itself: the transparency switch may
    // already announce the next artwork.
    const int bytes = artworkImage.bpp == 32 ? 4 : 3;
    const bool alpha = bytes == 4;
    const bool additive = f_additive.load(std::memory_order_relaxed);
    const int shift = accumShift;
    const int bgR = f_bcgR.load(std::memory_order_relaxed);
    const int bgG = f_bcgG.load(std::memory_order_relaxed);
    const int bgB = f_bcgB.load(std::memory_order_relaxed);
    const unsigned char* const loaded = lockedPicture();
    const bool preview = (f_preview.load(std::memory_order_relaxed) == 1 ||
                          f_autoPreview.load(std::memory_order_relaxed) == 1) &&
                         previewPixels != nullptr;
    const int pw = previewWidth, ph = previewHeight;
    int* const aR = accumR;
    int* const aG = accumG;
    int* const aB = accumB;

    int minX = w, maxX = -1, minY = h, maxY = -1;
    for (int n = 0; n < touchedCount; ++n) {
        const int p = touchedPixels[n];
        const int x = p % w, y = p / w;
        unsigned char* const px = art + std::size_t(p) * bytes;
        const int ar = aR[p] >> shift, ag = aG[p] >> shift, ab = aB[p] >> shift;
        int R, G, B;
        if (additive) {
            R = px[0] + ar;
            G = px[1] + ag;
            B = px[2] + ab;
        } else {
            R = px[0] - ar;
            G = px[1] - ag;
            B = px[2] - ab;
        }
        R = clampByte(R);
        G = clampByte(G);
        B = clampByte(B);
        px[0] = (unsigned char)R;
        px[1] = (unsigned char)G;
        px[2] = (unsigned char)B;
        if (alpha) {
            int a;
            if (loaded != nullptr) {
                const unsigned char* ref = loaded + std::size_t(p) * bytes;
                a = int(0.33 * (absInt(R - ref[0]) + absInt(G - ref[1]) + absInt(B - ref[2])) + ref[3]);
            } else {
                a = int(0.33 * (absInt(R - bgR) + absInt(G - bgG) + absInt(B - bgB)));
            }
            px[3] = (unsigned char)clampByte(a);
        }
        if (preview) {
            const int qx = x / 2, qy = y / 2;
            if (qx < pw && qy < ph) {
                const unsigned char* a00 = art + (std::size_t(2 * qy) * w + 2 * qx) * bytes;
                const unsigned char* a10 = a00 + bytes;
                const unsigned char* a01 = a00 + std::size_t(w) * bytes;
                const unsigned char* a11 = a01 + bytes;
                unsigned char* out = previewPixels + (std::size_t(qy) * pw + qx) * 3;
                for (int c = 0; c < 3; ++c) out[c] = (unsigned char)((a00[c] + a10[c] + a01[c] + a11[c]) >> 2);
            }
        }
        aR[p] = aG[p] = aB[p] = 0;
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
    }

    if (maxX >= 0) uploadChangedBox(minX, minY, maxX, maxY, preview);
}

// Only the changed box of the artwork (in artwork pixels, inclusive) goes to
// the texture of the image on show: the preview's covering box, or the
// artwork's own.
void corvelApp::uploadChangedBox(int minX, int minY, int maxX, int maxY, bool preview) {
    if (preview) {
        const int x0 = minX / 2, y0 = minY / 2;
        int x1 = maxX / 2, y1 = maxY / 2;
        if (x1 >= previewWidth) x1 = previewWidth - 1;
        if (y1 >= previewHeight) y1 = previewHeight - 1;
        if (x1 >= x0 && y1 >= y0) previewImage.updateRegion(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    } else {
        artworkImage.updateRegion(minX, minY, maxX - minX + 1, maxY - minY + 1);
    }
}
