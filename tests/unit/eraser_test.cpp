// The eraser: kernel, stamp, path, rest test, alpha and the preview refresh.
//
// At Opacity 1 the stamp's centre keeps 0.01 of the difference to the
// restore colour; at Opacity o it keeps 1.01 - o. Expected pixels are worked
// out from trunc(S + (C - S)*keep).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "paint_support.h"

namespace {

using Px = std::vector<int>;

class Eraser : public PaintTest {
protected:
    // The eraser tool on, the button held, the cursor at artwork (x, y)
    // with no pan, arriving from elsewhere; the path starts at the cursor.
    void eraserAt(float x, float y, float size, float opacity) {
        f_painterz = false;
        f_eraserz = true;
        f_eraserzSize = size;
        f_eraserzOpacity = opacity;
        app->paintState = 2;
        app->panX = app->panY = 0.0f;
        app->prevCursorX = x + 100.0f;
        app->prevCursorY = y + 100.0f;
        app->cursorX = x;
        app->cursorY = y;
        app->eraserLastX = x;
        app->eraserLastY = y;
        app->eraserResting = false;
    }
    // The next frame with the mouse at artwork (x, y).
    void moveTo(float x, float y) {
        app->prevCursorX = app->cursorX;
        app->prevCursorY = app->cursorY;
        app->cursorX = x + app->panX;
        app->cursorY = y + app->panY;
        app->eraseStroke();
    }
    // The artwork opened from a w by h picture of (50, 60, 70, 80), locked.
    void lockPicture(int w, int h) {
        app->loadedImage.allocate(w, h, OF_IMAGE_COLOR_ALPHA);
        app->loadedPixels = app->loadedImage.getPixels();
        for (int i = 0; i < w * h; ++i) {
            unsigned char* q = app->loadedPixels + i * 4;
            q[0] = 50;
            q[1] = 60;
            q[2] = 70;
            q[3] = 80;
        }
        app->pictureLoaded = true;
        f_fixedLoadPic = true;
    }
};

// A copy of n bytes between two guards of `mark`, so that a write past
// either end shows even where the allocator would let it pass.
class Guarded {
public:
    Guarded(const unsigned char* bytes, std::size_t n, unsigned char mark)
        : store(n + 2 * kGuard, mark), n(n), mark(mark) {
        std::memcpy(data(), bytes, n);
    }
    unsigned char* data() { return store.data() + kGuard; }
    bool guardsIntact() const {
        for (std::size_t i = 0; i < kGuard; ++i)
            if (store[i] != mark || store[kGuard + n + i] != mark) return false;
        return true;
    }

private:
    static constexpr std::size_t kGuard = 4096;
    std::vector<unsigned char> store;
    std::size_t n;
    unsigned char mark;
};

}  // namespace

TEST_F(Eraser, OpacityDecidesHowFarTheCentreIsRestored)
{
    struct Case {
        const char* name;
        float opacity;
        Px once, twice;
    };
    // Restore colour 100: 199 keeps 0.99 of 99 and lands on 100; 1 keeps
    // -0.99 and lands on 99, one short; a second stamp changes neither.
    const Case cases[] = {
        {"opacity 1", 1.0f, {100, 99, 100}, {100, 99, 100}},
        {"opacity 0 changes nothing", 0.0f, {199, 1, 100}, {199, 1, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f_bcgR = f_bcgG = f_bcgB = 100;
        makeArtwork(50, 50, 100, 100, 100);
        setPixel(25, 25, 199, 1, 100);
        eraserAt(25, 25, 10.0f, c.opacity);
        app->eraseStroke();
        EXPECT_EQ(rgb(25, 25), c.once);
        app->eraserResting = false;
        app->eraseStroke();
        EXPECT_EQ(rgb(25, 25), c.twice);
    }
}

TEST_F(Eraser, StampsOnlyInsideTheArtwork)
{
    // White on black, size 5: the kernel keeps less than 1 within 4 pixels.
    f_preview = PREVIEW_HALFRES;
    makeArtwork(20, 20, 255, 255, 255);
    std::memset(app->previewPixels, 7, 10 * 10 * 3);
    const long regions = ofImage::regionUploadCount();

    eraserAt(-30, -30, 5.0f, 1.0f);
    app->eraseStroke();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(rgb(x, y), (Px{255, 255, 255}));
    EXPECT_EQ(previewRgb(0, 0), (Px{7, 7, 7}));
    EXPECT_EQ(ofImage::regionUploadCount(), regions);

    eraserAt(0, 0, 5.0f, 1.0f);
    app->eraseStroke();
    EXPECT_EQ(rgb(0, 0), (Px{2, 2, 2}));  // 255*0.01
    EXPECT_LT(rgb(4, 0)[0], 255);
    EXPECT_EQ(rgb(5, 0), (Px{255, 255, 255}));
    EXPECT_EQ(app->eraseMinX, 0);
    EXPECT_EQ(app->eraseMaxX, 5);
    EXPECT_EQ(app->eraseMinY, 0);
    EXPECT_EQ(app->eraseMaxY, 5);
    EXPECT_EQ(ofImage::regionUploadCount(), regions + 1);
}

TEST_F(Eraser, StampOnTheLastColumnOrRowChangesNothingBeyondIt)
{
    // A stamp centred on the artwork's last column, last row or last pixel
    // must change it exactly as the same stamp changes a larger artwork
    // around it: nothing wraps round into the first pixels of the next row
    // and nothing is written past the last row.
    constexpr int W = 12, H = 9, M = 6;  // size 5 reaches 5 pixels; the margin holds the whole stamp
    struct Kind {
        const char* name;
        bool alpha, locked;
    };
    const Kind kinds[] = {{"opaque", false, false}, {"transparent", true, false}, {"locked picture", true, true}};
    struct Centre {
        const char* name;
        int x, y;
    };
    const Centre centres[] = {{"last column", W - 1, 4}, {"last row", 5, H - 1}, {"last pixel", W - 1, H - 1}};
    f_bcgR = f_bcgG = f_bcgB = 0;

    auto artwork = [&](const Kind& k, int w, int h) {
        makeArtwork(w, h, 250, 250, 250, k.alpha, 255);
        app->pictureLoaded = false;
        f_fixedLoadPic = false;
        if (k.locked) lockPicture(w, h);
    };
    auto at = [&](const Kind& k, int x, int y) { return k.alpha ? rgba(x, y) : rgb(x, y); };

    for (const Kind& k : kinds) {
        for (const Centre& c : centres) {
            SCOPED_TRACE(std::string(k.name) + ", " + c.name);
            artwork(k, W + 2 * M, H + 2 * M);
            eraserAt(float(c.x + M), float(c.y + M), 5.0f, 1.0f);
            app->eraseStroke();
            std::vector<Px> expected;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) expected.push_back(at(k, x + M, y + M));

            artwork(k, W, H);
            const std::size_t n = std::size_t(W) * H * bytes();
            Guarded pixels(app->artworkPixels, n, 0xA5);
            app->artworkPixels = pixels.data();
            // The picture's guard holds another value than the artwork's:
            // erasing a guard byte towards an equal one would change nothing.
            std::unique_ptr<Guarded> picture;
            if (k.locked) {
                picture = std::make_unique<Guarded>(app->loadedPixels, n, 0x3C);
                app->loadedPixels = picture->data();
            }
            eraserAt(float(c.x), float(c.y), 5.0f, 1.0f);
            app->eraseStroke();

            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (at(k, x, y) != expected[std::size_t(y) * W + x]) {
                        if (wrong == 0)
                            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is not as the whole stamp leaves it";
                        ++wrong;
                    }
            EXPECT_EQ(wrong, 0);
            EXPECT_TRUE(pixels.guardsIntact()) << "written outside the artwork";
            app->artworkPixels = app->artworkImage.getPixels();
            app->loadedPixels = app->loadedImage.getPixels();
        }
    }
}

TEST_F(Eraser, AtRestItErasesOnce)
{
    // Opacity 0.5 keeps 0.51 in the centre: 255 -> 130, and 66 if repeated.
    makeArtwork(60, 60, 255, 255, 255);
    eraserAt(25, 25, 10.0f, 0.5f);
    app->eraseStroke();
    EXPECT_EQ(rgb(25, 25), (Px{130, 130, 130}));
    EXPECT_TRUE(app->eraserResting);
    const long regions = ofImage::regionUploadCount();
    for (int frame = 0; frame < 5; ++frame) moveTo(25, 25);
    EXPECT_EQ(rgb(25, 25), (Px{130, 130, 130}));
    EXPECT_EQ(ofImage::regionUploadCount(), regions);
    // Moving on erases again.
    moveTo(30, 25);
    EXPECT_FALSE(app->eraserResting);
    EXPECT_LT(rgb(25, 25)[0], 130);
}

TEST_F(Eraser, StampsEveryThirdOfARadiusAlongThePath)
{
    // Size 4 stamps every 1.4 pixels: from 100 to 114 (artwork pixels, pan
    // 10) ten stamps at 101, 102, 104, ..., 114; the stamp at 100 is not
    // repeated. A stamp changes pixels up to 3 away.
    makeArtwork(200, 20, 255, 255, 255);
    eraserAt(0, 0, 4.0f, 1.0f);
    app->panX = app->panY = 10.0f;
    app->eraserLastX = 110.0f;
    app->eraserLastY = 15.0f;
    app->cursorX = 124.0f;
    app->cursorY = 15.0f;
    app->prevCursorX = 110.0f;
    app->eraseStroke();
    EXPECT_EQ(rgb(97, 5)[0], 255);
    for (int x = 98; x <= 117; ++x) EXPECT_LT(rgb(x, 5)[0], 255) << x;
    EXPECT_EQ(rgb(118, 5)[0], 255);
    EXPECT_EQ(app->eraserStampX, 114);
    EXPECT_EQ(app->eraserStampY, 5);
    EXPECT_EQ(app->eraserLastX, 124.0f);
    EXPECT_EQ(app->eraserLastY, 15.0f);
}

TEST_F(Eraser, AlphaNeverRises)
{
    struct Case {
        const char* name;
        Px start;  // r, g, b, a
        float opacity;
        Px expected;
    };
    // Background black. 255 at opacity 0.1 keeps 0.91: 232, and alpha
    // 0.33*696 = 229.68; 99 at opacity 1 lands on 0 with alpha 0.
    const Case cases[] = {
        {"erased to the background: alpha 0", {99, 99, 99, 255}, 1.0f, {0, 0, 0, 0}},
        {"alpha lowered to the distance", {255, 255, 255, 255}, 0.1f, {232, 232, 232, 229}},
        {"alpha below the distance stays", {255, 255, 255, 10}, 0.1f, {232, 232, 232, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeArtwork(30, 30, c.start[0], c.start[1], c.start[2], true, c.start[3]);
        eraserAt(15, 15, 5.0f, c.opacity);
        app->eraseStroke();
        EXPECT_EQ(rgba(15, 15), c.expected);
    }
}

TEST_F(Eraser, LockedPictureIsBroughtBack)
{
    for (int startAlpha : {255, 50}) {
        SCOPED_TRACE(startAlpha);
        makeArtwork(30, 30, 250, 250, 250, true, startAlpha);
        lockPicture(30, 30);
        eraserAt(15, 15, 5.0f, 1.0f);
        app->eraseStroke();
        // 50 + 200*0.01, 60 + 190*0.01, 70 + 180*0.01; alpha 0.33*(2+1+1) + 80.
        const int alpha = startAlpha < 81 ? startAlpha : 81;
        EXPECT_EQ(rgba(15, 15), (Px{52, 61, 71, alpha}));
    }
}

TEST_F(Eraser, RadiusFollowsTheSize)
{
    // Size 200: the whole 401 by 401 kernel, the rim at distance 200 kept.
    makeArtwork(500, 500, 255, 255, 255);
    eraserAt(250, 250, 200.0f, 1.0f);
    app->eraseStroke();
    EXPECT_EQ(app->eraserRadius, 200);
    EXPECT_EQ(app->eraseMinX, 50);
    EXPECT_EQ(app->eraseMaxX, 450);
    EXPECT_EQ(app->eraseMinY, 50);
    EXPECT_EQ(app->eraseMaxY, 450);
    EXPECT_FLOAT_EQ(app->eraserKernel[200][200], 0.01f);
    EXPECT_LT(app->eraserKernel[200][200 + 150], 1.0f);
    EXPECT_EQ(app->eraserKernel[200][400], 1.0f);
    EXPECT_EQ(app->eraserKernel[0][0], 1.0f);
    EXPECT_EQ(rgb(250, 250), (Px{2, 2, 2}));
    EXPECT_LT(rgb(400, 250)[0], 255);

    // Size 1.5: radius 1, only the 3 by 3 block. At distance 1 the kernel
    // is 0.75 + 0.01: 255 -> 193; the corners keep everything.
    makeArtwork(20, 20, 255, 255, 255);
    eraserAt(10, 10, 1.5f, 1.0f);
    app->eraseStroke();
    EXPECT_EQ(app->eraserRadius, 1);
    EXPECT_EQ(app->eraseMinX, 9);
    EXPECT_EQ(app->eraseMaxX, 11);
    EXPECT_EQ(rgb(10, 10), (Px{2, 2, 2}));
    EXPECT_EQ(rgb(11, 10), (Px{193, 193, 193}));
    EXPECT_EQ(rgb(10, 9), (Px{193, 193, 193}));
    EXPECT_EQ(rgb(11, 11), (Px{255, 255, 255}));
    EXPECT_EQ(rgb(12, 10), (Px{255, 255, 255}));
}

TEST_F(Eraser, ANewOpacityTakesEffectAtOnce)
{
    makeArtwork(30, 30, 255, 255, 255);
    eraserAt(15, 15, 5.0f, 0.0f);
    app->eraseStroke();
    EXPECT_EQ(rgb(15, 15), (Px{255, 255, 255}));
    f_eraserzOpacity = 1.0f;
    app->eraserResting = false;
    app->eraseStroke();
    EXPECT_EQ(rgb(15, 15), (Px{2, 2, 2}));
}

TEST_F(Eraser, PreviewIsRefreshedOverTheChangedBoxOnly)
{
    f_preview = PREVIEW_HALFRES;
    makeArtwork(100, 100, 255, 255, 255);
    std::memset(app->previewPixels, 7, 50 * 50 * 3);
    eraserAt(50, 50, 4.0f, 1.0f);
    app->eraseStroke();
    // Changed box 46..54 both ways: preview 23..27.
    EXPECT_EQ(previewRgb(22, 25), (Px{7, 7, 7}));
    EXPECT_EQ(previewRgb(28, 25), (Px{7, 7, 7}));
    EXPECT_EQ(previewRgb(25, 22), (Px{7, 7, 7}));
    EXPECT_EQ(previewRgb(23, 23), (Px{255, 255, 255}));
    const int sum = rgb(50, 50)[0] + rgb(51, 50)[0] + rgb(50, 51)[0] + rgb(51, 51)[0];
    EXPECT_EQ(previewRgb(25, 25)[0], sum >> 2);
}

TEST_F(Eraser, NothingWithoutAHeldButtonOrWhilePanning)
{
    makeArtwork(30, 30, 255, 255, 255);
    eraserAt(15, 15, 5.0f, 1.0f);
    app->paintState = 0;
    app->eraseStroke();
    EXPECT_EQ(rgb(15, 15), (Px{255, 255, 255}));
    app->paintState = 2;
    app->spaceDown = true;
    app->eraseStroke();
    EXPECT_EQ(rgb(15, 15), (Px{255, 255, 255}));
}
