// The stroke renderer: splats, line and fill mode, fade, colour, composition.
//
// Expected values are worked out from the renderer's formulas with numbers
// chosen to keep the arithmetic whole. The usual brush here deposits
// colourScale 3 at zoom 1 ((0.1*5 + 0.5)^2 * 3), so a colour channel c gives
// trunc(3c) a point; a resting particle in line mode paints two splats of
// weight 1 with boost 101, and line mode shifts the sums right by 12.
#include <gtest/gtest.h>

#include <climits>
#include <tuple>

#include "paint_support.h"

namespace {

using Px = std::vector<int>;

class Renderer : public PaintTest {};

struct SplatCase {
    const char* name;
    int x16, y16;
    std::vector<std::tuple<int, int, int>> reached;  // x, y, share of 1000
};

}  // namespace

TEST_F(Renderer, SplatReachesUpToFourPixelsWeightedByDistance)
{
    const SplatCase cases[] = {
        {"left of column 0 and on it: dropped", -1, 16, {}},
        {"on a pixel corner: that pixel alone", 16, 16, {{1, 1, 1000}}},
        {"half a pixel right: two at 0.75", 24, 16, {{1, 1, 750}, {2, 1, 750}}},
        {"half a pixel both ways: four at 0.5", 24, 24, {{1, 1, 500}, {2, 1, 500}, {1, 2, 500}, {2, 2, 500}}},
        {"near the top-left corner: row 0 and column 0 get nothing", 8, 8, {{1, 1, 500}}},
        {"at the right edge: the column past it is dropped", 16 * 9 + 8, 16, {{9, 1, 750}}},
        {"below the last row: dropped", 16, 16 * 10, {}},
    };
    for (const SplatCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeArtwork(10, 10, 0, 0, 0);
        app->touchedCount = 0;
        app->drawPoint3(c.x16, c.y16, 1000, 2000, 4000);
        ASSERT_EQ(app->touchedCount, int(c.reached.size()));
        int sumR = 0;
        for (int k = 0; k < 100; ++k) sumR += app->accumR[k];
        int expectedSum = 0;
        for (size_t n = 0; n < c.reached.size(); ++n) {
            const auto [x, y, share] = c.reached[n];
            const int p = x + y * 10;
            EXPECT_EQ(app->touchedPixels[n], p);
            EXPECT_EQ(app->accumR[p], share);
            EXPECT_EQ(app->accumG[p], 2 * share);
            EXPECT_EQ(app->accumB[p], 4 * share);
            expectedSum += share;
        }
        EXPECT_EQ(sumR, expectedSum);
    }
}

TEST_F(Renderer, SplatListsAgainWhileTheRedShareStaysZero)
{
    makeArtwork(10, 10, 0, 0, 0);
    app->touchedCount = 0;
    // Red 1 at weight 0.75 truncates to 0: the pixels stay unlisted by red.
    app->drawPoint3(24, 16, 1, 100, 100);
    app->drawPoint3(24, 16, 1, 100, 100);
    EXPECT_EQ(app->touchedCount, 4);
    EXPECT_EQ(app->accumR[11], 0);
    EXPECT_EQ(app->accumG[11], 150);
    // With red listed once, a second splat does not list again.
    app->touchedCount = 0;
    app->drawPoint3(16 * 5, 16 * 5, 10, 10, 10);
    app->drawPoint3(16 * 5, 16 * 5, 10, 10, 10);
    EXPECT_EQ(app->touchedCount, 1);
}

TEST_F(Renderer, SplatSumsSaturateAndStopAtTheListLimit)
{
    makeArtwork(10, 10, 0, 0, 0);
    app->touchedCount = 0;
    app->accumR[11] = INT_MAX - 10;
    app->drawPoint3(16, 16, 1000, 1, 1);
    EXPECT_EQ(app->accumR[11], INT_MAX);

    app->touchedCount = 1000000;
    app->drawPoint3(16 * 3, 16 * 3, 5, 5, 5);
    EXPECT_EQ(app->touchedCount, 1000000);
    EXPECT_EQ(app->accumR[33], 0);
    app->touchedCount = 999999;
    app->drawPoint3(16 * 3, 16 * 3, 5, 5, 5);
    EXPECT_EQ(app->touchedCount, 1000000);
    EXPECT_EQ(app->accumR[33], 5);
}

TEST_F(Renderer, SplatSumsAreTakenInSinglePrecision)
{
    // trunc(float(acc) + wt*float(channel)): the channel and the sum are
    // rounded to a float before the truncation. Each case ends one unit
    // away from the exact sum, which a sum in double or in fixed point
    // would give.
    struct Case {
        const char* name;
        int before, x16, channel, after;
    } cases[] = {
        {"weight 255/256 of 1 on 65537 rounds up", 65537, 17, 1, 65538},
        {"a channel past 2^24 loses its last bit", 0, 16, 16777217, 16777216},
        {"a sum past 2^24 loses its last bit", 16777217, 16, 2, 16777218},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeArtwork(10, 10, 0, 0, 0);
        app->touchedCount = 0;
        app->accumR[11] = c.before;
        const float wt = 1.0f - float((c.x16 - 16) * (c.x16 - 16)) / 256.0f;
        ASSERT_NE(int(double(c.before) + double(wt) * c.channel), c.after) << "the case tells the precisions apart";
        app->drawPoint3(c.x16, 16, c.channel, 0, 0);
        EXPECT_EQ(app->accumR[11], c.after);
    }
}

TEST_F(Renderer, RestingParticleInLineModePaintsTwoBoostedSplats)
{
    for (bool spline : {false, true}) {
        SCOPED_TRACE(spline ? "smooth" : "straight");
        makeArtwork(40, 40, 0, 0, 0);
        plainBrush(100, 50, 10);
        f_fillz = false;
        f_spline = spline;
        f_PartNum = 2;
        parkAll();
        rest(1, 10.0f, 20.0f);
        app->paintStroke();
        // Per splat trunc(3c)*101; two splats; >> 12.
        // red 300*101*2 = 60600 -> 14, green 150*202 = 30300 -> 7, blue 30*202 = 6060 -> 1.
        EXPECT_EQ(rgb(10, 20), (Px{14, 7, 1}));
        EXPECT_EQ(app->touchedCount, 1);
        EXPECT_EQ(rgb(11, 20), (Px{0, 0, 0}));
        EXPECT_EQ(rgb(9, 20), (Px{0, 0, 0}));
        EXPECT_TRUE(accumulatorsClear());
    }
}

TEST_F(Renderer, WhichParticlesArePainted)
{
    struct Case {
        const char* name;
        bool fill;
        int partNum, partStep;
        std::vector<int> painted;  // particle indices
    };
    const Case cases[] = {
        {"line mode, two particles: particle 1 alone", false, 2, 1, {1}},
        {"fill mode, two particles: nothing", true, 2, 1, {}},
        {"line mode, step 20 over 100", false, 100, 20, {1, 21, 41, 61, 81}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeArtwork(120, 10, 0, 0, 0);
        plainBrush(100, 50, 10);
        f_fillz = c.fill;
        f_spline = false;
        f_PartNum = c.partNum;
        f_PartStep = c.partStep;
        parkAll();
        // Particle i rests on pixel (3 + i, 5).
        for (int i = 0; i < c.partNum; ++i) rest(i, float(3 + i), 5.0f);
        app->paintStroke();
        std::vector<int> painted;
        for (int x = 0; x < 120; ++x)
            if (rgb(x, 5) != Px{0, 0, 0}) painted.push_back(x - 3);
        EXPECT_EQ(painted, c.painted);
    }
}

TEST_F(Renderer, FillSweepsFromOneStepPastItsParticleToTheNeighbour)
{
    // Particle 2 rests at (10.5, 5.5), its neighbour 1 at (20.5, 5.5): each
    // sweep line visits 10*d points in steps of 1/d pixel, from one step
    // past particle 2 up to particle 1 itself, and a frame draws 100*d
    // lines. A point adds red trunc(3*200) = 600, unweighted; the sums are
    // shifted by 12 + d.
    struct Case {
        int detail;
        int atTen, inside, atTwenty;  // points a line leaves on pixels 10, 11..19 and 20
    };
    // Detail 4 steps by 0.25: 10.75 still lies on pixel 10, 20.0 to 20.5 on 20.
    for (const Case c : {Case{1, 0, 1, 1}, Case{2, 0, 2, 2}, Case{4, 1, 4, 3}}) {
        SCOPED_TRACE(c.detail);
        const int d = c.detail;
        auto red = [d](int points) { return (100 * d * points * 600) >> (12 + d); };
        makeArtwork(30, 10, 0, 0, 0);
        plainBrush(200, 0, 0);
        f_fillz = true;
        f_spline = true;
        f_paintDetail = d;
        f_PartNum = 3;
        parkAll();
        rest(2, 10.5f, 5.5f);
        rest(1, 20.5f, 5.5f);
        app->paintStroke();
        EXPECT_EQ(app->touchedCount, c.atTen > 0 ? 11 : 10);
        for (int x = 0; x < 30; ++x) {
            SCOPED_TRACE(x);
            int expected = 0;
            if (x == 10) expected = red(c.atTen);
            if (x >= 11 && x <= 19) expected = red(c.inside);
            if (x == 20) expected = red(c.atTwenty);
            EXPECT_EQ(rgb(x, 5), (Px{expected, 0, 0}));
        }
        EXPECT_TRUE(accumulatorsClear());
    }
}

TEST_F(Renderer, FillBoundsAreStrict)
{
    // A sweep along y = 0 lies on the artwork's edge and paints nothing; at
    // y = 0.5 it paints row 0, which line mode never reaches.
    for (float y : {0.0f, 0.5f}) {
        SCOPED_TRACE(y);
        makeArtwork(30, 10, 0, 0, 0);
        plainBrush(200, 0, 0);
        f_fillz = true;
        f_spline = false;
        f_PartNum = 3;
        parkAll();
        rest(2, 10.5f, y);
        rest(1, 20.5f, y);
        app->paintStroke();
        EXPECT_EQ(app->touchedCount, y > 0 ? 10 : 0);
        EXPECT_EQ(rgb(15, 0)[0], y > 0 ? 7 : 0);
    }
}

TEST_F(Renderer, FadeRisesPerFrameAndTheReleaseEndsTheStroke)
{
    makeArtwork(30, 10, 0, 0, 0);
    plainBrush(200, 100, 50);
    f_fillz = true;
    f_paintDetail = 1;
    f_PartNum = 3;
    f_fadez = 10.0f;  // 0.2 a frame, summed in steps of 0.002
    parkAll();
    rest(2, 10.5f, 5.5f);
    rest(1, 20.5f, 5.5f);
    app->fadeLevel = app->fadeLevelFrame = 0.0f;
    f_workState = WORK_PAINTING;

    for (int frame = 1; frame <= 4; ++frame) {
        app->paintStroke();
        EXPECT_NEAR(app->fadeLevelFrame, 0.2f * frame, 1e-4) << frame;
    }
    // Summed in single precision the fifth frame stops just short of 1.
    app->paintStroke();
    EXPECT_LT(app->fadeLevelFrame, 1.0f);
    EXPECT_NEAR(app->fadeLevelFrame, 0.999994f, 1e-6);
    app->paintStroke();
    EXPECT_EQ(app->fadeLevelFrame, 1.0f);
    app->paintStroke();
    EXPECT_EQ(app->fadeLevelFrame, 1.0f);

    app->strokeReleased = true;
    for (int frame = 1; frame <= 4; ++frame) {
        app->paintStroke();
        EXPECT_NEAR(app->fadeLevelFrame, 1.0f - 0.2f * frame, 1e-4) << frame;
        EXPECT_EQ(app->paintState, 2);
        EXPECT_EQ(f_workState.load(), WORK_PAINTING);
    }
    int frames = 4;
    while (app->paintState != 0 && frames < 8) {
        app->paintStroke();
        ++frames;
    }
    EXPECT_LE(frames, 6);
    EXPECT_EQ(app->paintState, 0);
    EXPECT_EQ(app->fadeLevelFrame, 0.0f);
    EXPECT_EQ(f_workState.load(), WORK_IDLE);
}

TEST_F(Renderer, FadeOutKeepsARequestStoredMeanwhile)
{
    makeArtwork(30, 10, 0, 0, 0);
    plainBrush(200, 100, 50);
    f_fillz = false;
    f_PartNum = 2;
    f_fadez = 10.0f;
    parkAll();
    rest(1, 10.0f, 5.0f);
    app->fadeLevel = app->fadeLevelFrame = 0.1f;
    app->strokeReleased = true;
    f_workState = WORK_UNDO;  // stored by the panel during the fade-out
    app->paintStroke();
    EXPECT_EQ(app->paintState, 0);
    EXPECT_EQ(f_workState.load(), WORK_UNDO);
}

TEST_F(Renderer, LineModeFadeMovesByAFiftiethOfFadeEachFrame)
{
    makeArtwork(60, 20, 0, 0, 0);
    plainBrush(200, 100, 50);
    f_fillz = false;
    f_spline = false;
    f_PartNum = 2;
    f_fadez = 10.0f;
    parkAll();
    // A moving particle: a 7-pixel path in 14 sub-steps.
    rest(1, 10.0f, 5.0f);
    app->particleX[1] = app->particleNewX[1] = 17.0f;
    app->fadeLevel = app->fadeLevelFrame = 0.0f;
    app->paintStroke();
    EXPECT_NEAR(app->fadeLevelFrame, 0.2f, 1e-5);
}

TEST_F(Renderer, LightenAndDarkenStayWithinTheChannelRange)
{
    struct Case {
        const char* name;
        bool additive;
        int background;
        int expected;
    };
    const Case cases[] = {
        {"lighten on white stays white", true, 255, 255},
        {"darken on black stays black", false, 0, 0},
        {"lighten on grey clamps at 255", true, 128, 255},
        {"darken on grey clamps at 0", false, 128, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool fill : {false, true}) {
            makeArtwork(30, 30, c.background, c.background, c.background);
            plainBrush(244, 78, 21);
            f_opacityz = 100.0f;
            f_additive = c.additive;
            f_fillz = fill;
            f_PartNum = 100;
            parkAll();
            for (int i = 0; i < 100; ++i) rest(i, 10.5f, 10.5f);
            app->paintStroke();
            EXPECT_EQ(rgb(10, 10), (Px{c.expected, c.expected, c.expected}));
        }
    }
}

TEST_F(Renderer, OverfullSumsSaturateInsteadOfWrapping)
{
    // Opacity 100 at the smallest zoom deposits 330.75/0.05 = 6615 times the
    // colour a point: a resting cluster of 100 particles passes the int range
    // within one frame in both modes, and must light the pixel fully.
    for (bool fill : {false, true}) {
        SCOPED_TRACE(fill ? "fill" : "line");
        makeArtwork(30, 30, 0, 0, 0);
        plainBrush(244, 78, 21);
        f_opacityz = 100.0f;
        f_scalez = 0.05f;
        f_fillz = fill;
        f_PartNum = 100;
        parkAll();
        for (int i = 0; i < 100; ++i) rest(i, 10.5f, 10.5f);
        app->paintStroke();
        EXPECT_EQ(rgb(10, 10), (Px{255, 255, 255}));
        EXPECT_TRUE(accumulatorsClear());
    }
}

TEST_F(Renderer, AlphaFollowsTheColourDistanceFromTheReference)
{
    struct Case {
        const char* name;
        bool additive;
        int startAlpha;
        bool lockedPicture;
        Px expected;  // r, g, b, a
    };
    // Lighten gives (14, 7, 1) from black: distance 22 from black, 0.33*22 = 7.26.
    // Against the locked picture's (5, 5, 5, 100): 0.33*(9 + 2 + 4) + 100 = 104.95.
    const Case cases[] = {
        {"darken leaves the background colour: alpha drops to 0", false, 200, false, {0, 0, 0, 0}},
        {"lighten: alpha from the distance, even when lower", true, 255, false, {14, 7, 1, 7}},
        {"lighten: alpha raised from 0", true, 0, false, {14, 7, 1, 7}},
        {"locked picture: its pixel and alpha are the reference", true, 255, true, {14, 7, 1, 104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeArtwork(40, 40, 0, 0, 0, true, c.startAlpha);
        if (c.lockedPicture) {
            app->loadedImage.allocate(40, 40, OF_IMAGE_COLOR_ALPHA);
            app->loadedPixels = app->loadedImage.getPixels();
            unsigned char* q = app->loadedPixels + (20 * 40 + 10) * 4;
            q[0] = q[1] = q[2] = 5;
            q[3] = 100;
            app->pictureLoaded = true;
            f_fixedLoadPic = true;
        }
        plainBrush(100, 50, 10);
        f_additive = c.additive;
        f_fillz = false;
        f_PartNum = 2;
        parkAll();
        rest(1, 10.0f, 20.0f);
        app->paintStroke();
        EXPECT_EQ(rgba(10, 20), c.expected);
        EXPECT_EQ(rgba(11, 20)[3], c.startAlpha);
    }
}

TEST_F(Renderer, PreviewFollowsThePaintedPixels)
{
    // 7 by 5: the preview is 3 by 2 and column 6 has no preview pixel.
    makeArtwork(7, 5, 0, 0, 0);
    f_preview = PREVIEW_HALFRES;
    plainBrush(100, 50, 10);
    f_fillz = false;
    f_PartNum = 2;
    parkAll();
    rest(1, 6.0f, 2.0f);
    app->paintStroke();
    EXPECT_EQ(rgb(6, 2), (Px{14, 7, 1}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(previewRgb(x, y), (Px{0, 0, 0}));

    // Pixel (3, 1) lies in preview pixel (1, 0): (14 >> 2, 7 >> 2, 1 >> 2).
    rest(1, 3.0f, 1.0f);
    app->paintStroke();
    EXPECT_EQ(previewRgb(1, 0), (Px{3, 1, 0}));
    EXPECT_EQ(previewRgb(0, 0), (Px{0, 0, 0}));
}

TEST_F(Renderer, GradientByParticleSpreadsThePaletteOverTheChain)
{
    makeArtwork(50, 10, 0, 0, 0);
    plainBrush(0, 0, 0);
    f_perpixelz = COLOR_MODE_GRADIENT;
    f_perpixelzTime = 0.0f;
    f_fillz = false;
    f_PartNum = 5;
    parkAll();
    for (int i = 1; i < 5; ++i) rest(i, float(10 * i), 5.0f);
    // Particle i takes entry (i - 1)*3200/5: 0, 640, 1280, 1920.
    const int entries[] = {0, 640, 1280, 1920};
    const int reds[] = {100, 200, 50, 150};
    for (int k = 0; k < 4; ++k) paletteR[entries[k]] = reds[k];
    app->paintStroke();
    // trunc(3*red)*101*2 >> 12.
    EXPECT_EQ(rgb(10, 5)[0], 14);
    EXPECT_EQ(rgb(20, 5)[0], 29);
    EXPECT_EQ(rgb(30, 5)[0], 7);
    EXPECT_EQ(rgb(40, 5)[0], 22);
    for (int k = 0; k < 4; ++k) paletteR[entries[k]] = 0;
}

TEST_F(Renderer, GradientByTimeWrapsItsPosition)
{
    // Timing 1.5625 moves 1/128 entry per counter unit in line mode. A
    // resting particle paints two splats, at counter S and S + 500.
    struct Case {
        float start;
        int first, second;
    };
    const Case cases[] = {
        {409728.0f, 1, 4},    // 3201 wraps to 1; 3204.9 to 4
        {-128.0f, 3199, 2},   // -1 wraps to 3199; 2.9 to 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        makeArtwork(30, 10, 0, 0, 0);
        plainBrush(0, 0, 0);
        f_perpixelz = COLOR_MODE_GRADIENT;
        f_perpixelzTime = 1.5625f;
        f_fillz = false;
        f_PartNum = 2;
        parkAll();
        rest(1, 10.0f, 5.0f);
        paletteR[c.first] = 100;
        paletteR[c.second] = 200;
        app->strokeCounter = c.start;
        app->paintStroke();
        // (trunc(300)*101 + trunc(600)*101) >> 12 = 90900 >> 12.
        EXPECT_EQ(rgb(10, 5)[0], 22);
        EXPECT_EQ(app->strokeCounter, c.start + 1000.0f);
        paletteR[c.first] = paletteR[c.second] = 0;
    }
}

TEST_F(Renderer, AFrameUploadsOnlyWhatItPainted)
{
    makeArtwork(40, 40, 0, 0, 0);
    plainBrush(100, 50, 10);
    f_fillz = false;
    f_PartNum = 2;
    parkAll();
    rest(1, 10.0f, 20.0f);
    const long whole = ofImage::uploadCount(), regions = ofImage::regionUploadCount();
    app->paintStroke();
    EXPECT_EQ(ofImage::uploadCount(), whole);
    EXPECT_EQ(ofImage::regionUploadCount(), regions + 1);
    // Nothing painted, nothing uploaded.
    rest(1, -50.0f, -50.0f);
    app->paintStroke();
    EXPECT_EQ(ofImage::regionUploadCount(), regions + 1);
}

TEST_F(Renderer, PaintingStopsAtTheListLimit)
{
    // 300 particles 20 pixels apart, each moving 400 pixels down in one
    // frame at Detail 4: about 2.4 million pixels would be painted.
    makeArtwork(6000, 420, 0, 0, 0);
    plainBrush(200, 100, 50);
    f_opacityz = 100.0f;  // two points a pixel must show after the shift by 16
    f_fillz = true;
    f_spline = false;
    f_paintDetail = 4;
    f_PartNum = 300;
    for (int i = 0; i < 300; ++i) {
        rest(i, 10.5f + 20.0f * i, 5.5f);
        app->particleX[i] = app->particleNewX[i] = 10.5f + 20.0f * i;
        app->particleY[i] = app->particleNewY[i] = 405.5f;
    }
    app->paintStroke();
    EXPECT_GE(app->touchedCount, 1000000);
    EXPECT_LE(app->touchedCount, 1000100);
    EXPECT_TRUE(accumulatorsClear());
    EXPECT_NE(rgb(40, 200), (Px{0, 0, 0}));
    EXPECT_EQ(rgb(5900, 200), (Px{0, 0, 0}));
}
