// The undo ring: strokes and clears stored as pictures, undo and redo within
// the ring's reach, the requests served by the frame, and the buffers freed
// exactly as they were had.
#include "undo_artwork_support.h"

namespace {

class UndoRingTest : public EngineBuffersTest {
protected:
    static constexpr int W = 4, H = 3;

    // A ring of n steps on a small RGB artwork.
    void makeRing(int n, bool alpha = false) {
        setFreeMemory(freeMemoryForRing(n, W, H, alpha ? 4 : 3));
        writePrefs(10);
        ASSERT_TRUE(makeArtwork(W, H, alpha));
        ASSERT_EQ(f_undoMax, n);
    }
    // A finished stroke that leaves every pixel at `value`: the paint is in
    // the artwork when the frame in which the stroke ended renders.
    void stroke(int value) {
        fillArtwork({value, value, value, 255});
        app->strokeEnded = true;
        app->paintState = 0;
        app->render();
    }
    // Serves one request in a frame's render step; the word must be back
    // at idle afterwards.
    void request(int code) {
        requestWork(code);
        app->render();
        EXPECT_EQ(workState(), WORK_IDLE) << "request " << code;
    }
    int shown() const { return app->artworkImage.getPixels()[0]; }
};

TEST_F(UndoRingTest, RingOfTwoHoldsThePicturesBeforeAndAfterTheLastStroke) {
    makeRing(2);
    stroke(50);
    request(WORK_UNDO);
    EXPECT_EQ(shown(), 0);
    request(WORK_UNDO);  // at the oldest: nothing
    EXPECT_EQ(shown(), 0);
    request(WORK_REDO);
    EXPECT_EQ(shown(), 50);
    request(WORK_REDO);  // at the newest: nothing
    EXPECT_EQ(shown(), 50);
}

TEST_F(UndoRingTest, FullRingAllowsNMinusOneUndosAndDropsTheOldest) {
    const int n = 5;
    makeRing(n);
    for (int k = 1; k <= n - 1; ++k) stroke(10 * k);
    // N-1 undos return to the new artwork's picture, and no further.
    for (int k = n - 2; k >= 0; --k) {
        request(WORK_UNDO);
        EXPECT_EQ(shown(), 10 * k);
    }
    request(WORK_UNDO);
    EXPECT_EQ(shown(), 0);
    // And all the way forward again.
    for (int k = 1; k <= n - 1; ++k) {
        request(WORK_REDO);
        EXPECT_EQ(shown(), 10 * k);
    }
    request(WORK_REDO);
    EXPECT_EQ(shown(), 10 * (n - 1));

    // The N-th stroke: the blank picture is gone, still N-1 undos.
    stroke(10 * n);
    for (int k = n - 1; k >= 1; --k) {
        request(WORK_UNDO);
        EXPECT_EQ(shown(), 10 * k);
    }
    request(WORK_UNDO);
    EXPECT_EQ(shown(), 10) << "the oldest picture left in the ring stays";
}

TEST_F(UndoRingTest, StrokeAfterUndoCutsRedo) {
    makeRing(4);
    stroke(10);
    stroke(20);
    request(WORK_UNDO);
    EXPECT_EQ(shown(), 10);
    stroke(30);
    request(WORK_REDO);
    EXPECT_EQ(shown(), 30) << "nothing to redo after a new stroke";
    request(WORK_UNDO);
    EXPECT_EQ(shown(), 10);
    request(WORK_UNDO);
    EXPECT_EQ(shown(), 0);
}

TEST_F(UndoRingTest, UndoStepIsWrittenOnlyOnceTheButtonIsUp) {
    makeRing(4);
    fillArtwork({40, 40, 40});
    app->strokeEnded = true;
    app->paintState = 2;  // a fade-out still running
    app->render();
    EXPECT_TRUE(app->strokeEnded);
    app->paintState = 0;
    app->render();
    EXPECT_FALSE(app->strokeEnded);
    request(WORK_UNDO);
    EXPECT_EQ(shown(), 0);
    request(WORK_REDO);
    EXPECT_EQ(shown(), 40);
}

TEST_F(UndoRingTest, ClearsAreUndoneLikeStrokes) {
    struct Case {
        const char* what;
        int code;
        int undosBackToStroke;  // undos from the state after two clears
    } cases[] = {
        {"two clears in a row write one step", WORK_CLEAR, 1},
        {"a forced clear always writes one", WORK_CLEAR_FORCED, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->clearMemoryLoad();
        f_bcgR = 7;
        f_bcgG = 8;
        f_bcgB = 9;
        makeRing(6);
        stroke(60);
        request(c.code);
        EXPECT_EQ(pixel(1, 1), (std::vector<int>{7, 8, 9}));
        request(c.code);
        for (int k = 0; k < c.undosBackToStroke; ++k) request(WORK_UNDO);
        EXPECT_EQ(shown(), 60);
        request(WORK_UNDO);
        EXPECT_EQ(pixel(1, 1), (std::vector<int>{7, 8, 9})) << "the new artwork's picture";
    }
}

TEST_F(UndoRingTest, ClearAfterUndoIsAcceptedAgain) {
    makeRing(4);
    stroke(30);
    request(WORK_CLEAR);
    request(WORK_UNDO);
    EXPECT_EQ(shown(), 30);
    request(WORK_CLEAR);  // the undo ended the cleared state
    EXPECT_EQ(shown(), 0);
}

TEST_F(UndoRingTest, ClearOfATransparentArtworkLeavesItFullyTransparent) {
    f_bcgR = 255;
    f_bcgG = 255;
    f_bcgB = 255;
    makeRing(3, true);
    stroke(90);
    EXPECT_EQ(pixel(2, 1), (std::vector<int>{90, 90, 90, 255}));
    request(WORK_CLEAR);
    EXPECT_EQ(pixel(2, 1), (std::vector<int>{255, 255, 255, 0}));
}

TEST_F(UndoRingTest, ClearWithTheLockedPictureRestoresIt) {
    makeRing(3, true);
    app->loadedImage.allocate(W, H, OF_IMAGE_COLOR_ALPHA);
    for (int i = 0; i < W * H * 4; ++i) app->loadedImage.getPixels()[i] = static_cast<unsigned char>(i);
    f_fixedLoadPic = true;
    stroke(200);
    request(WORK_CLEAR);
    const int i = (1 * W + 2) * 4;  // pixel (2, 1)
    EXPECT_EQ(pixel(2, 1), (std::vector<int>{i, i + 1, i + 2, i + 3}));
}

TEST_F(UndoRingTest, RequestsAreServedInTheirOrderAndOthersLeftAlone) {
    makeRing(4);
    stroke(10);
    // Codes that render does not serve stay in the word.
    for (int code : {WORK_SAVE, WORK_PAINTING, WORK_NEW}) {
        requestWork(code);
        app->render();
        EXPECT_EQ(workState(), code);
    }
    request(WORK_UNDO);
    EXPECT_EQ(shown(), 0);
}

TEST_F(UndoRingTest, UndoUploadsTheArtworkOnlyWhenItMoves) {
    makeRing(3);
    stroke(10);
    const long before = ofImage::uploadCount();
    request(WORK_UNDO);
    EXPECT_EQ(ofImage::uploadCount(), before + 1);
    request(WORK_UNDO);  // at the oldest
    EXPECT_EQ(ofImage::uploadCount(), before + 1);
}

TEST_F(UndoRingTest, NewArtworkBuffersStartFromTheShownPicture) {
    f_bcgR = 200;
    f_bcgG = 200;
    f_bcgB = 200;
    f_changedPicture = true;
    f_showCursor = false;
    makeRing(3);
    EXPECT_EQ(app->undoCurrent, 0);
    EXPECT_EQ(app->undoNext, 1);
    EXPECT_EQ(app->undoOldest, 2);
    EXPECT_EQ(app->undoAvailable, 0);
    EXPECT_EQ(app->allocError, -1);
    EXPECT_FALSE(f_changedPicture);
    EXPECT_TRUE(f_showCursor);
    EXPECT_TRUE(f_centerTexture);
    EXPECT_FALSE(f_additive) << "a light background starts in Darken";
    for (int* a : {app->accumR, app->accumG, app->accumB})
        for (int i = 0; i < W * H; ++i) ASSERT_EQ(a[i], 0);
    stroke(10);
    request(WORK_UNDO);
    EXPECT_EQ(shown(), 200);
}

TEST_F(UndoRingTest, BackgroundBrightnessChoosesLightenOrDarken) {
    // A background whose channels sum to 379 or less starts in Lighten, one
    // of 380 or more in Darken, whatever mode was on before; the painted
    // colour is the form of the chosen mode.
    struct Case {
        int r, g, b;
        bool lighten;
    } cases[] = {
        {126, 126, 127, true}, {127, 127, 126, false}, {255, 124, 0, true}, {0, 125, 255, false},
    };
    paletteBasicRadd = 200;
    paletteBasicGadd = 40;
    paletteBasicBadd = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r + c.g + c.b);
        app->clearMemoryLoad();
        f_bcgR = c.r;
        f_bcgG = c.g;
        f_bcgB = c.b;
        f_additive = !c.lighten;
        makeRing(2);
        EXPECT_EQ(f_additive, c.lighten);
        EXPECT_EQ(paletteBasicR, c.lighten ? paletteBasicRadd : paletteBasicRsub);
        EXPECT_EQ(paletteBasicB, c.lighten ? paletteBasicBadd : paletteBasicBsub);
    }
}

TEST_F(UndoRingTest, FailedAllocationIsRecordedAndFreedExactly) {
    const int n = 4;
    // Allocations in order: red, green, blue accumulation buffer, the step
    // table, then steps 0..n-1.
    struct Case {
        int failingCall;
        int allocError;
    } cases[] = {{1, 1003}, {2, 1002}, {3, 1001}, {4, 0}, {5, 0}, {6, 1}, {4 + n, n - 1}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingCall);
        app->clearMemoryLoad();
        app->calls = 0;
        app->failAt = c.failingCall;
        setFreeMemory(freeMemoryForRing(n, W, H, 3));
        writePrefs(10);
        EXPECT_EQ(makeArtwork(W, H), c.failingCall == 0);
        EXPECT_EQ(app->allocError, c.allocError);
        EXPECT_TRUE(c.failingCall == 1 || !app->live.empty()) << "something was had before the failure";
        app->clearMemoryLoad();
        EXPECT_TRUE(app->live.empty()) << "everything had is given back";
        EXPECT_EQ(app->badFrees, 0) << "nothing is given back that was not had";
        app->clearMemoryLoad();  // a second time frees nothing twice
        EXPECT_EQ(app->badFrees, 0);
    }
}

TEST_F(UndoRingTest, ShutDownFreesEverything) {
    makeRing(3);
    stroke(10);
    app->clearMemory();
    EXPECT_TRUE(app->live.empty());
    EXPECT_EQ(app->badFrees, 0);
    EXPECT_FALSE(app->artworkImage.isAllocated());
    EXPECT_EQ(app->artworkPixels, nullptr);
}

}  // namespace
