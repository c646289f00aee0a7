// The per-artwork buffers (accumulation buffers and undo ring), the undo
// budget, and the ring's write, undo, redo and clear.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/corvelApp.h"
#include "core/files/SettingsHandler.h"
#include "ofw/ofAppRunner.h"

namespace {

std::int64_t clampToInt(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return v;
}

// Steps of the undo ring for a w by h artwork of `bytes` bytes a pixel when
// `usePhysMem` bytes may go to it: 2 to 101. 64-bit arithmetic throughout:
// w*h*4 alone overflows an int for very large artworks.
int ringSteps(std::int64_t w, std::int64_t h, int bytes, int usePhysMem) {
    const std::int64_t step = w * h * bytes;
    std::int64_t steps = 2;
    if (step > 0) steps = (static_cast<std::int64_t>(usePhysMem) - step - 36 * w * h - 2400004) / step;
    if (steps <= 1) steps = 2;
    if (steps > 101) steps = 101;
    return static_cast<int>(clampToInt(steps));
}

}  // namespace

void* corvelApp::allocateBuffer(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    if (zeroedWanted) {
        zeroedGiven = true;
        return std::calloc(bytes, 1);
    }
    return std::malloc(bytes);
}

// Large zeroed blocks come as fresh pages from the system, which are zero
// already: asking for zeroed memory spares clearing them page by page. An
// allocator that hands out other memory (tests replace allocateBuffer) gets
// its buffer cleared here.
void* corvelApp::allocateZeroedBuffer(std::size_t bytes) {
    zeroedWanted = true;
    zeroedGiven = false;
    void* p = allocateBuffer(bytes);
    const bool zeroed = zeroedGiven;
    zeroedWanted = zeroedGiven = false;
    if (p != nullptr && !zeroed) std::memset(p, 0, bytes);
    return p;
}

void corvelApp::freeBuffer(void* p) {
    std::free(p);
}

void corvelApp::setUndoMemory() {
    const std::int64_t w = artworkWidth;
    const std::int64_t h = artworkHeight;

    // The preferences are read again, so a changed share takes effect now.
    if (settings != nullptr) {
        settings->Load();
        int percent = settings->undoPercent;
        if (percent > 90) percent = 90;
        if (percent < 10) percent = 10;
        f_undoPercent = percent;
    } else {
        f_undoPercent = 30;
    }

    // Free memory in bytes, held as an int: saturated rather than wrapped,
    // so machines with 2 GiB or more free get the largest int.
    const std::uint64_t avail = plat::FreePhysicalMemory();
    f_availPhysMem = avail > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(avail);

    f_usePhysMem = static_cast<int>(f_availPhysMem * (f_undoPercent * 0.01));
    f_undoMax = ringSteps(w, h, f_alphaBCG != 0 ? 4 : 3, f_usePhysMem);
}

bool corvelApp::newArtworkFits(int w, int h, int n) {
    if (w <= 0 || h <= 0) return false;
    if (n <= 0) return false;
    const std::uint64_t pixels = std::uint64_t(w) * std::uint64_t(h);  // below 2^62
    std::uint64_t step;
    if (__builtin_mul_overflow(pixels, std::uint64_t(n), &step)) return false;
    int percent = settings != nullptr ? settings->undoPercent : 30;
    if (percent > 90) percent = 90;
    if (percent < 10) percent = 10;
    const std::uint64_t avail = plat::FreePhysicalMemory();
    const int use = static_cast<int>((avail > INT_MAX ? INT_MAX : avail) * (percent * 0.01));
    const int steps = ringSteps(w, h, n, use);

    // The copies of the picture (scratch and as loaded), the preview, the
    // accumulation buffers and the ring, each asked for as it will be and
    // given back at once.
    std::vector<std::uint64_t> sizes = {step, step, std::uint64_t(w / 2) * std::uint64_t(h / 2) * 3,
                                        pixels * sizeof(int), pixels * sizeof(int), pixels * sizeof(int),
                                        sizeof(unsigned char*) * std::uint64_t(steps)};
    sizes.insert(sizes.end(), static_cast<std::size_t>(steps), step);
    // Asking proves little where the system promises more memory than it
    // has: what the buffers add up to must also be free now. (The picture's
    // own pixels are in memory already.)
    std::uint64_t total = 0;
    for (std::uint64_t bytes : sizes)
        if (__builtin_add_overflow(total, bytes, &total)) return false;
    if (total > avail) return false;
    std::vector<void*> had;
    bool fits = true;
    for (std::uint64_t bytes : sizes) {
        void* p = bytes > SIZE_MAX ? nullptr : std::malloc(bytes == 0 ? 1 : static_cast<std::size_t>(bytes));
        if (p == nullptr) {
            fits = false;
            break;
        }
        had.push_back(p);
    }
    for (void* p : had) std::free(p);
    return fits;
}

bool corvelApp::setupParameters() {
    // Buffers of a previous artwork would otherwise be lost.
    if (accumR != nullptr || accumG != nullptr || accumB != nullptr || undoBuffers != nullptr) clearMemoryLoad();

    paintState = 0;
    endAfterFirstFrame = false;

    if (f_presetPreview == 1) {
        f_preview = PREVIEW_HALFRES;
        f_autoPreview = 1;
    } else {
        f_preview = PREVIEW_FULLRES;
        f_autoPreview = 0;
    }
    if (f_preview == PREVIEW_HALFRES) {
        f_scalez = 0.5f;
        f_scalezRangePos = 4;
    } else {
        f_scalez = 1.0f;
        f_scalezRangePos = 2;
    }

    sceneCleared = false;
    spaceDown = false;
    strokeEnded = false;
    strokeReleased = false;
    fadeLevel = fadeLevelFrame = 0;
    allocError = -1;
    f_showCursor = true;
    f_changedPicture = false;

    const std::size_t pixels = static_cast<std::size_t>(artworkWidth > 0 ? artworkWidth : 0) *
                               static_cast<std::size_t>(artworkHeight > 0 ? artworkHeight : 0);
    const std::size_t accumBytes = pixels * sizeof(int);
    accumR = static_cast<int*>(allocateZeroedBuffer(accumBytes));
    if (accumR == nullptr) {
        allocError = 1003;
        return false;
    }
    accumG = static_cast<int*>(allocateZeroedBuffer(accumBytes));
    if (accumG == nullptr) {
        allocError = 1002;
        return false;
    }
    accumB = static_cast<int*>(allocateZeroedBuffer(accumBytes));
    if (accumB == nullptr) {
        allocError = 1001;
        return false;
    }

    setUndoMemory();
    const int n = f_undoMax;

    undoCurrent = 0;
    undoNext = 1;
    undoOldest = n - 1;
    undoAvailable = 0;

    // The table starts empty, so that exactly the steps that were had are
    // freed whatever fails.
    undoStepBytes = pixels * static_cast<std::size_t>(3 + f_alphaBCG);
    undoBuffers = static_cast<unsigned char**>(allocateBuffer(sizeof(unsigned char*) * n));
    if (undoBuffers == nullptr) {
        allocError = 0;
        return false;
    }
    undoTableSize = n;
    for (int i = 0; i < n; ++i) undoBuffers[i] = nullptr;
    for (int i = 0; i < n; ++i) {
        undoBuffers[i] = static_cast<unsigned char*>(allocateBuffer(undoStepBytes));
        if (undoBuffers[i] == nullptr) {
            allocError = i;
            return false;
        }
    }

    artworkPixels = artworkImage.getPixels();
    if (artworkPixels != nullptr) std::memcpy(undoBuffers[0], artworkPixels, undoStepBytes);

    panX = (ofGetWidth() - artworkWidth) * 0.5f;
    panY = (ofGetHeight() - artworkHeight) * 0.5f;

    f_additive = f_bcgR + f_bcgG + f_bcgB <= 379;
    paletka();

    raiseFlag(f_centerTexture);
    return true;
}

void corvelApp::clearMemoryLoad() {
    // Each buffer's pointer is its own record: null when it was never had.
    freeBuffer(accumR);
    freeBuffer(accumG);
    freeBuffer(accumB);
    accumR = accumG = accumB = nullptr;
    if (undoBuffers != nullptr) {
        for (int i = 0; i < undoTableSize; ++i) freeBuffer(undoBuffers[i]);
        freeBuffer(undoBuffers);
    }
    undoBuffers = nullptr;
    undoTableSize = 0;
}

void corvelApp::clearMemory() {
    clearMemoryLoad();
    artworkPixels = backgroundPixels = scratchPixels = loadedPixels = previewPixels = nullptr;
    artworkImage.clear();
    backgroundImage.clear();
}

void corvelApp::writeUndoStep() {
    const int n = f_undoMax;
    if (n <= 0 || n > undoTableSize || undoBuffers == nullptr) return;

    undoCurrent = (undoCurrent + 1) % n;
    undoNext = (undoCurrent + 1) % n;
    int d = undoNext - undoOldest;
    if (undoOldest >= undoNext) d += n;
    undoAvailable = d - 2;
    if (undoAvailable == 0) undoOldest = (undoOldest + 1) % n;

    const unsigned char* pixels = artworkImage.getPixels();
    if (pixels != nullptr && undoBuffers[undoCurrent] != nullptr)
        std::memcpy(undoBuffers[undoCurrent], pixels, undoStepBytes);
}

void corvelApp::stepUndo(bool forward) {
    sceneCleared = false;
    const int n = f_undoMax;
    if (n <= 1 || n > undoTableSize || undoBuffers == nullptr) return;

    int t;
    if (forward) {
        t = undoCurrent + 1;
        if (t == n) t = 0;
        if (t == undoNext) return;
    } else {
        t = undoCurrent == 0 ? n - 1 : undoCurrent - 1;
        if (t == undoOldest) return;
    }
    undoCurrent = t;

    unsigned char* pixels = artworkImage.getPixels();
    if (pixels != nullptr && undoBuffers[t] != nullptr) std::memcpy(pixels, undoBuffers[t], undoStepBytes);
    artworkImage.update();
    if (f_preview == PREVIEW_HALFRES || f_autoPreview == 1) {
        showColorRecalc();
        previewImage.update();
    }
}

void corvelApp::clearScene() {
    unsigned char* pixels = artworkImage.getPixels();
    if (pixels != nullptr) {
        const int w = artworkImage.getWidth();
        const int h = artworkImage.getHeight();
        const int b = artworkImage.bpp / 8;
        const int alpha = f_alphaBCG;
        const unsigned char* loaded = loadedImage.getPixels();
        const int lb = loadedImage.bpp / 8;
        // The opened picture is restored only where it matches the artwork.
        const bool fromPicture = f_fixedLoadPic && loaded != nullptr && loadedImage.getWidth() == w &&
                                 loadedImage.getHeight() == h && lb >= 3;
        const unsigned char r = static_cast<unsigned char>(f_bcgR);
        const unsigned char g = static_cast<unsigned char>(f_bcgG);
        const unsigned char bl = static_cast<unsigned char>(f_bcgB);
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                unsigned char* p = pixels + i * b;
                if (fromPicture) {
                    const unsigned char* q = loaded + i * lb;
                    p[0] = q[0];
                    p[1] = q[1];
                    p[2] = q[2];
                    if (alpha == 1 && b == 4) p[3] = lb == 4 ? q[3] : 255;
                } else {
                    p[0] = r;
                    p[1] = g;
                    p[2] = bl;
                    if (alpha == 1 && b == 4) p[3] = 0;
                }
            }
        }
    }
    if (f_preview == PREVIEW_HALFRES || f_autoPreview == 1) {
        showColorRecalc();
        previewImage.update();
    } else {
        artworkImage.update();
    }
    writeUndoStep();
}
