// Speed of making and opening large artworks: a new 4096x4096 artwork, and
// opening 12-megapixel pictures (4000x3000) with and without alpha, through
// a headless engine (no GL context: texture uploads are only counted). The
// pictures are written once into a scratch folder in formats that decode
// quickly, so that the engine's own share of an open stands out. The
// background estimate of an opened picture is measured on its own too.
//
//   corvel_artwork_bench            full run
//   corvel_artwork_bench --smoke    every case once (CTest runs this)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalState.h"
#include "core/corvelApp.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictureW = 4000, kPictureH = 3000;

fs::path scratchDir() {
    static const fs::path dir = [] {
        char tmpl[] = "/tmp/corvel-artwork-bench-XXXXXX";
        const char* made = mkdtemp(tmpl);
        return fs::path(made ? made : "/tmp");
    }();
    return dir;
}

// A 4000x3000 picture: a light background with a dark band across it, and
// with alpha a transparent column near the right edge (so that the search
// for a transparent pixel has to walk most of the picture).
std::string picture(bool alpha) {
    const fs::path file = scratchDir() / (alpha ? "rgba.tga" : "rgb.bmp");
    if (fs::exists(file)) return file.string();
    ofImage img;
    const int n = alpha ? 4 : 3;
    img.allocate(kPictureW, kPictureH, alpha ? OF_IMAGE_COLOR_ALPHA : OF_IMAGE_COLOR);
    unsigned char* p = img.getPixels();
    for (int y = 0; y < kPictureH; ++y) {
        for (int x = 0; x < kPictureW; ++x, p += n) {
            const bool band = y > kPictureH / 3 && y < kPictureH / 2;
            p[0] = band ? 40 : 230;
            p[1] = band ? 50 : 220;
            p[2] = static_cast<unsigned char>(band ? 60 : 200 + (x & 15));
            if (alpha) p[3] = x == kPictureW - 7 ? 0 : 255;
        }
    }
    img.saveImage(file.string());
    return file.string();
}

// A headless engine with quiet message boxes and a fixed free-memory figure.
struct Engine {
    std::unique_ptr<corvelApp> app = std::make_unique<corvelApp>();
    Engine() {
        resetGlobalState();
        plat::setMessageBoxHook([](const std::string&, const std::string&, int) { return plat::ID_OK; });
        plat::Services s;
        s.freePhysicalMemory = [] { return std::uint64_t(8) << 30; };
        plat::setServices(s);
        f_maxTextureSize = 16384;
    }
    ~Engine() {
        app->clearMemory();
        plat::setServices(plat::Services());
        plat::setMessageBoxHook({});
    }
};

void BM_NewArtwork4096(benchmark::State& state) {
    Engine e;
    for (auto _ : state) {
        f_sx = 4096;
        f_sy = 4096;
        f_alphaBCG = 0;
        f_bcgR = f_bcgG = f_bcgB = 255;
        requestWork(WORK_NEW);
        e.app->newArtwork();
        benchmark::DoNotOptimize(e.app->artworkImage.getPixels());
    }
    if (e.app->artworkImage.getWidth() != 4096) state.SkipWithError("no 4096x4096 artwork");
}

void openPicture(benchmark::State& state, bool alpha) {
    const std::string file = picture(alpha);
    Engine e;
    for (auto _ : state) {
        writePath(f_loadFile, file);
        f_findAutoBcgColor = true;
        requestWork(WORK_LOAD);
        e.app->loadArtwork();
        benchmark::DoNotOptimize(e.app->artworkImage.getPixels());
    }
    if (e.app->artworkImage.getWidth() != kPictureW) state.SkipWithError("the picture did not open");
}

void BM_Open12MegapixelRGB(benchmark::State& state) { openPicture(state, false); }
void BM_Open12MegapixelRGBA(benchmark::State& state) { openPicture(state, true); }

// The background estimate alone, on the opened picture.
void findBackground(benchmark::State& state, bool alpha) {
    const std::string file = picture(alpha);
    Engine e;
    writePath(f_loadFile, file);
    f_findAutoBcgColor = false;
    requestWork(WORK_LOAD);
    e.app->loadArtwork();
    if (e.app->artworkImage.getWidth() != kPictureW) {
        state.SkipWithError("the picture did not open");
        return;
    }
    for (auto _ : state) {
        e.app->findBcgColor();
        benchmark::DoNotOptimize(f_bcgR.load());
    }
}

void BM_FindBackgroundRGB(benchmark::State& state) { findBackground(state, false); }
void BM_FindBackgroundRGBA(benchmark::State& state) { findBackground(state, true); }

BENCHMARK(BM_NewArtwork4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open12MegapixelRGB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open12MegapixelRGBA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBackgroundRGB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBackgroundRGBA)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    char minTime[] = "--benchmark_min_time=0";
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) args.push_back(minTime);
        else args.push_back(argv[i]);
    }
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(scratchDir(), ec);
    return 0;
}
