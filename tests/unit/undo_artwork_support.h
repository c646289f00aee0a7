// Fixture for the engine's artwork buffers and files: a headless engine whose
// buffer allocations are counted, checked and can be made to fail on cue.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/corvelApp.h"
#include "core/files/SettingsHandler.h"

class CountingApp : public corvelApp {
public:
    int calls = 0;            // allocations asked for
    int failAt = 0;           // this call (1-based) fails; 0: none fails
    bool failAll = false;     // every call fails
    std::set<void*> live;     // had and not yet given back
    int badFrees = 0;         // gave back something never had, or twice

    void* allocateBuffer(std::size_t bytes) override {
        ++calls;
        if (failAll || calls == failAt) return nullptr;
        void* p = corvelApp::allocateBuffer(bytes);
        if (p != nullptr) live.insert(p);
        return p;
    }
    void freeBuffer(void* p) override {
        if (p == nullptr) return;
        if (live.erase(p) == 0) {
            ++badFrees;
            return;  // never hand the allocator a pointer it does not own
        }
        corvelApp::freeBuffer(p);
    }
};

class EngineBuffersTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app = std::make_unique<CountingApp>();
        app->settings = new SettingsHandler();
    }
    void TearDown() override {
        app->clearMemory();
        delete app->settings;
        app.reset();
        HeadlessTest::TearDown();
    }

    void setFreeMemory(std::uint64_t bytes) {
        plat::Services s = plat::currentServices();
        s.freePhysicalMemory = [bytes] { return bytes; };
        plat::setServices(s);
    }
    static void writePrefs(int undoPercent) {
        std::ofstream("prefs.cfg") << "#Corvel 1.0 configuration file\nUndoPercent = " << undoPercent << "\n";
    }
    // Free memory that gives a ring of n steps for a w by h artwork with
    // `bytes` bytes a pixel at UndoPercent 10: the budget less one step, the
    // per-pixel allowance of 36 bytes and the fixed 2400004 bytes, over the
    // step size, is n (half a step to spare either way).
    static std::uint64_t freeMemoryForRing(int n, int w, int h, int bytes) {
        const std::uint64_t step = std::uint64_t(w) * h * bytes;
        const std::uint64_t use = step * n + step + 36ull * w * h + 2400004 + step / 2;
        return use * 10;
    }

    // The artwork as the lifecycle leaves it before the buffers are made:
    // w by h filled with the background colour (alpha 0 with alpha).
    bool makeArtwork(int w, int h, bool alpha = false) {
        f_alphaBCG = alpha ? 1 : 0;
        app->artworkImage.allocate(w, h, alpha ? OF_IMAGE_COLOR_ALPHA : OF_IMAGE_COLOR);
        app->artworkWidth = w;
        app->artworkHeight = h;
        fillArtwork({f_bcgR, f_bcgG, f_bcgB, 0});
        return app->setupParameters();
    }
    int bytesPerPixel() const { return app->artworkImage.bpp / 8; }
    void fillArtwork(std::initializer_list<int> pixel) {
        unsigned char* p = app->artworkImage.getPixels();
        const int n = bytesPerPixel();
        const std::size_t count = std::size_t(app->artworkImage.width) * app->artworkImage.height;
        for (std::size_t i = 0; i < count; ++i) {
            int c = 0;
            for (int v : pixel) {
                if (c < n) p[i * n + c] = static_cast<unsigned char>(v);
                ++c;
            }
        }
    }
    std::vector<int> pixel(int x, int y) const {
        const int n = app->artworkImage.bpp / 8;
        const unsigned char* p = app->artworkImage.getPixels() + (std::size_t(y) * app->artworkImage.width + x) * n;
        return std::vector<int>(p, p + n);
    }

    std::unique_ptr<CountingApp> app;
};

// ---- files read back with ImageMagick ------------------------------------

inline std::string runCommand(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// identify's view of a file, e.g. "%m %w %h %[channels]".
inline std::string identify(const std::string& file, const std::string& format) {
    return runCommand("identify -format '" + format + "' '" + file + "' 2>/dev/null");
}

// The file's pixels as ImageMagick decodes them, `map` channels each ("rgb", "rgba").
inline std::vector<int> decodedPixels(const std::string& file, const std::string& map) {
    const std::string raw = runCommand("convert '" + file + "' -depth 8 " + map + ":- 2>/dev/null");
    return std::vector<int>(reinterpret_cast<const unsigned char*>(raw.data()),
                            reinterpret_cast<const unsigned char*>(raw.data()) + raw.size());
}
