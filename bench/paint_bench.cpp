// Painting speed: fixed strokes replayed through a headless engine (a
// recorded mouse path, the random source seeded), reported in milliseconds
// per frame. A frame is the particle physics and render() with its
// composition; the texture upload is only counted (no GL context here).
//
// Each engine case has a floor beside it: the bare accumulate-and-compose
// of the same points (the sweep lines, splats or stamps the engine drew,
// recorded once beforehand) without fade, colour, gradient, spline, limits
// or saturation. The summary after the run prints each case against its
// floor, and the default stroke on a 8000x6000 artwork against 800x600.
//
//   corvel_paint_bench            full run
//   corvel_paint_bench --smoke    every case once over a few frames (CTest runs this)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalState.h"
#include "core/corvelApp.h"
#include "tests/unit/bare_artwork.h"
#include "ofw/ofMath.h"

namespace {

// A hand-drawn stroke, one mouse position a frame (4 to 36 pixels a frame).
const int kStrokePath[][2] = {
    {167, 406}, {187, 415}, {207, 422}, {226, 427}, {244, 430}, {260, 432}, {273, 434}, {285, 435},
    {295, 437}, {305, 439}, {316, 443}, {329, 448}, {346, 453}, {366, 460}, {390, 467}, {417, 475},
    {447, 482}, {479, 488}, {510, 493}, {541, 495}, {568, 496}, {591, 494}, {610, 490}, {623, 483},
    {631, 475}, {634, 464}, {634, 452}, {631, 440}, {628, 428}, {624, 416}, {621, 404}, {620, 394},
    {620, 386}, {622, 379}, {625, 372}, {627, 367}, {627, 363}, {625, 358}, {618, 353}, {607, 347},
    {591, 339}, {570, 330}, {544, 319}, {514, 306}, {483, 292}, {451, 277}, {419, 260}, {390, 243},
    {364, 227}, {341, 211}, {323, 197}, {308, 184}, {296, 173}, {286, 165}, {277, 159}, {267, 155},
    {256, 152}, {243, 151}, {227, 151}, {210, 151}};
// The stroke's length comes from the array size, so the path can change without touching anything
// else; the 60 positions shown give a 60-frame brush stroke.
constexpr int kStrokeFrames = sizeof(kStrokePath) / sizeof(kStrokePath[0]);
constexpr int kWarmUpFrames = 25;  // the chain spreads before the button goes down
// The starting value is far above any path length, so the k < gFrameLimit tests never cut a full
// run; main lowers it to 4 before any benchmark runs, so each path then has four points.
int gFrameLimit = 1 << 30;         // --smoke: only the first frames of each stroke

// Each case is one engine benchmark and its floor; setCase turns it into settings.
enum class Case { DefaultBrush, HeaviestBrush, Line300, Eraser200 };

struct Point {
    float x, y;
};

// The engine and its artwork, made once per artwork size and kept.
struct Bench {
    std::unique_ptr<corvelApp> app;
    int w = 0, h = 0;
    std::vector<Point> path;

    // The bare artwork stays attached for the Bench's whole life and is freed only in the
    // destructor; path is refilled by each benchmark before use.
    Bench(int width, int height) : app(std::make_unique<corvelApp>()), w(width), h(height) {
        attachBareArtwork(*app, w, h);
    }
    ~Bench() { freeBareArtwork(*app); }
};

// One Bench per size, kept in a function-local static map, so an engine case and its floor at the
// same size share one engine and artwork, and the 8000x6000 buffers are made once; operator[]
// inserts an empty pointer on first use, which the next line fills.
Bench& benchFor(int w, int h) {
    static std::map<std::pair<int, int>, std::unique_ptr<Bench>> benches;
    auto& b = benches[{w, h}];
    if (!b) b = std::make_unique<Bench>(w, h);
    return *b;
}

// The eraser's path: 100 pixels a frame around a circle of radius 250.
std::vector<Point> eraserPath() {
    std::vector<Point> p;
    // The angle of a 100-pixel chord on a circle of radius 250: 2*asin(0.2) is about 0.403 rad, so
    // the 39 steps between 40 points span about 15.7 rad, two and a half turns around (400, 300),
    // inside an 800x600 artwork.
    const double step = 2.0 * std::asin(50.0 / 250.0);
    for (int k = 0; k < 40 && k < gFrameLimit; ++k) p.push_back({float(400 + 250 * std::cos(k * step)), float(300 + 250 * std::sin(k * step))});
    return p;
}

std::vector<Point> brushPath() {
    std::vector<Point> p;
    // The k < gFrameLimit test makes a smoke run paint only the first four positions.
    for (int k = 0; k < kStrokeFrames && k < gFrameLimit; ++k) p.push_back({float(kStrokePath[k][0]), float(kStrokePath[k][1])});
    return p;
}

void setCase(corvelApp& app, Case c) {
    // Every global setting is reset first, so no case inherits from the benchmark before it; the
    // overrides come after setupBrushParameters so that they are the values in force.
    resetGlobalState();
    f_scalez = 1.0f;
    f_showCursor = true;
    f_additive = true;
    // With no pan and f_scalez 1, frame's division by f_scalez leaves mouse positions as artwork
    // pixels.
    app.panX = app.panY = 0.0f;
    app.setupBrushParameters();  // the default brush
    f_opacityz = 40.0f;
    f_perpixelz = COLOR_MODE_BASIC;
    f_perpixelzTime = 3.0f;
    app.setDefaultColours();
    app.paletka();
    f_painterz = true;
    f_eraserz = false;
    switch (c) {
    case Case::DefaultBrush:
        break;
    case Case::HeaviestBrush:
        // Fill with detail 4 is the largest recording: 298 particle pairs times 400 sweep lines of
        // 40 points, about 4.8 million points a frame.
        f_PartNum = 300;
        f_fillz = true;
        f_paintDetail = 4;
        f_spline = true;
        f_perpixelz = COLOR_MODE_GRADIENT;
        f_perpixelzTime = 3.0f;
        f_opacityz = 100.0f;
        break;
    case Case::Line300:
        // With fill off, record traces splats instead of sweep lines.
        f_PartNum = 300;
        f_fillz = false;
        f_PartStep = 1;
        f_spline = true;
        break;
    case Case::Eraser200:
        f_painterz = false;
        f_eraserz = true;
        f_eraserzSize = 200.0f;
        f_eraserzOpacity = 1.0f;
        break;
    }
}

// One engine frame as update() runs it: cursor, physics, render.
void frame(corvelApp& app, Point mouse) {
    // The previous cursor is saved before the new one is set, so the physics step sees this
    // frame's motion.
    app.prevCursorX = app.cursorX;
    app.prevCursorY = app.cursorY;
    app.cursorX = mouse.x / f_scalez;
    app.cursorY = mouse.y / f_scalez;
    app.physicsStep();
    app.render();
}

// The brush at rest at the path's start, spread by a few frames with the
// button up, then pressed.
void startStroke(corvelApp& app, const std::vector<Point>& path) {
    // Reseeding per stroke makes every iteration, and the recording, draw the same particles.
    ofSeedRandom(20240611u);
    app.cursorX = app.prevCursorX = path[0].x;
    app.cursorY = app.prevCursorY = path[0].y;
    app.setupStrings();
    app.historyShift(app.maxParticles);
    app.paintState = 0;
    app.fadeLevel = app.fadeLevelFrame = 0.0f;
    // These frames run with paintState 0, so the chain settles on the first position before
    // paintState 1 starts painting.
    for (int k = 0; k < kWarmUpFrames; ++k) frame(app, path[0]);
    app.paintState = 1;
    app.eraserResting = false;
    f_workState = WORK_PAINTING;
}

void endStroke(corvelApp& app) {
    // Back to idle with strokeEnded cleared, so the next setCase and startStroke begin from rest.
    app.paintState = 0;
    app.strokeEnded = false;
    f_workState = WORK_IDLE;
}

// ---- what each frame drew, recorded for the floors ----------------------

struct SweepLine {
    float ax, ay, dx, dy;
};
struct Recording {
    int sweeps = 0;    // points per sweep line (fill)
    // Right shift composeFloor applies to the sums: 12, or 12 plus detail for fill.
    int shift = 12;
    std::vector<std::vector<SweepLine>> lines;              // fill, per frame
    std::vector<std::vector<std::pair<int, int>>> splats;   // line mode, per frame
    std::vector<std::pair<int, int>> stamps;                // eraser, one per frame
    bool valid = false;
};

// Replays the stroke once and records, frame by frame, the geometry the
// renderer draws, worked out from the particle history as it paints it.
Recording record(Bench& b, Case c) {
    corvelApp& app = *b.app;
    Recording rec;
    setCase(app, c);
    const std::vector<Point>& path = b.path;
    startStroke(app, path);
    // Read after setCase and startStroke, so these are the case's settings.
    const bool fill = f_fillz, spline = f_spline;
    const int partNum = f_PartNum, detail = f_paintDetail;
    // With detail 4: 40 points per sweep line, shift 16, sweep step 0.025 and path step 0.0025, so
    // t runs from 0 to 0.9975 in 400 steps.
    rec.sweeps = 10 * detail;
    rec.shift = fill ? 12 + detail : 12;
    const float sweepStepSize = float(1.0 / (10 * detail));
    const float pathStepSize = float(1.0 / (100 * detail));
    for (const Point& m : path) {
        // Physics first, so that the history holds what render() paints.
        app.prevCursorX = app.cursorX;
        app.prevCursorY = app.cursorY;
        app.cursorX = m.x;
        app.cursorY = m.y;
        app.physicsStep();
        // render runs before the stamp is read, so eraserStampX and eraserStampY hold this frame's
        // stamp; continue skips the geometry and the render at the loop's end.
        if (c == Case::Eraser200) {
            app.render();
            rec.stamps.push_back({app.eraserStampX, app.eraserStampY});
            continue;
        }
        // With spline, curvePoint blends the four history positions of particle i at t; without, t
        // moves in a straight line from the previous position to the current one.
        auto at = [&](int i, float t, float& x, float& y) {
            if (spline) {
                x = app.curvePoint(app.particlePrev2X[i], app.particlePrevX[i], app.particleX[i], app.particleNewX[i], t);
                y = app.curvePoint(app.particlePrev2Y[i], app.particlePrevY[i], app.particleY[i], app.particleNewY[i], t);
            } else {
                x = app.particlePrevX[i] + (app.particleX[i] - app.particlePrevX[i]) * t;
                y = app.particlePrevY[i] + (app.particleY[i] - app.particlePrevY[i]) * t;
            }
        };
        if (fill) {
            std::vector<SweepLine> lines;
            // Each sweep line joins particle i to i-1 at the same t, starting at i = 2; sweeps
            // steps of a tenth-of-detail of the span land exactly on the neighbour.
            for (int i = 2; i < partNum; ++i)
                for (int s = 0; s < 100 * detail; ++s) {
                    const float t = float(s) * pathStepSize;
                    float ax, ay, bx, by;
                    at(i, t, ax, ay);
                    at(i - 1, t, bx, by);
                    lines.push_back({ax, ay, (bx - ax) * sweepStepSize, (by - ay) * sweepStepSize});
                }
            rec.lines.push_back(std::move(lines));
        } else {
            std::vector<std::pair<int, int>> splats;
            for (int i = 1; i < partNum; ++i) {
                auto len = [](float x0, float y0, float x1, float y1) { return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)); };
                // With spline the length is the mean of three history segments; it is clamped to
                // at least 1 and n is floor(2l), at least 2, so l = 3.6 gives 7 splats.
                float l = spline ? (len(app.particleNewX[i], app.particleNewY[i], app.particleX[i], app.particleY[i]) +
                                    len(app.particlePrevX[i], app.particlePrevY[i], app.particlePrev2X[i], app.particlePrev2Y[i]) +
                                    len(app.particlePrevX[i], app.particlePrevY[i], app.particleX[i], app.particleY[i])) / 3.0f
                                 : len(app.particlePrevX[i], app.particlePrevY[i], app.particleX[i], app.particleY[i]);
                if (l < 1.0f) l = 1.0f;
                int n = int(std::floor(2.0f * l));
                if (n < 2) n = 2;
                for (int k = 0; k < n; ++k) {
                    float x, y;
                    at(i, float(k) / float(n), x, y);
                    // Positions are kept in 1/16 pixel: x = 10.3 becomes 164, which lineFloor
                    // splits into pixel 10 and fraction 4.
                    splats.push_back({int(x * 16.0f), int(y * 16.0f)});
                }
            }
            rec.splats.push_back(std::move(splats));
        }
        // Rendering after the recording keeps the history advancing as in frame(), which also runs
        // physics before render.
        app.render();
    }
    endStroke(app);
    rec.valid = true;
    return rec;
}

// ---- the floors: bare accumulate and compose ------------------------------

void composeFloor(corvelApp& app, int count, int shift) {
    // Each touched pixel gets its sums shifted right and added to its RGB bytes, clamped at 255;
    // clearing the sums lets the next frame's aR[p] == 0 test treat the pixel as untouched. With
    // shift 12 a sum of 9000 adds 2.
    unsigned char* art = app.artworkPixels;
    int* aR = app.accumR;
    int* aG = app.accumG;
    int* aB = app.accumB;
    for (int n = 0; n < count; ++n) {
        const int p = app.touchedPixels[n];
        // Artwork pixels are three bytes, RGB.
        unsigned char* px = art + std::size_t(p) * 3;
        const int R = px[0] + int(unsigned(aR[p]) >> shift), G = px[1] + int(unsigned(aG[p]) >> shift),
                  B = px[2] + int(unsigned(aB[p]) >> shift);
        px[0] = (unsigned char)(R > 255 ? 255 : R);
        px[1] = (unsigned char)(G > 255 ? 255 : G);
        px[2] = (unsigned char)(B > 255 ? 255 : B);
        aR[p] = aG[p] = aB[p] = 0;
    }
}

// Each sweep line advances before its first plot, so the neighbour's end is drawn and the start is
// not; fixed weights stand in for colour.
void fillFloor(corvelApp& app, const std::vector<SweepLine>& lines, int sweeps, int shift) {
    const int w = app.artworkWidth;
    const float wf = float(w), hf = float(app.artworkHeight);
    int* aR = app.accumR;
    int* aG = app.accumG;
    int* aB = app.accumB;
    int* list = app.touchedPixels;
    int count = 0;
    const int r = 1000, g = 300, b = 100;
    for (const SweepLine& l : lines) {
        float qx = l.ax, qy = l.ay;
        for (int j = 0; j < sweeps; ++j) {
            qx += l.dx;
            qy += l.dy;
            // Strict tests leave row and column 0 and anything past the far edges unplotted, so p
            // stays inside the buffers.
            if (qx > 0.0f && qx < wf && qy > 0.0f && qy < hf) {
                const int p = int(qx) + int(qy) * w;
                if (aR[p] == 0) list[count++] = p;
                // Wrapping sums: the floor does no saturation.
                aR[p] = int(unsigned(aR[p]) + r);
                aG[p] = int(unsigned(aG[p]) + g);
                aB[p] = int(unsigned(aB[p]) + b);
            }
        }
    }
    composeFloor(app, count, shift);
}

// Each splat spreads over its 2x2 pixel corner with weight 1 - d2/256, d2 being the squared
// distance in 1/16 units. Fraction (4, 0) gives 0.9375 to its own pixel and 0.4375 to the right
// one; the row below has d2 of at least 256 and is skipped.
void lineFloor(corvelApp& app, const std::vector<std::pair<int, int>>& splats) {
    const int w = app.artworkWidth, h = app.artworkHeight;
    int* aR = app.accumR;
    int* aG = app.accumG;
    int* aB = app.accumB;
    int* list = app.touchedPixels;
    int count = 0;
    const int r = 1000, g = 300, b = 100;  // small enough never to leave the int range
    for (const auto& [x16, y16] : splats) {
        const int fx = x16 & 15, fy = y16 & 15, col = x16 >> 4, row = y16 >> 4;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const int x = col + i, y = row + j;
                const int d2 = (16 * i - fx) * (16 * i - fx) + (16 * j - fy) * (16 * j - fy);
                if (d2 >= 256 || x <= 0 || y <= 0 || x >= w || y >= h) continue;
                const int p = x + y * w;
                if (aR[p] == 0) list[count++] = p;
                const float wt = 1.0f - float(d2) / 256.0f;
                aR[p] = int(float(aR[p]) + wt * float(r));
                aG[p] = int(float(aG[p]) + wt * float(g));
                aB[p] = int(float(aB[p]) + wt * float(b));
            }
    }
    composeFloor(app, count, 12);
}

// Multiplies every channel in the (2r+1)-square around the stamp by its kernel weight, truncating:
// weight 0.5 turns 201 into 100.
void eraserFloor(corvelApp& app, std::pair<int, int> stamp, const std::vector<float>& kernel, int radius) {
    const int w = app.artworkWidth, h = app.artworkHeight;
    unsigned char* art = app.artworkPixels;
    const int side = 2 * radius + 1;
    for (int dy = -radius; dy <= radius; ++dy) {
        const int y = stamp.second + dy;
        if (y < 0 || y >= h) continue;
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = stamp.first + dx;
            if (x < 0 || x >= w) continue;
            const float k = kernel[std::size_t(dy + radius) * side + (dx + radius)];
            unsigned char* px = art + (std::size_t(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c) px[c] = (unsigned char)int(float(px[c]) * k);
        }
    }
}

// ---- the benchmarks ------------------------------------------------------

void reportFrames(benchmark::State& state, int framesPerIteration) {
    // kIsRate divides the value by elapsed seconds and kInvert flips it, giving milliseconds per
    // frame: 60 frames, 10 iterations and 0.3 s give 0.6 / 0.3 = 2, inverted 0.5 ms.
    state.counters["ms_per_frame"] =
        benchmark::Counter(double(framesPerIteration) * double(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Case set-up and teardown run with the timer paused, so only the frames are timed.
void engineStroke(benchmark::State& state, Case c, int w, int h) {
    Bench& b = benchFor(w, h);
    b.path = c == Case::Eraser200 ? eraserPath() : brushPath();
    corvelApp& app = *b.app;
    for (auto _ : state) {
        state.PauseTiming();
        setCase(app, c);
        startStroke(app, b.path);
        state.ResumeTiming();
        for (const Point& m : b.path) frame(app, m);
        state.PauseTiming();
        endStroke(app);
        state.ResumeTiming();
    }
    reportFrames(state, int(b.path.size()));
}

void floorStroke(benchmark::State& state, Case c, int w, int h) {
    Bench& b = benchFor(w, h);
    b.path = c == Case::Eraser200 ? eraserPath() : brushPath();
    // The recording paints once on the shared artwork before timing starts.
    const Recording rec = record(b, c);
    corvelApp& app = *b.app;
    std::vector<float> kernel;
    const int radius = 200;
    // The kernel is copied into a flat 401x401 row-major vector, the layout eraserFloor indexes.
    if (c == Case::Eraser200) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) kernel.push_back(app.eraserKernel[dy + 200][dx + 200]);
    }
    // Every iteration replays all recorded frames; ClobberMemory keeps the artwork writes from
    // being optimised away.
    for (auto _ : state) {
        switch (c) {
        case Case::Eraser200:
            for (const auto& s : rec.stamps) eraserFloor(app, s, kernel, radius);
            break;
        case Case::Line300:
            for (const auto& f : rec.splats) lineFloor(app, f);
            break;
        // DefaultBrush and HeaviestBrush replay rec.lines, which record fills only when f_fillz is
        // on.
        default:
            for (const auto& f : rec.lines) fillFloor(app, f, rec.sweeps, rec.shift);
            break;
        }
        benchmark::ClobberMemory();
    }
    reportFrames(state, int(b.path.size()));
}

void BM_DefaultBrush(benchmark::State& s) { engineStroke(s, Case::DefaultBrush, 800, 600); }
void BM_DefaultBrush_Floor(benchmark::State& s) { floorStroke(s, Case::DefaultBrush, 800, 600); }
void BM_HeaviestBrush(benchmark::State& s) { engineStroke(s, Case::HeaviestBrush, 800, 600); }
void BM_HeaviestBrush_Floor(benchmark::State& s) { floorStroke(s, Case::HeaviestBrush, 800, 600); }
void BM_Line300Smooth(benchmark::State& s) { engineStroke(s, Case::Line300, 800, 600); }
void BM_Line300Smooth_Floor(benchmark::State& s) { floorStroke(s, Case::Line300, 800, 600); }
void BM_Eraser200(benchmark::State& s) { engineStroke(s, Case::Eraser200, 800, 600); }
void BM_Eraser200_Floor(benchmark::State& s) { floorStroke(s, Case::Eraser200, 800, 600); }
void BM_DefaultBrush_8000x6000(benchmark::State& s) { engineStroke(s, Case::DefaultBrush, 8000, 6000); }
void BM_DefaultBrush_8000x6000_Floor(benchmark::State& s) { floorStroke(s, Case::DefaultBrush, 8000, 6000); }

BENCHMARK(BM_DefaultBrush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultBrush_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaviestBrush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaviestBrush_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Line300Smooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Line300Smooth_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Eraser200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Eraser200_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultBrush_8000x6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultBrush_8000x6000_Floor)->Unit(benchmark::kMillisecond);

// Keeps every run's ms per frame for the summary.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> msPerFrame;
    // Runs are keyed by name, so a later run of the same name replaces an earlier one; console
    // output is still printed.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            auto it = r.counters.find("ms_per_frame");
            if (it != r.counters.end()) msPerFrame[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printSummary(const std::map<std::string, double>& ms) {
    // Missing runs come back as -1, so benchmarks left out by a filter are skipped.
    auto get = [&](const char* name) {
        auto it = ms.find(name);
        return it == ms.end() ? -1.0 : it->second;
    };
    struct Goal {
        const char* name;
        double limit;
    };
    std::printf("\nms per frame, goal, and ratio to the bare floor loop:\n");
    // Line300Smooth has limit 0, so only its time and floor ratio are printed, with no goal.
    const Goal goals[] = {{"BM_DefaultBrush", 1.0},  {"BM_HeaviestBrush", 10.0}, {"BM_Line300Smooth", 0.0},
                          {"BM_Eraser200", 10.0},    {"BM_DefaultBrush_8000x6000", 1.0}};
    for (const Goal& g : goals) {
        const double e = get(g.name);
        const double f = get((std::string(g.name) + "_Floor").c_str());
        if (e < 0) continue;
        std::printf("  %-28s %8.3f ms", g.name, e);
        if (g.limit > 0) std::printf("  (goal <= %.0f ms: %s)", g.limit, e <= g.limit ? "met" : "MISSED");
        if (f > 0) std::printf("  floor %.3f ms, ratio %.2f", f, e / f);
        std::printf("\n");
    }
    // Scaling check: 0.9 ms at 800x600 against 1.1 ms at 8000x6000 gives 1.22, which meets the 1.3
    // goal.
    const double small = get("BM_DefaultBrush"), big = get("BM_DefaultBrush_8000x6000");
    if (small > 0 && big > 0)
        std::printf("  8000x6000 / 800x600 default stroke: %.2f (goal <= 1.3: %s)\n", big / small,
                    big / small <= 1.3 ? "met" : "MISSED");
    const double heavy = get("BM_HeaviestBrush"), heavyFloor = get("BM_HeaviestBrush_Floor");
    if (heavy > 0 && heavyFloor > 0)
        std::printf("  heaviest brush / its floor: %.2f (goal <= 2: %s)\n", heavy / heavyFloor,
                    heavy / heavyFloor <= 2.0 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    // The string outlives Initialize and the runs, since args points into it.
    std::string minTime = "--benchmark_min_time=0";
    for (int i = 0; i < argc; ++i) {
        // --smoke is swapped for a zero minimum time and the frame limit is set before Initialize,
        // so the library never sees the unknown flag.
        if (std::strcmp(argv[i], "--smoke") == 0) {
            gFrameLimit = 4;
            args.push_back(minTime.data());
        } else {
            args.push_back(argv[i]);
        }
    }
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    printSummary(collector.msPerFrame);
    benchmark::Shutdown();
    return 0;
}
