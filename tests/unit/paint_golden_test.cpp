// Golden pictures: short seeded strokes per mode, painted headless through
// the frame's physics and render(), compared byte for byte with the PNGs in
// tests/golden. They pin the painted result: a change that moves one pixel
// fails here. After a deliberate change of the painted result, rewrite them
// with CORVEL_WRITE_GOLDEN=1 and look at the new pictures before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "ofw/ofMath.h"
#include "paint_support.h"

namespace {

// A hand-drawn stroke, one mouse position a frame, on a 240 by 180 artwork.
const int kPath[][2] = {{50, 122}, {60, 126}, {70, 128}, {78, 130}, {84, 130}, {89, 131}, {95, 133},
                        {102, 135}, {112, 139}, {125, 142}, {140, 146}, {156, 148}, {170, 149}, {181, 148},
                        {188, 144}, {190, 139}, {190, 133}, {188, 127}, {186, 121}, {186, 117}, {187, 113},
                        {188, 110}, {188, 108}, {185, 105}, {177, 102}, {166, 97},  {151, 91},  {135, 83},
                        {120, 75},  {107, 66},  {97, 59},   {90, 53},   {85, 49},   {80, 46},   {74, 45},
                        {67, 45}};
// Thirty-six positions, one per frame.
constexpr int kPathFrames = sizeof(kPath) / sizeof(kPath[0]);

// Goes from this source file's folder up one level into golden, so the PNGs are found through the
// __FILE__ path compiled in.
std::filesystem::path goldenDir() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "golden"; }

class Golden : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        // f_opacityz and f_perpixelzTime are assigned after setupBrushParameters, so these values
        // are the ones in force whatever that call sets. Each test may override them again.
        f_scalez = 1.0f;
        f_showCursor = true;
        app->setupBrushParameters();
        f_opacityz = 40.0f;
        f_perpixelzTime = 3.0f;
        app->setDefaultColours();
    }

    void frame(float mx, float my) {
        app->prevCursorX = app->cursorX;
        app->prevCursorY = app->cursorY;
        // The mouse position is divided by the zoom. With f_scalez at 1 the artwork coordinates
        // equal the path's.
        app->cursorX = mx / f_scalez;
        app->cursorY = my / f_scalez;
        app->physicsStep();
        app->render();
    }

    // The chain seeded at the path's start and spread with the button up,
    // then the stroke along `frames` positions of the path (offset by dx,
    // dy), released after `release` frames (then the path's end is held).
    void stroke(int frames, int release, float dx = 0, float dy = 0) {
        // The seed is fixed right after paletka so the same random sequence spreads the chain
        // every run. Byte-exact pictures depend on this.
        app->paletka();
        ofSeedRandom(1234u);
        app->cursorX = app->prevCursorX = kPath[0][0] + dx;
        app->cursorY = app->prevCursorY = kPath[0][1] + dy;
        app->setupStrings();
        app->historyShift(app->maxParticles);
        for (int k = 0; k < 10; ++k) frame(kPath[0][0] + dx, kPath[0][1] + dy);
        app->paintState = 1;
        app->eraserResting = false;
        f_workState = WORK_PAINTING;
        for (int k = 0; k < frames; ++k) {
            // Frames past the path's end repeat its last position (index 35).
            const int n = k < kPathFrames ? k : kPathFrames - 1;
            if (k == release) {
                app->strokeReleased = true;
                // With no fade, or with the eraser on, the stroke ends at once and the work is
                // finished here. Otherwise paintState stays as it is and the fade-out ends the
                // stroke on later frames.
                if (f_fadez <= 0 || f_eraserz) {
                    app->paintState = 0;
                    finishWork(WORK_PAINTING);
                }
            }
            frame(kPath[n][0] + dx, kPath[n][1] + dy);
        }
    }

    void expectGolden(const std::string& name, ofImage& image) {
        const std::filesystem::path file = goldenDir() / (name + ".png");
        // When the variable is set, the picture is written and nothing is compared, so the test
        // passes.
        if (std::getenv("CORVEL_WRITE_GOLDEN")) {
            std::filesystem::create_directories(goldenDir());
            ASSERT_TRUE(image.saveImage(file.string()));
            return;
        }
        ofImage expected;
        ASSERT_TRUE(expected.loadImage(file.string())) << "missing " << file;
        ASSERT_EQ(expected.width, image.width);
        ASSERT_EQ(expected.height, image.height);
        ASSERT_EQ(expected.bpp, image.bpp);
        const std::size_t n = std::size_t(image.width) * image.height * (image.bpp / 8);
        // `first` starts at n as a marker meaning that no differing byte has been seen yet.
        std::size_t differ = 0, first = n;
        for (std::size_t i = 0; i < n; ++i)
            if (expected.getPixels()[i] != image.getPixels()[i]) {
                if (first == n) first = i;
                ++differ;
            }
        EXPECT_EQ(differ, 0u) << name << ": first differing byte " << first;
    }
};

}  // namespace

TEST_F(Golden, DefaultBrushWithFadeInAndOut)
{
    makeArtwork(240, 180, 0, 0, 0);
    f_opacityz = 10.0f;
    // The release comes 6 frames before the path's end, leaving 14 frames for the fade-out to
    // finish.
    stroke(kPathFrames + 8, kPathFrames - 6);
    EXPECT_EQ(app->paintState, 0);  // the fade-out has ended the stroke
    expectGolden("fill_default", app->artworkImage);
}

TEST_F(Golden, FillDetail4StraightGradientByTime)
{
    makeArtwork(240, 180, 0, 0, 0);
    f_PartNum = 40;
    f_paintDetail = 4;
    f_spline = false;
    f_fadez = 0.0f;
    f_opacityz = 15.0f;
    f_perpixelz = COLOR_MODE_GRADIENT;
    // A release at frame 100 is never reached within 24 frames, so the stroke is painted without
    // being released. The same holds for the other cases that pass 100.
    stroke(24, 100);
    expectGolden("fill_detail4_straight_gradient_time", app->artworkImage);
}

TEST_F(Golden, LineSmoothGradientByParticleWithHalfResPreview)
{
    makeArtwork(240, 180, 0, 0, 0);
    f_preview = PREVIEW_HALFRES;
    f_fillz = false;
    f_PartNum = 60;
    f_opacityz = 4.0f;
    f_perpixelz = COLOR_MODE_GRADIENT;
    f_perpixelzTime = 0.0f;
    stroke(kPathFrames, 100);
    expectGolden("line_smooth_gradient_particle", app->artworkImage);
    // Half-resolution preview is on, so the preview image is pinned as well as the artwork.
    expectGolden("line_smooth_gradient_particle_preview", app->previewImage);
}

TEST_F(Golden, LineStep3StraightDarkenOnWhite)
{
    f_bcgR = f_bcgG = f_bcgB = 255;
    // The background settings and the artwork are both white. With f_additive off, the stroke
    // darkens.
    makeArtwork(240, 180, 255, 255, 255);
    f_additive = false;
    f_fillz = false;
    f_spline = false;
    f_PartNum = 90;
    f_PartStep = 3;
    f_opacityz = 6.0f;
    stroke(kPathFrames, 100);
    expectGolden("line_step3_straight_darken", app->artworkImage);
}

TEST_F(Golden, TransparentArtworkDetail2)
{
    f_bcgR = 20;
    f_bcgG = 40;
    f_bcgB = 60;
    makeArtwork(240, 180, 20, 40, 60, true, 0);
    f_paintDetail = 2;
    f_fadez = 5.0f;
    f_opacityz = 10.0f;
    stroke(kPathFrames, 100);
    expectGolden("fill_transparent_detail2", app->artworkImage);
}

TEST_F(Golden, EraserAcrossAPaintedStroke)
{
    makeArtwork(240, 180, 0, 0, 0);
    f_fadez = 0.0f;
    f_opacityz = 20.0f;
    // A release equal to the frame count is never reached, so the painted stroke is not released.
    // paintState and strokeReleased are reset by hand before the eraser pass, which runs 8 pixels
    // higher.
    stroke(kPathFrames, kPathFrames);
    f_painterz = false;
    f_eraserz = true;
    f_eraserzSize = 12.0f;
    f_eraserzOpacity = 0.7f;
    app->paintState = 0;
    app->strokeReleased = false;
    stroke(kPathFrames, kPathFrames, 0.0f, -8.0f);
    expectGolden("eraser_over_stroke", app->artworkImage);
}

TEST_F(Golden, FillDetail3AcrossTheTopLeftCorner)
{
    makeArtwork(240, 180, 0, 0, 0);
    f_paintDetail = 3;
    f_fadez = 0.0f;
    f_opacityz = 12.0f;
    f_perpixelz = COLOR_MODE_GRADIENT;
    // The offset moves the path to x from -20 to 120 and y from 62 to -15, so the stroke crosses
    // the left and top edges.
    stroke(kPathFrames, 100, -70.0f, -60.0f);
    expectGolden("fill_detail3_across_corner", app->artworkImage);
}
