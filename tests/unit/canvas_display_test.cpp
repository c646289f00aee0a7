// The zoom change, the half-size preview and the cursors' colours and shape.
#include "CanvasTestSupport.h"

#include <cmath>
#include <cstring>

namespace {

class CanvasDisplayTest : public CanvasTest {
protected:
    // Applies zoom level `level` coming from the current factor.
    void zoomTo(int level) {
        f_scalezRangePos = level;
        app->centerTexture();
    }
    // The artwork point under the window centre, in artwork pixels.
    float centreX() const { return float(window.width / 2) / f_scalez - app->panX; }
    float centreY() const { return float(window.height / 2) / f_scalez - app->panY; }
};

TEST_F(CanvasDisplayTest, ZoomLevels) {
    const float expected[10] = {2.0f, 1.5f, 1.0f, 0.7f, 0.5f, 0.35f, 0.25f, 0.15f, 0.1f, 0.05f};
    for (int level = 0; level < 10; ++level) {
        zoomTo(level);
        EXPECT_FLOAT_EQ(f_scalez, expected[level]);
        EXPECT_EQ(f_autoPreview, expected[level] < 0.6f ? 1 : 0) << "level " << level;
    }
    // A level outside the table takes the nearest one.
    zoomTo(12);
    EXPECT_FLOAT_EQ(f_scalez, 0.05f);
    zoomTo(-1);
    EXPECT_FLOAT_EQ(f_scalez, 2.0f);
}

TEST_F(CanvasDisplayTest, CrossingSixtyPercentSwitchesPictureAndUploadsItOnce) {
    // A recognisable artwork: the preview must be rebuilt from it on the way down.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) setPixel(x, y, x % 256, y % 256, 200);

    struct Step {
        int level;
        long wholeUploads;   // whole-texture uploads this step
        bool previewRebuilt;
    };
    struct Case {
        const char* what;
        int preview, presetPreview;
        std::vector<Step> steps;
    } cases[] = {
        {"full resolution", PREVIEW_FULLRES, 0,
         {{3, 0, false}, {4, 1, true}, {5, 0, false}, {4, 0, false}, {3, 1, false}, {2, 0, false},
          {6, 1, true}, {0, 1, false}}},
        {"half resolution chosen", PREVIEW_HALFRES, 0, {{3, 0, false}, {4, 0, false}, {3, 0, false}}},
        {"forced half resolution", PREVIEW_HALFRES, 1, {{3, 0, false}, {4, 0, false}, {3, 0, false}}},
    };
    for (const Case& c : cases) {
        f_scalez = 1.0f;
        f_preview = c.preview;
        f_presetPreview = c.presetPreview;
        for (const Step& st : c.steps) {
            SCOPED_TRACE(testing::Message() << c.what << ", to level " << st.level);
            std::memset(app->previewImage.getPixels(), 0, 400 * 300 * 3);
            const long before = ofImage::uploadCount();
            zoomTo(st.level);
            EXPECT_EQ(ofImage::uploadCount() - before, st.wholeUploads);
            // Preview pixel (10, 20) averages artwork pixels (20..21, 40..41).
            const unsigned char* p = app->previewImage.getPixels() + (20 * 400 + 10) * 3;
            if (st.previewRebuilt) {
                EXPECT_EQ(p[0], (20 + 21 + 20 + 21) / 4);
                EXPECT_EQ(p[1], (40 + 40 + 41 + 41) / 4);
                EXPECT_EQ(p[2], 200);
            } else {
                EXPECT_EQ(p[0] + p[1] + p[2], 0);
            }
        }
    }
}

TEST_F(CanvasDisplayTest, ZoomingKeepsTheCentrePointOrCentresASmallArtwork) {
    // 800 x 600 in a 960 x 682 canvas.
    f_scalez = 1.0f;
    app->panX = 80;
    app->panY = 41;
    float cx = centreX(), cy = centreY();
    ASSERT_FLOAT_EQ(cx, 400);

    // 70 % and back to 100 %: the artwork does not fit in 40 % of the canvas,
    // so the point under the centre stays.
    for (int level : {3, 2, 1}) {
        zoomTo(level);
        EXPECT_NEAR(centreX(), cx, 1e-3) << "level " << level;
        EXPECT_NEAR(centreY(), cy, 1e-3) << "level " << level;
    }

    // An off-centre view keeps its own centre point.
    zoomTo(2);
    app->panX = -100;
    app->panY = -20;
    cx = centreX();
    cy = centreY();
    zoomTo(3);
    EXPECT_NEAR(centreX(), cx, 1e-3);
    EXPECT_NEAR(centreY(), cy, 1e-3);

    // 35 %: 280 x 210 on screen fits in 384 x 272.8, so it is centred.
    zoomTo(5);
    EXPECT_NEAR(app->panX, (480 - 140) / 0.35f, 1e-2);
    EXPECT_NEAR(app->panY, (341 - 105) / 0.35f, 1e-2);
    EXPECT_NEAR(f_scalez * app->panX + 0.35f * 800 / 2, 480, 1e-3);

    // 50 %: 400 x 300 does not fit in 40 %: the centre point stays.
    cx = centreX();
    cy = centreY();
    zoomTo(4);
    EXPECT_NEAR(centreX(), cx, 1e-3);
    EXPECT_NEAR(centreY(), cy, 1e-3);
}

TEST_F(CanvasDisplayTest, At200PercentTheArtworkKeepsAQuarterOfTheCanvasOnEachSide) {
    struct Case {
        float panX, panY;      // at 100 %
        float leftX, topY;     // expected window position of the artwork's left and top edges at 200 %
    } cases[] = {
        // Right edge at 25 % of the canvas: at 200 % it would end left of it.
        {240 - 800, 170.5f - 600, 240 - 1600, 170.5f - 1200},
        // Left edge at 75 %: at 200 % it would start right of it.
        {720, 511.5f, 720, 511.5f},
        // Centred: no limit reached.
        {80, 41, 480 - 2 * 400, 341 - 2 * 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pan " << c.panX << "," << c.panY);
        f_scalez = 1.0f;
        app->panX = c.panX;
        app->panY = c.panY;
        zoomTo(0);
        EXPECT_NEAR(2 * app->panX, c.leftX, 1e-2);
        EXPECT_NEAR(2 * app->panY, c.topY, 1e-2);
    }
}

TEST_F(CanvasDisplayTest, DrawAppliesAPendingZoomChangeOnce) {
    f_scalez = 1.0f;
    f_scalezRangePos = 5;
    raiseFlag(f_centerTexture);
    app->draw();
    EXPECT_FLOAT_EQ(f_scalez, 0.35f);
    EXPECT_FALSE(f_centerTexture);
    const float x = app->panX;

    app->panX = x + 7;  // moved by the pan key meanwhile
    app->draw();
    EXPECT_FLOAT_EQ(app->panX, x + 7) << "no zoom change pending, the view stays";
}

TEST_F(CanvasDisplayTest, AZoomCommandArrivingWhileTheLastIsAppliedIsKeptForTheNextFrame) {
    // The panel's Zoom Out lands while the engine is applying the previous
    // zoom change (here: while it retitles the canvas).
    struct ZoomDuringRetitle : FakeCanvasWindow {
        bool armed = true;
        void setWindowTitle(const char*) override {
            if (!armed) return;
            armed = false;
            f_scalezRangePos = 4;
            raiseFlag(f_centerTexture);
        }
    } busyWindow;
    ofSetupOpenGL(&busyWindow, busyWindow.width, busyWindow.height, OF_WINDOW);

    f_scalez = 1.0f;
    f_scalezRangePos = 3;
    raiseFlag(f_centerTexture);
    app->draw();
    EXPECT_FLOAT_EQ(f_scalez, 0.7f);
    EXPECT_TRUE(f_centerTexture) << "the second zoom command is still pending";
    app->draw();
    EXPECT_FLOAT_EQ(f_scalez, 0.5f);
    EXPECT_FALSE(f_centerTexture);
    ofSetupOpenGL(&window, window.width, window.height, OF_WINDOW);
}

TEST_F(CanvasDisplayTest, ThePreviewAveragesTwoByTwoBlocksIgnoringAlpha) {
    struct Case {
        int w, h;
        ofImageType type;
    } cases[] = {{4, 2, OF_IMAGE_COLOR}, {4, 2, OF_IMAGE_COLOR_ALPHA}, {5, 3, OF_IMAGE_COLOR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.type == OF_IMAGE_COLOR_ALPHA ? " RGBA" : " RGB"));
        setArtwork(c.w, c.h, c.type);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) setPixel(x, y, 10 * x + y, 255 - x, (x + y) % 2 ? 3 : 0, x * 60);
        app->showColorRecalc();
        ASSERT_EQ(app->previewImage.getWidth(), c.w / 2);
        for (int j = 0; j < c.w / 2; ++j) {
            const unsigned char* p = app->previewImage.getPixels() + j * 3;
            // Block (2j..2j+1, 0..1), each sum shifted right by two.
            const int x0 = 2 * j, x1 = 2 * j + 1;
            EXPECT_EQ(p[0], (10 * x0 + 10 * x1 + 10 * x0 + 1 + 10 * x1 + 1) >> 2);
            EXPECT_EQ(p[1], (2 * (255 - x0) + 2 * (255 - x1)) >> 2);
            EXPECT_EQ(p[2], (3 + 3) >> 2);
        }
    }
}

TEST_F(CanvasDisplayTest, CursorsAreBlackOverLightPixelsAndWhiteElsewhere) {
    setPixel(10, 10, 200, 200, 101);  // 501: light
    setPixel(11, 10, 200, 200, 100);  // 500: dark
    setPixel(12, 10, 255, 255, 255);
    setPixel(799, 599, 255, 255, 255);
    struct Case {
        float x, y;
        int grey;
    } cases[] = {
        {10.0f, 10.0f, 0},   {10.9f, 10.5f, 0},  {11.0f, 10.0f, 255}, {12.3f, 10.7f, 0},
        {0.0f, 10.0f, 255},  {12.0f, 0.0f, 255}, {-3.0f, 10.0f, 255}, {800.0f, 10.0f, 255},
        {799.5f, 599.5f, 0}, {799.0f, 600.0f, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(app->cursorGrey(c.x, c.y), c.grey) << c.x << "," << c.y;

    // A transparent artwork: the colour bytes decide, whatever the alpha.
    setArtwork(100, 100, OF_IMAGE_COLOR_ALPHA);
    setPixel(5, 5, 255, 255, 255, 0);
    setPixel(6, 5, 0, 0, 0, 255);
    EXPECT_EQ(app->cursorGrey(5, 5), 0);
    EXPECT_EQ(app->cursorGrey(6, 5), 255);
}

TEST_F(CanvasDisplayTest, TheBorderIsDarkAroundALightBackgroundAndLightAroundADarkOne) {
    // Light from a channel sum of 380 on, the same line that starts a new
    // artwork in Darken.
    struct Case {
        int r, g, b, grey;
    } cases[] = {
        {0, 0, 0, 185},      {126, 126, 127, 185}, {255, 124, 0, 185},
        {127, 127, 126, 70}, {0, 125, 255, 70},    {255, 255, 255, 70},
    };
    for (const Case& c : cases) EXPECT_EQ(corvelApp::borderGrey(c.r, c.g, c.b), c.grey) << c.r + c.g + c.b;
}

TEST_F(CanvasDisplayTest, TheEraserCursorIsACircleOfFourFifthsTheEraserRadius) {
    std::vector<float> xs, ys;
    corvelApp::eraserOutline(100, 50, 35, xs, ys);
    ASSERT_GT(xs.size(), 100u);
    EXPECT_FLOAT_EQ(xs.front(), 128);
    EXPECT_FLOAT_EQ(ys.front(), 50);
    double turn = 0, prev = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(std::hypot(xs[i] - 100, ys[i] - 50), 28, 1e-3) << "point " << i;
        double a = std::atan2(ys[i] - 50, xs[i] - 100);
        if (i > 0) {
            double d = a - prev;
            if (d < -M_PI) d += 2 * M_PI;
            EXPECT_GE(d, 0) << "the chain runs one way round";
            EXPECT_LT(d * 28, 1.0) << "segments shorter than a pixel";
            turn += d;
        }
        prev = a;
    }
    EXPECT_GE(turn, 2 * M_PI) << "the circle is closed";
    EXPECT_LT(turn, 2 * M_PI + 0.1);
}

}  // namespace
