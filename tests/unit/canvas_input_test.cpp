// The canvas keys, the stroke's start and end, panning, the canvas resized,
// maximised and minimised, the window in front and the snap beside the panel.
#include "CanvasTestSupport.h"

#include <functional>

namespace {

class CanvasInputTest : public CanvasTest {
protected:
    void TearDown() override {
        corvelApp::KeyGlutGetModifiers = 1;
        CanvasTest::TearDown();
    }
    void press(int key, int modifiers) {
        corvelApp::KeyGlutGetModifiers = modifiers;
        app->keyPressed(key);
    }
};

constexpr int SHIFT = 1, CTRL = 2, ALT = 4;

// ---- the key table ---------------------------------------------------------

struct KeyCase {
    const char* what;
    int key;
    int mods;
    Calls forwarded;                    // requests to the panel, in order
    std::function<void()> before;       // start state beyond the defaults
    std::function<void(corvelApp&)> check;  // effects on the engine state
};

void nothingElse(corvelApp& a) {
    EXPECT_EQ(workState(), WORK_IDLE);
    EXPECT_FALSE(f_changedPicture);
    EXPECT_TRUE(f_showCursor);
    EXPECT_FALSE(a.spaceDown);
    EXPECT_FALSE(f_setupBrushParameters);
    EXPECT_FALSE(f_changePreview);
}

TEST_F(CanvasInputTest, EveryCanvasKeyHasItsEffect) {
    auto cursorHidden = [](corvelApp&) {
        EXPECT_FALSE(f_showCursor);
        EXPECT_EQ(workState(), WORK_IDLE);
    };
    auto request = [](int code) {
        return [code](corvelApp&) {
            EXPECT_EQ(workState(), code);
            EXPECT_TRUE(f_changedPicture);
        };
    };
    auto brush = [](corvelApp&) {
        EXPECT_TRUE(f_painterz);
        EXPECT_FALSE(f_eraserz);
    };
    auto eraser = [](corvelApp&) {
        EXPECT_FALSE(f_painterz);
        EXPECT_TRUE(f_eraserz);
    };
    auto useEraser = [] {
        f_painterz = false;
        f_eraserz = true;
    };
    auto previewAsked = [](int mode) {
        return [mode](corvelApp&) {
            EXPECT_EQ(f_preview, mode);
            EXPECT_TRUE(f_changePreview);
        };
    };
    auto halfRes = [] { f_preview = PREVIEW_HALFRES; };

    const KeyCase cases[] = {
        {"Ctrl+N", 14, CTRL, {"NewDialog"}, nullptr, cursorHidden},
        {"Ctrl+Shift+Alt+N", 14, CTRL | SHIFT | ALT, {"NewDialog"}, nullptr, cursorHidden},
        {"Ctrl+O", 15, CTRL, {"LoadDialog"}, nullptr, cursorHidden},
        {"Ctrl+S", 19, CTRL, {"Save"}, nullptr, nothingElse},
        {"Ctrl+Shift+S", 19, CTRL | SHIFT, {"SaveAsDialog"}, nullptr, nothingElse},
        {"Ctrl+Alt+S", 19, CTRL | ALT, {}, nullptr, nothingElse},
        {"Ctrl+Shift+Alt+S", 19, CTRL | SHIFT | ALT, {}, nullptr, nothingElse},
        {"Ctrl+Q", 17, CTRL, {}, nullptr, nothingElse},
        {"F1", 257, 0, {"HelpSelected"}, nullptr, nothingElse},
        {"Ctrl+R", 18, CTRL, {}, nullptr, [](corvelApp&) { EXPECT_TRUE(f_setupBrushParameters); }},
        {"Delete", 127, 0, {}, nullptr, request(WORK_CLEAR)},
        {"q", 'q', 0, {"BrushClick"}, useEraser, brush},
        {"Q", 'Q', SHIFT, {"BrushClick"}, useEraser, brush},
        {"e", 'e', 0, {"EraserClick"}, nullptr, eraser},
        {"E", 'E', SHIFT, {"EraserClick"}, nullptr, eraser},
        {"space", ' ', 0, {}, nullptr,
         [this](corvelApp& a) {
             EXPECT_FALSE(f_showCursor);
             EXPECT_TRUE(a.spaceDown);
             EXPECT_EQ(window.cursor, 2) << "the hand while panning";
         }},
        {"+", '+', SHIFT, {"ZoomPlus"}, nullptr, nothingElse},
        {"=", '=', 0, {"ZoomPlus"}, nullptr, nothingElse},
        {"-", '-', 0, {"ZoomMinus"}, nullptr, nothingElse},
        {"_", '_', SHIFT, {"ZoomMinus"}, nullptr, nothingElse},
        {"0", '0', 0, {"ZoomReset"}, nullptr, nothingElse},
        {")", ')', SHIFT, {"ZoomReset"}, nullptr, nothingElse},
        {"Ctrl+Z", 26, CTRL, {}, nullptr, request(WORK_UNDO)},
        {"Ctrl+Shift+Z", 26, CTRL | SHIFT, {}, nullptr, request(WORK_REDO)},
        {"Ctrl+Alt+Z", 26, CTRL | ALT, {}, nullptr, nothingElse},
        {"Ctrl+Shift+Alt+Z", 26, CTRL | SHIFT | ALT, {}, nullptr, nothingElse},
        {"backquote", '`', 0, {"Show(false)", "Show(true)", "OnTop"}, nullptr, nothingElse},
        {"~", '~', SHIFT, {"Show(false)", "Show(true)", "OnTop"}, nullptr, nothingElse},
        {"1", '1', 0, {}, halfRes, previewAsked(PREVIEW_FULLRES)},
        {"!", '!', SHIFT, {}, halfRes, previewAsked(PREVIEW_FULLRES)},
        {"2", '2', 0, {}, nullptr, previewAsked(PREVIEW_HALFRES)},
        {"@", '@', SHIFT, {}, nullptr, previewAsked(PREVIEW_HALFRES)},
        {"1 in forced half resolution", '1', 0, {},
         [] {
             f_presetPreview = 1;
             f_preview = PREVIEW_HALFRES;
         },
         [](corvelApp&) {
             EXPECT_EQ(f_preview, PREVIEW_HALFRES);
             EXPECT_FALSE(f_changePreview);
         }},
        {"2 in forced half resolution", '2', 0, {}, [] { f_presetPreview = 1; },
         [](corvelApp&) {
             EXPECT_EQ(f_preview, PREVIEW_FULLRES);
             EXPECT_FALSE(f_changePreview);
         }},
        {"x", 'x', 0, {}, nullptr, nothingElse},
        {"Esc", 27, 0, {}, nullptr, nothingElse},
    };

    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetGlobalState();
        app->spaceDown = false;
        window.cursor = -1;
        panel.calls.clear();
        if (c.before) c.before();
        press(c.key, c.mods);
        EXPECT_EQ(app->keyModifiers, c.mods);
        EXPECT_EQ(panel.calls, c.forwarded);
        c.check(*app);
    }
}

TEST_F(CanvasInputTest, SizeKeysStepTheToolSizeAndSetItsSlider) {
    struct Case {
        int key;
        bool eraser;
        double start;
        double size;   // expected f_PartNum or f_eraserzSize
        Calls forwarded;
    } cases[] = {
        // Brush: n -/+ (0.02 n + 1), whole particles, within 2..300; slider
        // position 1 + (n - 2) * 299 / 298, truncated.
        {'[', false, 2, 2, {"SliderSize 1"}},
        {'[', false, 3, 2, {"SliderSize 1"}},
        {'[', false, 100, 97, {"SliderSize 96"}},
        {'{', false, 100, 97, {"SliderSize 96"}},
        {']', false, 100, 103, {"SliderSize 102"}},
        {'}', false, 100, 103, {"SliderSize 102"}},
        {']', false, 297, 300, {"SliderSize 300"}},
        {']', false, 300, 300, {"SliderSize 300"}},
        {']', false, 2, 3, {"SliderSize 2"}},  // 3.04
        // Eraser: s -/+ (0.02 s + 1) as a float, within 1..200.
        {'[', true, 1.5, 1, {"SliderEraserSize 1"}},
        {'[', true, 35, 35 - (0.7 + 1), {"SliderEraserSize 33"}},
        {']', true, 35, 35 + 0.7 + 1, {"SliderEraserSize 36"}},
        {']', true, 199, 200, {"SliderEraserSize 200"}},
        {'}', true, 150, 150 + 3 + 1, {"SliderEraserSize 154"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.key)) + (c.eraser ? " eraser " : " brush ") + std::to_string(c.start));
        resetGlobalState();
        panel.calls.clear();
        f_painterz = !c.eraser;
        f_eraserz = c.eraser;
        if (c.eraser) f_eraserzSize = float(c.start);
        else f_PartNum = int(c.start);
        const int otherBrush = f_PartNum;
        const float otherEraser = f_eraserzSize;

        press(c.key, c.key == '{' || c.key == '}' ? SHIFT : 0);

        EXPECT_EQ(panel.calls, c.forwarded);
        if (c.eraser) {
            EXPECT_FLOAT_EQ(f_eraserzSize, float(c.size));
            EXPECT_EQ(f_PartNum, otherBrush) << "the brush size stays";
        } else {
            EXPECT_EQ(f_PartNum, int(c.size));
            EXPECT_EQ(f_eraserzSize, otherEraser) << "the eraser size stays";
        }
    }
}

TEST_F(CanvasInputTest, KeysAreIgnoredWhileTheEngineIsBusy) {
    const int keys[] = {14, 15, 19, 257, 18, 127, 'q', 'e', ' ', '+', '-', '0', '[', ']', 26, '`', '1', '2'};
    for (int state : {WORK_NEW, WORK_LOAD, WORK_SAVE, WORK_CLEAR, WORK_UNDO, WORK_PAINTING, WORK_SETUP}) {
        SCOPED_TRACE(state);
        resetGlobalState();
        f_workState = state;
        panel.calls.clear();
        for (int k : keys) press(k, CTRL);
        EXPECT_TRUE(panel.calls.empty());
        EXPECT_EQ(workState(), state);
        EXPECT_FALSE(f_changedPicture);
        EXPECT_TRUE(f_showCursor);
        EXPECT_FALSE(app->spaceDown);
        EXPECT_TRUE(f_painterz);
        EXPECT_EQ(f_PartNum, 100);
        EXPECT_FALSE(f_setupBrushParameters || f_changePreview);
        EXPECT_EQ(app->keyModifiers, CTRL) << "the modifiers are still recorded";
    }
}

TEST_F(CanvasInputTest, WithoutAPanelTheKeysStillActOnTheEngine) {
    app->baseApp = nullptr;
    press('e', 0);
    press(']', 0);
    press('`', 0);
    press(14, CTRL);
    EXPECT_TRUE(f_eraserz);
    EXPECT_FLOAT_EQ(f_eraserzSize, 35 + 0.7f + 1);
    EXPECT_FALSE(f_showCursor);
}

TEST_F(CanvasInputTest, ReleasingSpaceOrPShowsTheCursorWhateverTheEngineDoes) {
    struct Case {
        int key;
        bool space;  // was space held
    } cases[] = {{' ', true}, {'p', false}, {'P', false}};
    for (const Case& c : cases) {
        for (int state : {WORK_IDLE, WORK_SAVE, WORK_PAINTING}) {
            SCOPED_TRACE(std::string(1, char(c.key)) + " in state " + std::to_string(state));
            f_workState = state;
            f_showCursor = false;  // hidden by the pan key or by a dialog
            app->spaceDown = c.space;
            window.cursor = 2;
            app->keyReleased(c.key);
            EXPECT_TRUE(f_showCursor);
            EXPECT_FALSE(app->spaceDown);
            EXPECT_EQ(window.cursor, 0);
            EXPECT_EQ(workState(), state);
        }
    }
    f_showCursor = false;
    app->spaceDown = true;
    app->keyReleased('x');
    EXPECT_FALSE(f_showCursor);
    EXPECT_TRUE(app->spaceDown);
}

// ---- strokes -----------------------------------------------------------------

TEST_F(CanvasInputTest, APressStartsAStrokeOnlyFromIdleOrPainting) {
    struct Case {
        int state;
        bool starts;
    } cases[] = {{WORK_IDLE, true},  {WORK_PAINTING, true}, {WORK_NEW, false},  {WORK_SAVE, false},
                 {WORK_UNDO, false}, {WORK_CLEAR, false},   {WORK_SETUP, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        resetGlobalState();
        f_workState = c.state;
        app->paintState = 0;
        app->eraserResting = true;
        app->mousePressed(10, 10, 0);
        EXPECT_EQ(workState(), c.starts ? WORK_PAINTING : c.state);
        EXPECT_EQ(app->paintState, c.starts ? 1 : 0);
        EXPECT_EQ(bool(f_changedPicture), c.starts);
        EXPECT_EQ(app->eraserResting, !c.starts);
    }
    // Other buttons are ignored.
    resetGlobalState();
    app->paintState = 0;
    for (int button : {1, 2, 3, 4}) app->mousePressed(10, 10, button);
    EXPECT_EQ(workState(), WORK_IDLE);
    EXPECT_EQ(app->paintState, 0);
    EXPECT_FALSE(f_changedPicture);
}

TEST_F(CanvasInputTest, TheReleaseEndsTheStrokeOrLeavesItToTheFadeOut) {
    struct Case {
        const char* what;
        float fade;
        bool eraser, space;
        bool endsNow, undoStep;
    } cases[] = {
        {"brush with fade", 10, false, false, false, true},
        {"brush without fade", 0, false, false, true, true},
        {"eraser", 10, true, false, true, true},
        {"pan with space held", 10, false, true, true, false},
        {"eraser with space held", 0, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGlobalState();
        f_fadez = c.fade;
        f_eraserz = c.eraser;
        f_painterz = !c.eraser;
        app->spaceDown = c.space;
        app->strokeEnded = app->strokeReleased = false;
        app->mousePressed(5, 5, 0);
        app->paintState = 2;  // the renderer took the stroke over
        app->mouseReleased(5, 5, 0);
        EXPECT_EQ(app->paintState, c.endsNow ? 0 : 2);
        EXPECT_EQ(workState(), c.endsNow ? WORK_IDLE : WORK_PAINTING);
        EXPECT_EQ(app->strokeEnded, c.undoStep);
        EXPECT_TRUE(app->strokeReleased);
        EXPECT_TRUE(f_changedPicture);
    }
}

TEST_F(CanvasInputTest, AReleaseDoesNotDisturbAPendingRequest) {
    f_fadez = 0;
    requestWork(WORK_SAVE);
    app->mousePressed(5, 5, 0);  // refused
    app->mouseReleased(5, 5, 0);
    EXPECT_EQ(workState(), WORK_SAVE);
    EXPECT_EQ(app->paintState, 0);

    // Other buttons' releases do nothing.
    resetGlobalState();
    app->strokeEnded = app->strokeReleased = false;
    app->paintState = 1;
    f_workState = WORK_PAINTING;
    app->mouseReleased(5, 5, 2);
    EXPECT_EQ(app->paintState, 1);
    EXPECT_EQ(workState(), WORK_PAINTING);
    EXPECT_FALSE(app->strokeEnded || app->strokeReleased);
}

// ---- panning -----------------------------------------------------------------

TEST_F(CanvasInputTest, ADragWithSpaceHeldMovesTheArtworkWithinItsLimits) {
    // 960 x 682 canvas, 800 x 600 artwork. The artwork may not start right of
    // 75 % of the canvas or end left of 25 % of it.
    struct Case {
        float scale, startX, startY, dx, dy;  // dx, dy in window pixels
        float panX, panY;                     // expected, in scaled units
    } cases[] = {
        {1, 80, 41, 10, -5, 90, 36},
        {1, 80, 41, 700, 0, 0.75f * 960, 41},                  // left edge stops at 720
        {1, 80, 41, -900, 0, 0.25f * 960 - 800, 41},           // right edge stops at 240
        {1, 80, 41, 0, 600, 80, 0.75f * 682},                  // top stops at 511.5
        {1, 80, 41, 0, -700, 80, 0.25f * 682 - 600},           // bottom stops at 170.5
        {2, 0, 0, -2000, 0, (0.25f * 960 - 1600) / 2, 0},      // at 200 %: right edge at 240
        {0.5f, 0, 0, 1500, 0, 0.75f * 960 / 0.5f, 0},          // at 50 %: left edge at 720
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " drag " << c.dx << "," << c.dy);
        f_scalez = c.scale;
        app->panX = c.startX;
        app->panY = c.startY;
        app->prevCursorX = 100 / c.scale;
        app->prevCursorY = 100 / c.scale;
        app->cursorX = (100 + c.dx) / c.scale;
        app->cursorY = (100 + c.dy) / c.scale;
        app->panStep();
        EXPECT_NEAR(app->panX, c.panX, 1e-3);
        EXPECT_NEAR(app->panY, c.panY, 1e-3);
    }
}

TEST_F(CanvasInputTest, PanningMarksThePictureChangedButWritesNoUndoStep) {
    app->panX = 80;
    app->panY = 41;
    app->cursorX = 100;
    app->cursorY = 100;
    press(' ', 0);
    app->mousePressed(100, 100, 0);
    for (int i = 1; i <= 3; ++i) {
        app->prevCursorX = app->cursorX;
        app->prevCursorY = app->cursorY;
        app->cursorX = 100 + 10 * i;
        app->cursorY = 100 + 5 * i;
        if (app->paintState != 0 && app->spaceDown) app->panStep();
    }
    app->mouseReleased(130, 115, 0);
    app->keyReleased(' ');
    EXPECT_FLOAT_EQ(app->panX, 80 + 30);
    EXPECT_FLOAT_EQ(app->panY, 41 + 15);
    EXPECT_TRUE(f_changedPicture);
    EXPECT_FALSE(app->strokeEnded);
    EXPECT_EQ(workState(), WORK_IDLE);
    EXPECT_TRUE(f_showCursor);
}

// ---- the canvas resized --------------------------------------------------------

TEST_F(CanvasInputTest, AMaximisedCanvasDocksBesideThePanelAndNarrows) {
    struct Case {
        int screen, width, borderWidth, borderHeight;
        bool docks;
        Calls requests;
        int moveToX, moveToY;
    } cases[] = {
        {1600, 1598, 0, 0, true, {"shape 1395x682", "move 201,28"}, 0, -2},
        {1600, 1410, 0, 0, true, {"shape 1395x682", "move 201,28"}, 0, -2},
        {1600, 1409, 0, 0, false, {}, 0, 0},
        {1600, 1598, 4, 1, true, {"shape 1379x682", "move 214,29"}, 4, 4},
        // A screen of 1150 or less: the 960-pixel canvas already counts as maximised.
        {1150, 960, 0, 0, true, {"shape 945x682", "move 201,28"}, 0, -2},
        {1151, 960, 0, 0, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " canvas " << c.width << " borders "
                                        << c.borderWidth << "," << c.borderHeight);
        resetGlobalState();
        f_borderWidth = c.borderWidth;
        f_borderHeight = c.borderHeight;
        moveTo[0] = 0;
        moveTo[1] = 0;
        window.screenWidth = c.screen;
        window.width = c.width;
        window.requests.clear();
        panel.calls.clear();
        app->panelShown = true;
        app->dockingUnderWay = false;  // a canvas of its own for each case
        app->windowResized(c.width, 682);
        EXPECT_EQ(window.requests, c.requests);
        EXPECT_EQ(bool(bMove), c.docks) << "the panel is asked to go home";
        EXPECT_EQ(moveTo[0], c.moveToX);
        EXPECT_EQ(moveTo[1], c.moveToY);
        EXPECT_EQ(panel.calls, c.docks ? (Calls{"Show(false)", "Show(true)", "OnTop"}) : Calls{});
        EXPECT_TRUE(app->panelShown);
    }
}

// The docked canvas's frame stays on the screen: frame sides wider than the
// room the docked width leaves (2 pixels a side) narrow it, and the height of
// a maximised canvas is cut to what leaves its frame room below.
TEST_F(CanvasInputTest, TheDockedCanvasFrameStaysOnTheScreen) {
    struct Case {
        int screenWidth, screenHeight, height;
        int frame[4];  // left, right, top, bottom
        int borderWidth, borderHeight;
        const char* shape;
    } cases[] = {
        {1024, 768, 682, {0, 0, 37, 0}, 0, 0, "shape 819x682"},    // the canvas at its start
        {1024, 768, 682, {1, 1, 20, 5}, 0, 0, "shape 819x682"},
        {1024, 768, 682, {2, 2, 20, 2}, 0, 0, "shape 819x682"},
        {1024, 768, 682, {5, 5, 29, 5}, 0, 0, "shape 813x682"},
        {1024, 768, 682, {8, 8, 24, 8}, 0, 0, "shape 807x682"},
        {1024, 768, 734, {5, 5, 29, 5}, 0, 0, "shape 813x706"},    // maximised
        {1024, 768, 706, {5, 5, 29, 5}, 0, 0, "shape 813x706"},
        {1600, 1000, 979, {1, 1, 20, 5}, 0, 0, "shape 1395x947"},
        {1600, 1000, 979, {5, 5, 29, 5}, 4, 1, "shape 1376x937"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screenWidth << "x" << c.screenHeight << " height "
                                        << c.height << " frame " << c.frame[0] << "," << c.frame[1] << ","
                                        << c.frame[2] << "," << c.frame[3]);
        resetGlobalState();
        f_borderWidth = c.borderWidth;
        f_borderHeight = c.borderHeight;
        window.screenWidth = c.screenWidth;
        window.screenHeight = c.screenHeight;
        std::copy(std::begin(c.frame), std::end(c.frame), window.frame);
        // As wide as the screen lets a window be (maximised, say).
        window.width = c.screenWidth > 1150 ? c.screenWidth - 2 : 960;
        window.height = c.height;
        window.requests.clear();
        app->panelShown = true;
        app->dockingUnderWay = false;  // a canvas of its own for each case
        app->windowResized(window.width, c.height);
        ASSERT_EQ(window.requests.size(), 2u);
        EXPECT_EQ(window.requests[0], c.shape);
    }
}

// A window manager may take the docked canvas out of its maximised state in
// steps, the height first: the canvas, as wide as the screen for a moment at
// its old height, is not maximised again, and keeps the maximised height it
// was docked at. Once it has been narrower, a maximise docks it again.
TEST_F(CanvasInputTest, TheStepsOutOfTheMaximisedStateDoNotDockTheCanvasAgain) {
    window.screenWidth = 1600;
    window.screenHeight = 1000;
    app->panelShown = true;
    auto reshape = [&](int w, int h) {
        window.width = w;
        window.height = h;
        window.requests.clear();
        panel.calls.clear();
        app->windowResized(w, h);
    };
    reshape(1598, 958);  // maximised
    EXPECT_EQ(window.requests, (Calls{"shape 1395x958", "move 201,28"}));
    reshape(1598, 682);  // the height back first
    EXPECT_TRUE(window.requests.empty());
    EXPECT_TRUE(panel.calls.empty());
    reshape(960, 682);   // then the width
    reshape(1395, 958);  // the docked shape asked for
    EXPECT_TRUE(window.requests.empty());
    reshape(1598, 958);  // maximised again
    EXPECT_EQ(window.requests, (Calls{"shape 1395x958", "move 201,28"}));
    EXPECT_EQ(panel.calls, (Calls{"Show(false)", "Show(true)", "OnTop"}));
}

TEST_F(CanvasInputTest, MinimisingHidesThePanelAndRestoringShowsIt) {
    app->panelShown = true;
    f_scalez = 2;
    app->panX = -300;
    app->panY = -200;

    window.width = window.height = 0;
    app->windowResized(0, 0);
    EXPECT_EQ(panel.calls, (Calls{"Show(false)"}));
    EXPECT_FALSE(app->panelShown);
    EXPECT_FLOAT_EQ(app->panX, -300) << "the view is kept while the canvas has no size";
    EXPECT_FLOAT_EQ(app->panY, -200);

    panel.calls.clear();
    window.width = 960;
    window.height = 682;
    app->windowResized(960, 682);
    EXPECT_EQ(panel.calls, (Calls{"Show(false)", "Show(true)", "OnTop"}));
    EXPECT_TRUE(app->panelShown);
    EXPECT_FLOAT_EQ(app->panX, -300);
    EXPECT_FLOAT_EQ(app->panY, -200);

    // An ordinary resize while the panel is shown leaves it alone.
    panel.calls.clear();
    window.width = 900;
    app->windowResized(900, 682);
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_TRUE(window.requests.empty());
}

// Restored from another program's time in front, the canvas comes up active
// and the panel with it, with the focus: the canvas seen in front before the
// window manager has focused the panel brings nothing up again, and takes no
// focus back.
TEST_F(CanvasInputTest, TheRestoredCanvasInFrontDoesNotTakeTheFocusFromThePanel) {
    const std::string canvasTitle = "corvelArtwork.png | 800x600 pixels | FullRes | 100%";
    app->windowTitle = canvasTitle;
    const plat::WindowHandle other = 11, panelWin = 22, canvas = 33;
    plat::WindowHandle front = other;
    plat::Services s = plat::currentServices();
    s.foregroundWindow = [&] { return front; };
    s.windowTitle = [&](plat::WindowHandle w) -> std::string {
        return w == canvas ? canvasTitle : w == panelWin ? "Corvel Painter" : "Terminal";
    };
    s.windowOfThisProgram = [&](plat::WindowHandle w) { return w == panelWin || w == canvas; };
    s.activateWindow = [&](plat::WindowHandle w) { panel.calls.push_back("Activate " + std::to_string(w)); };
    plat::setServices(s);
    app->trackForeground();
    app->panelShown = true;
    window.width = window.height = 0;
    app->windowResized(0, 0);  // minimised
    front = 0;
    app->trackForeground();

    panel.calls.clear();
    window.width = 960;
    window.height = 682;
    app->windowResized(960, 682);  // restored
    EXPECT_EQ(panel.calls, (Calls{"Show(false)", "Show(true)", "OnTop"}));
    panel.calls.clear();
    front = canvas;
    app->trackForeground();
    front = panelWin;
    app->trackForeground();
    EXPECT_TRUE(panel.calls.empty());
}

TEST_F(CanvasInputTest, AnArtworkSmallerThanTheCanvasIsCentredAfterAResize) {
    struct Case {
        float scale;
        int W, H;
        float startX, startY, panX, panY;
    } cases[] = {
        {1, 960, 682, 0, 0, (480 - 400) / 1.f, (341 - 300) / 1.f},
        {1, 961, 683, 0, 0, (480 - 400) / 1.f, (341 - 300) / 1.f},  // half the size, whole pixels
        {0.5f, 960, 682, 0, 0, (480 - 200) / 0.5f, (341 - 150) / 0.5f},
        // Wider than the canvas: only the limits apply.
        {2, 960, 682, -100, -50, -100, -50},
        {2, 960, 682, 500, -50, 0.75f * 960 / 2, -50},
        // Taller than the canvas only.
        {1, 960, 500, 3, -20, 80, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " canvas " << c.W << "x" << c.H);
        f_scalez = c.scale;
        window.width = c.W;
        window.height = c.H;
        app->panX = c.startX;
        app->panY = c.startY;
        app->windowResized(c.W, c.H);
        EXPECT_NEAR(app->panX, c.panX, 1e-3);
        EXPECT_NEAR(app->panY, c.panY, 1e-3);
    }
}

// ---- the window in front ---------------------------------------------------------

// The canvas coming up from another program brings the panel up with it; from
// the panel or from another window of the program's own, nothing is done.
TEST_F(CanvasInputTest, TheCanvasComingUpFromAnotherProgramBringsThePanelWithIt) {
    const std::string canvasTitle = "corvelArtwork.png | 800x600 pixels | FullRes | 100%";
    app->windowTitle = canvasTitle;
    const plat::WindowHandle other = 11, panelWin = 22, canvas = 33, lookalike = 44, noTitle = 55, question = 66,
                             selector = 77;
    plat::WindowHandle front = 0;
    plat::Services s = plat::currentServices();
    s.foregroundWindow = [&] { return front; };
    s.windowTitle = [&](plat::WindowHandle w) -> std::string {
        if (w == other) return "Terminal";
        if (w == panelWin) return "Corvel Painter";
        if (w == canvas) return canvasTitle;
        if (w == lookalike) return "Corvel Painter ";
        if (w == question) return "Info";
        if (w == selector) return "Save file";
        return "";
    };
    // The program's own windows (the panel and the canvas among them); the
    // look-alike is another program's.
    s.windowOfThisProgram = [&](plat::WindowHandle w) {
        return w == panelWin || w == canvas || w == question || w == selector;
    };
    s.activateWindow = [&](plat::WindowHandle w) { panel.calls.push_back("Activate " + std::to_string(w)); };
    plat::setServices(s);

    const Calls refresh = {"Show(false)", "Show(true) beside the canvas", "Activate 33"};
    struct Step {
        plat::WindowHandle front;
        Calls calls;
        bool bGUI;
    } steps[] = {
        {other, {}, false},
        {canvas, refresh, true},    // from another program: the panel comes up too
        {canvas, {}, true},         // no change of the window in front
        {panelWin, {}, true},       // the panel's exact title
        {canvas, {}, false},        // from the panel: nothing to do
        {other, {}, false},
        {canvas, refresh, true},
        {lookalike, {}, false},     // only the exact title is the panel's
        {canvas, refresh, true},
        {0, {}, true},              // nothing in front: nothing read
        {noTitle, {}, false},
        {canvas, refresh, true},
        // A question or a selector the program opened, and the canvas after
        // it: the program never left the front, and the next window it opens
        // keeps the focus.
        {question, {}, true},
        {canvas, {}, false},
        {selector, {}, true},
        {canvas, {}, false},
        {question, {}, true},
        {other, {}, false},         // then another program
        {canvas, refresh, true},
    };
    int n = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "step " << n++ << " window " << st.front);
        panel.calls.clear();
        front = st.front;
        app->trackForeground();
        EXPECT_EQ(panel.calls, st.calls);
        EXPECT_EQ(app->bGUI, st.bGUI);
        EXPECT_EQ(app->lastForegroundWindow, st.front);
    }
    EXPECT_STREQ(app->windowText, canvasTitle.c_str());
}

// ---- the canvas position and the snap --------------------------------------------

TEST_F(CanvasInputTest, TheCanvasSnapsBesideThePanelWhenDraggedNearIt) {
    struct Case {
        int guiX, guiY, borderWidth, borderHeight;
        int x, y;     // where the canvas was dragged
        bool snaps;
        int snapX, snapY;
    } cases[] = {
        {0, -2, 0, 0, 200, -20, true, 198, -21},
        {0, -2, 0, 0, 181, -3, true, 198, -21},   // offsets 181, -1
        {0, -2, 0, 0, 219, -41, true, 198, -21},  // offsets 219, -39
        {0, -2, 0, 0, 180, -20, false, 0, 0},
        {0, -2, 0, 0, 220, -20, false, 0, 0},
        {0, -2, 0, 0, 200, -2, false, 0, 0},      // offset 0
        {0, -2, 0, 0, 200, -42, false, 0, 0},     // offset -40
        {4, 4, 4, 1, 204, -16, true, 4 + 12 - 3 + 198, 4 - 1 - 19},
        {300, 100, 0, 0, 500, 80, true, 498, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.guiX << "," << c.guiY << " canvas " << c.x << "," << c.y);
        resetGlobalState();
        gGuiPositionX = c.guiX;
        gGuiPositionY = c.guiY;
        f_borderWidth = c.borderWidth;
        f_borderHeight = c.borderHeight;
        window.requests.clear();
        window.x = c.x;
        window.y = c.y;
        app->trackWindowPosition();
        EXPECT_EQ(gBasePositionX, c.x);
        EXPECT_EQ(gBasePositionY, c.y);
        EXPECT_EQ(app->panelOffsetX, c.x - c.guiX);
        EXPECT_EQ(app->panelOffsetY, c.y - c.guiY);
        EXPECT_EQ(window.requests,
                  c.snaps ? Calls{"move " + std::to_string(c.snapX) + "," + std::to_string(c.snapY)} : Calls{});
    }
}

TEST_F(CanvasInputTest, ACanvasThatStaysPutDoesNotSnap) {
    // Placed in the snap zone without moving (for example by the panel).
    window.x = 200;
    window.y = -20;
    app->trackWindowPosition();  // the first look sees it arrive: it snaps
    EXPECT_EQ(window.requests, (Calls{"move 198,-21"}));
    EXPECT_EQ(app->windowPosPrevX, 0);
    EXPECT_EQ(app->windowPosX, 200);

    window.requests.clear();
    window.x = 200;
    window.y = -20;  // the move request has not taken effect
    app->windowPosX = 200;
    app->windowPosY = -20;
    app->trackWindowPosition();
    EXPECT_TRUE(window.requests.empty());
    EXPECT_FALSE(app->isMoving());
    window.x = 201;
    EXPECT_TRUE(app->isMoving());
}

}  // namespace
