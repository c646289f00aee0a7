// Strokes through the frame's render step with the artwork's real buffers:
// press, painting frames, release, fade-out, and the undo step the finished
// stroke leaves behind.
#include "paint_support.h"
#include "undo_artwork_support.h"

namespace {

class StrokeFrames : public EngineBuffersTest {
protected:
    static constexpr int W = 40, H = 30;

    void SetUp() override {
        EngineBuffersTest::SetUp();
        setFreeMemory(freeMemoryForRing(6, W, H, 3));
        writePrefs(10);
        ASSERT_TRUE(makeArtwork(W, H));
        // One resting particle on pixel (10, 10), line mode; the basic colour
        // (100, 50, 10) at colourScale 3.
        for (int i = 0; i < 300; ++i) place(i, -5000.0f, -5000.0f);
        place(1, 10.0f, 10.0f);
        f_fillz = false;
        f_PartNum = 2;
        f_opacityz = 5.0f;
        f_scalez = 1.0f;
        f_perpixelz = COLOR_MODE_BASIC;
        paletteBasicR = 100;
        paletteBasicG = 50;
        paletteBasicB = 10;
        f_fadez = 10.0f;
        f_showCursor = true;
        f_painterz = true;
        f_eraserz = false;
    }
    void place(int i, float x, float y) {
        app->particlePrev2X[i] = app->particlePrevX[i] = app->particleX[i] = app->particleNewX[i] = x;
        app->particlePrev2Y[i] = app->particlePrevY[i] = app->particleY[i] = app->particleNewY[i] = y;
    }
};

}  // namespace

TEST_F(StrokeFrames, TheFadeOutEndsTheStrokeAndItsFrameStoresOneUndoStep)
{
    app->mousePressed(10, 10, 0);
    for (int frame = 0; frame < 8; ++frame) app->render();
    EXPECT_NE(pixel(10, 10), (std::vector<int>{0, 0, 0}));
    const std::vector<int> painted = pixel(10, 10);
    app->mouseReleased(10, 10, 0);
    EXPECT_EQ(workState(), WORK_PAINTING);  // the fade-out goes on painting

    int frames = 0;
    while (app->paintState != 0 && frames < 10) {
        EXPECT_EQ(app->undoCurrent, 0) << "no step before the stroke has ended";
        app->render();
        ++frames;
    }
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 6);
    EXPECT_EQ(workState(), WORK_IDLE);
    EXPECT_EQ(app->undoCurrent, 1);
    EXPECT_FALSE(app->strokeEnded);
    const std::vector<int> finished = pixel(10, 10);
    for (int c = 0; c < 3; ++c) EXPECT_GE(finished[c], painted[c]);

    // The step holds the finished stroke: undo shows black, redo the stroke.
    requestWork(WORK_UNDO);
    app->render();
    EXPECT_EQ(pixel(10, 10), (std::vector<int>{0, 0, 0}));
    requestWork(WORK_REDO);
    app->render();
    EXPECT_EQ(pixel(10, 10), finished);
}

TEST_F(StrokeFrames, APressDuringTheFadeOutGoesOnAsOneStroke)
{
    app->mousePressed(10, 10, 0);
    for (int frame = 0; frame < 6; ++frame) app->render();
    app->mouseReleased(10, 10, 0);
    app->render();
    app->render();
    const float level = app->fadeLevelFrame;
    ASSERT_GT(level, 0.0f);
    ASSERT_LT(level, 1.0f);

    // Pressed again while the fade-out runs: painting resumes from there.
    app->mousePressed(10, 10, 0);
    app->render();
    EXPECT_GT(app->fadeLevelFrame, level);
    EXPECT_EQ(app->undoCurrent, 0);
    app->mouseReleased(10, 10, 0);
    for (int frame = 0; frame < 10 && app->paintState != 0; ++frame) app->render();
    EXPECT_EQ(app->paintState, 0);
    EXPECT_EQ(app->undoCurrent, 1) << "one undo step for both";
}

TEST_F(StrokeFrames, AnEraserStrokeEndsAtTheReleaseWithOneUndoStep)
{
    fillArtwork({255, 255, 255});
    app->writeUndoStep();  // the white picture is the newest step
    ASSERT_EQ(app->undoCurrent, 1);
    f_painterz = false;
    f_eraserz = true;
    f_eraserzSize = 5.0f;
    f_eraserzOpacity = 1.0f;
    app->panX = app->panY = 0.0f;
    app->cursorX = app->prevCursorX = 20.0f;
    app->cursorY = app->prevCursorY = 15.0f;
    app->render();  // button up: the path will start at the cursor
    app->mousePressed(20, 15, 0);
    app->render();
    EXPECT_EQ(pixel(20, 15), (std::vector<int>{2, 2, 2}));
    app->mouseReleased(20, 15, 0);
    EXPECT_EQ(workState(), WORK_IDLE);
    app->render();
    EXPECT_EQ(app->undoCurrent, 2);
    requestWork(WORK_UNDO);
    app->render();
    EXPECT_EQ(pixel(20, 15), (std::vector<int>{255, 255, 255}));
}

// A quick click (a touchpad tap, or a click while frames are long) can bring
// the press and the release between the same two frames. The stroke still
// gets its first frame and then ends as any released stroke does, so that
// the canvas keys and the panel's requests are taken again at once.
TEST_F(StrokeFrames, AClickBetweenTwoFramesPaintsOneFrameAndEndsItsStroke)
{
    struct Case {
        const char* what;
        float fade;
        bool eraser;
        bool paintsItsFrame;  // the first frame leaves a mark at (10, 10)
    } cases[] = {
        // The fade starts from nothing and falls at once: nothing to see.
        {"brush with fade", 10.0f, false, false},
        {"brush without fade", 0.0f, false, true},
        {"eraser", 10.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(makeArtwork(W, H));
        for (int i = 0; i < 300; ++i) place(i, -5000.0f, -5000.0f);
        place(1, 10.0f, 10.0f);
        paletteBasicR = 100;  // the new artwork's palette build set its own
        paletteBasicG = 50;
        paletteBasicB = 10;
        f_fadez = c.fade;
        f_painterz = !c.eraser;
        f_eraserz = c.eraser;
        if (c.eraser) {
            fillArtwork({255, 255, 255});
            f_eraserzSize = 5.0f;
            f_eraserzOpacity = 1.0f;
            app->panX = app->panY = 0.0f;
            app->cursorX = app->prevCursorX = 10.0f;
            app->cursorY = app->prevCursorY = 10.0f;
            app->render();  // button up: the eraser's path starts at the cursor
        }
        const std::vector<int> before = pixel(10, 10);
        const int stepsBefore = app->undoCurrent;

        app->mousePressed(10, 10, 0);
        app->mouseReleased(10, 10, 0);
        app->render();
        EXPECT_EQ(app->paintState, 0) << "the stroke goes on after its release";
        EXPECT_EQ(workState(), WORK_IDLE) << "canvas keys and requests would wait";
        EXPECT_EQ(app->undoCurrent, stepsBefore + 1) << "the click's stroke is one undo step";
        EXPECT_EQ(pixel(10, 10) != before, c.paintsItsFrame);

        // The next frames, the button up, paint nothing more.
        const std::vector<int> afterClick = pixel(10, 10);
        for (int frame = 0; frame < 3; ++frame) app->render();
        EXPECT_EQ(pixel(10, 10), afterClick);
        EXPECT_EQ(workState(), WORK_IDLE);

        // The click's release does not end the next stroke.
        app->mousePressed(10, 10, 0);
        for (int frame = 0; frame < 3; ++frame) app->render();
        EXPECT_EQ(app->paintState, 2);
        EXPECT_EQ(workState(), WORK_PAINTING);
        app->mouseReleased(10, 10, 0);
        for (int frame = 0; frame < 10 && app->paintState != 0; ++frame) app->render();
        EXPECT_EQ(workState(), WORK_IDLE);
    }
}
