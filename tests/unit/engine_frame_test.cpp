// The engine object's set-up and the order of one frame.
#include "TestSupport.h"

#include <filesystem>
#include <memory>

#include "core/MyOfAppGlutWindow.h"
#include "core/files/SettingsHandler.h"
#include "core/corvelApp.h"
#include "core/files/SettingsHandler.h"

namespace {

// Records the frame's steps in the order they run; each hook may act like
// the panel storing a request at that moment.
class RecordingApp : public corvelApp {
public:
    // Holds each step name in the order its hook ran. frame() clears it before every update, so
    // after a frame it holds that frame's steps only.
    std::vector<std::string> calls;
    // Runs after each step is recorded. Tests use it to store a request or raise a flag at an
    // exact point inside the frame, then set it back to nullptr so later frames run plain.
    std::function<void(const std::string&)> during;

    // Records the step first and only then calls during. A callback that stores a request
    // therefore finds its own step already listed, and the recorded order shows where in the frame
    // the request was made.
    void note(const std::string& s) {
        calls.push_back(s);
        if (during) during(s);
    }
    void trackForeground() override { note("foreground"); }
    void trackWindowPosition() override { note("position"); }
    void keyPressed(int k) override { note("key " + std::to_string(k)); }
    void panStep() override { note("pan"); }
    void physicsStep() override { note("physics"); }
    void render() override { note("render"); }
    // Each of the three work hooks ends with finishWork and its own code, as the engine's step
    // does when it completes. AfterANewArtworkTheWordIsTestedAgain expects finishWork(WORK_NEW) to
    // leave in place a request stored while the new artwork was being made.
    void newArtwork() override {
        note("new");
        finishWork(WORK_NEW);
    }
    void loadArtwork() override {
        note("load");
        finishWork(WORK_LOAD);
    }
    void saveArtwork() override {
        note("save");
        finishWork(WORK_SAVE);
    }
    // The four one-shot hooks only record their step and never lower their flag. Any flag found
    // lowered after a frame was therefore lowered by update itself.
    void paletka() override { note("palette"); }
    void paletkaBasicHSV() override { note("basicHSV"); }
    void setupStrings() override { note("strings"); }
    void setupBrushParameters() override { note("brushDefaults"); }
};

class EngineFrameTest : public HeadlessTest {
protected:
    // The close flag and the last key are static, so they would carry over from one test into the
    // next. Both are reset here, and every test gets a fresh RecordingApp.
    void SetUp() override {
        HeadlessTest::SetUp();
        MyOfAppGlutWindow::bCloseEvent = false;
        corvelApp::key = 0;
        app = std::make_unique<RecordingApp>();
    }
    // The statics are cleared again and the app is destroyed before the base class tears down the
    // headless environment.
    void TearDown() override {
        MyOfAppGlutWindow::bCloseEvent = false;
        corvelApp::key = 0;
        app.reset();
        HeadlessTest::TearDown();
    }
    // Runs exactly one update and returns only the steps of that frame.
    std::vector<std::string> frame() {
        app->calls.clear();
        app->update();
        return app->calls;
    }
    std::unique_ptr<RecordingApp> app;
};

using Calls = std::vector<std::string>;

// With no request, flag, key, pan or close pending, a frame is just these four steps in this
// order.
TEST_F(EngineFrameTest, AnIdleFrameRunsItsStepsInOrder) {
    EXPECT_EQ(frame(), (Calls{"foreground", "position", "physics", "render"}));
}

// A request stored during physics comes after the point where work is served. It stays pending as
// WORK_SAVE until the next frame, where save runs between position and physics, and finishWork
// then returns the state to idle.
TEST_F(EngineFrameTest, RequestStoredDuringAFrameIsServedNextFrameBeforePhysics) {
    app->during = [](const std::string& s) {
        if (s == "physics") requestWork(WORK_SAVE);
    };
    frame();
    app->during = nullptr;
    EXPECT_EQ(workState(), WORK_SAVE);
    EXPECT_EQ(frame(), (Calls{"foreground", "position", "save", "physics", "render"}));
    EXPECT_EQ(workState(), WORK_IDLE);
}

TEST_F(EngineFrameTest, AfterANewArtworkTheWordIsTestedAgain) {
    // The panel stores an open request while the new artwork is made: the
    // same frame serves it.
    requestWork(WORK_NEW);
    // The load is stored from inside the new step. The expected calls show update testing the work
    // state again after new returns, so the load runs in the same frame before physics.
    app->during = [](const std::string& s) {
        if (s == "new") requestWork(WORK_LOAD);
    };
    Calls c = frame();
    EXPECT_EQ(c, (Calls{"foreground", "position", "new", "load", "physics", "render"}));
    EXPECT_EQ(workState(), WORK_IDLE) << "the load was served, the new artwork's return did not lose it";

    // Back at idle, neither load nor save is served.
    app->during = nullptr;
    // With no load stored inside it, the same request runs new alone, and neither load nor save
    // follows.
    requestWork(WORK_NEW);
    EXPECT_EQ(frame(), (Calls{"foreground", "position", "new", "physics", "render"}));
}

// The flags are raised in the reverse of the order they are served. The expected calls show update
// taking them in its own fixed order (palette, basicHSV, strings, brushDefaults), whatever order
// they were raised in.
TEST_F(EngineFrameTest, OneShotFlagsAreTakenInOrderAndServedOnce) {
    raiseFlag(f_setupBrushParameters);
    raiseFlag(f_setStrings);
    raiseFlag(f_setPaletteBasicHSV);
    raiseFlag(f_setPalette);
    raiseFlag(f_setPalette);  // twice before the frame: served once
    EXPECT_EQ(frame(), (Calls{"foreground", "position", "palette", "basicHSV", "strings", "brushDefaults",
                              "physics", "render"}));
    // All four are lowered, and the hooks never touch them, so update clears each flag it serves.
    EXPECT_FALSE(f_setPalette || f_setPaletteBasicHSV || f_setStrings || f_setupBrushParameters);
    EXPECT_EQ(frame(), (Calls{"foreground", "position", "physics", "render"}));
}

// The palette hook raises f_setPalette again while it is being served. The flag is still raised
// after the frame, so update must clear it before calling the hook, not after; the next frame then
// serves it exactly once.
TEST_F(EngineFrameTest, FlagRaisedWhileItIsServedIsServedAgainNextFrame) {
    raiseFlag(f_setPalette);
    app->during = [](const std::string& s) {
        if (s == "palette") raiseFlag(f_setPalette);
    };
    frame();
    app->during = nullptr;
    EXPECT_TRUE(f_setPalette);
    Calls c = frame();
    EXPECT_EQ(std::count(c.begin(), c.end(), "palette"), 1);
}

// keyboard_cb keeps a single key, so 'b' (98) overwrites 'a' and only one keyPressed runs, between
// foreground and position. The key is then reset to 0, so the next frame handles no key.
TEST_F(EngineFrameTest, OnlyTheLastKeyOfAFrameIsHandled) {
    corvelApp::keyboard_cb('a', 10, 10);
    corvelApp::keyboard_cb('b', 10, 10);
    EXPECT_EQ(frame(), (Calls{"foreground", "key 98", "position", "physics", "render"}));
    EXPECT_EQ(corvelApp::key, 0);
    EXPECT_EQ(frame(), (Calls{"foreground", "position", "physics", "render"}));
}

// Panning needs both a non-zero paintState and space held. Both paintState 1 and paintState 2 pan
// when space is down.
TEST_F(EngineFrameTest, PanRunsOnlyWithButtonDownAndSpaceHeld) {
    struct Case {
        int paintState;
        bool space, pans;
    } cases[] = {{0, false, false}, {0, true, false}, {1, false, false}, {1, true, true}, {2, true, true}};
    for (const Case& c : cases) {
        app->paintState = c.paintState;
        app->spaceDown = c.space;
        Calls calls = frame();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "pan"), c.pans ? 1 : 0);
    }
}

// The cursor is the mouse position divided by f_scalez: 300 / 1.5 = 200 and 150 / 1.5 = 100. The
// old cursor (3, 4) is copied into prevCursor before it is overwritten.
TEST_F(EngineFrameTest, CursorIsTheMouseInZoomUnits) {
    app->cursorX = 3;
    app->cursorY = 4;
    app->mouseX = 300;
    app->mouseY = 150;
    f_scalez = 1.5f;
    frame();
    EXPECT_EQ(app->prevCursorX, 3);
    EXPECT_EQ(app->prevCursorY, 4);
    EXPECT_FLOAT_EQ(app->cursorX, 200);
    EXPECT_FLOAT_EQ(app->cursorY, 100);
}

// While a close is pending and f_changedPicture is still set, the frame does not end the process.
// Once the flag is clear, exit code 0 is recorded and no step at all is noted, so the close check
// runs before foreground.
TEST_F(EngineFrameTest, PendingCloseEndsTheProcessOnTheFirstFrameAfterTheSave) {
    MyOfAppGlutWindow::bCloseEvent = true;
    f_changedPicture = true;  // the save is still running
    frame();
    EXPECT_TRUE(exits.empty());
    f_changedPicture = false;  // the save cleared it
    Calls c = frame();
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(c.empty()) << "the process ends before any other step";
}

TEST_F(EngineFrameTest, SetupGivesTheStartValues) {
    // Scramble what setup must set.
    f_slow1 = 0.1f; f_modes = 2; f_PartStep = 9; f_opacityz = 3; f_paintDetail = 4; f_NormLen = 7;
    f_perpixelzTime = 9; f_perpixelzTimeVal = 9; f_additive = false; f_fixedLoadPic = true;
    f_findAutoBcgColor = false; f_perpixelz = 1; f_painterz = false; f_eraserz = true;
    f_eraserzSize = 3; f_eraserzOpacity = 0.5f; f_changedPicture = true; f_centerTexture = true;
    f_bcgR_choose = 5; paletteSet[700] = 1; paletteR[3200] = 9;

    // Captured from inside the strings hook, which setup calls, to show the work state is
    // WORK_SETUP while setup runs and WORK_IDLE after it.
    int stateDuringSetup = -1;
    app->during = [&](const std::string& s) {
        if (s == "strings") stateDuringSetup = workState();
    };
    app->setup();

    EXPECT_EQ(stateDuringSetup, WORK_SETUP);
    EXPECT_EQ(workState(), WORK_IDLE);
    EXPECT_EQ(app->maxParticles, 300);
    EXPECT_EQ(app->paletteLength, 3200);
    EXPECT_FLOAT_EQ(app->springGain, 0.02f);
    EXPECT_FLOAT_EQ(f_slow1, 0.9f);
    EXPECT_EQ(f_modes, MODE_CORVEL);
    EXPECT_EQ(f_PartStep, 1);
    EXPECT_FLOAT_EQ(f_opacityz, 40);
    EXPECT_EQ(f_paintDetail, 1);
    EXPECT_FLOAT_EQ(f_NormLen, 1);
    EXPECT_FLOAT_EQ(f_perpixelzTime, 3);
    EXPECT_FLOAT_EQ(f_perpixelzTimeVal, 3);
    EXPECT_TRUE(f_additive);
    EXPECT_FALSE(f_fixedLoadPic);
    EXPECT_TRUE(f_findAutoBcgColor);
    EXPECT_EQ(f_perpixelz, COLOR_MODE_BASIC);
    EXPECT_TRUE(f_painterz);
    EXPECT_FALSE(f_eraserz);
    EXPECT_FLOAT_EQ(f_eraserzSize, 35);
    EXPECT_FLOAT_EQ(f_eraserzOpacity, 1);
    EXPECT_FALSE(f_changedPicture);
    EXPECT_FALSE(f_centerTexture);
    EXPECT_EQ(f_bcgR_choose, 0);
    EXPECT_EQ(paletteSet[700], 0);
    EXPECT_EQ(paletteSet[1500], 1) << "a key of the default gradient";
    EXPECT_EQ(paletteR[3200], 0);
    EXPECT_TRUE(app->panelShown);
    EXPECT_EQ(app->strokeCounter, 0);
    EXPECT_EQ(f_maxTextureSize, 0) << "no graphics context in a headless run";
    EXPECT_TRUE(std::filesystem::exists("prefs.cfg")) << "the preferences file is created on first run";
    EXPECT_FALSE(std::filesystem::exists("corvelApp.log")) << "logging is off";

    // The brush defaults come before the particles are seeded at the cursor.
    auto pos = [&](const char* s) { return std::find(app->calls.begin(), app->calls.end(), s) - app->calls.begin(); };
    // pos gives the index of a step in app->calls; brushDefaults must come before strings.
    EXPECT_LT(pos("brushDefaults"), pos("strings"));
    app->exit();
    delete app->settings;  // the engine keeps its handler for the whole run
}

TEST_F(EngineFrameTest, RequestStoredBeforeSetupIsServedAfterIt) {
    // The panel is up before the engine: a request made then waits for the
    // end of set-up, even one of the kind set-up itself serves (new).
    for (int code : {WORK_CLEAR, WORK_NEW, WORK_SAVE}) {
        // The loop reuses the fixture, so each code gets a fresh app, and SCOPED_TRACE names the
        // code in any failure.
        SCOPED_TRACE(code);
        app = std::make_unique<RecordingApp>();
        requestWork(code);
        int stateDuringSetup = -1;
        app->during = [&](const std::string& s) {
            if (s == "strings") stateDuringSetup = workState();
        };
        app->setup();
        EXPECT_EQ(stateDuringSetup, WORK_SETUP);
        // The request stored before setup is still the work state after it. Setup neither serves
        // it nor resets it to idle, even for WORK_NEW.
        EXPECT_EQ(workState(), code);
        app->exit();
        delete app->settings;
        // No frame runs to serve the request, so the state is set back to idle by hand before the
        // next code is tried.
        f_workState = WORK_IDLE;
    }
}

// A request made before set-up keeps the values it was made with: set-up
// gives the engine's state its start values, the request is then served
// with its own (an open with its chosen background and colour options, not
// black and the defaults).
TEST_F(EngineFrameTest, ARequestStoredBeforeSetupKeepsItsValues) {
    // In each case, store sets values the way the panel would before requesting code, and check
    // asserts that setup left them unchanged.
    struct Case {
        const char* what;
        int code;
        std::function<void()> store;  // as the panel or a dialog stores them
        std::function<void()> check;
    } cases[] = {
        {"open", WORK_LOAD,
         [] {
             writePath(f_loadFile, "/pics/light.png");
             f_bcgR_choose = 250;
             f_bcgG_choose = 240;
             f_bcgB_choose = 230;
             f_fixedLoadPic = true;
             f_findAutoBcgColor = false;
         },
         [] {
             EXPECT_EQ(readPath(f_loadFile), "/pics/light.png");
             EXPECT_EQ(f_bcgR_choose.load(), 250);
             EXPECT_EQ(f_bcgG_choose.load(), 240);
             EXPECT_EQ(f_bcgB_choose.load(), 230);
             EXPECT_TRUE(f_fixedLoadPic);
             EXPECT_FALSE(f_findAutoBcgColor);
         }},
        {"new", WORK_NEW,
         [] {
             f_sx = 320;
             f_sy = 200;
             f_bcgR = f_bcgG = f_bcgB = 255;
             f_presetPreview = 1;
             f_alphaBCG = f_alphaBCGsave = 1;
         },
         [] {
             EXPECT_EQ(f_sx.load(), 320);
             EXPECT_EQ(f_sy.load(), 200);
             EXPECT_EQ(f_bcgR.load() + f_bcgG.load() + f_bcgB.load(), 3 * 255);
             EXPECT_EQ(f_presetPreview.load(), 1);
             EXPECT_EQ(f_alphaBCG.load(), 1);
             EXPECT_EQ(f_alphaBCGsave.load(), 1);
         }},
        {"save under a chosen name", WORK_SAVE,
         [] {
             writePath(f_saveFile, "/out/first.png");
             f_export = false;
             gSaveAs = true;
         },
         [] {
             EXPECT_EQ(readPath(f_saveFile), "/out/first.png");
             EXPECT_FALSE(f_export);
             EXPECT_TRUE(gSaveAs);
         }},
        {"export with straight alpha", WORK_SAVE,
         [] {
             writePath(f_exportFile, "/out/first.tif");
             f_alphaBCGsave = 1;
             f_premultiAlpha = 1;
             f_export = true;
         },
         [] {
             EXPECT_EQ(readPath(f_exportFile), "/out/first.tif");
             EXPECT_TRUE(f_export) << "an export would turn into a save";
             EXPECT_EQ(f_alphaBCGsave.load(), 1);
             EXPECT_EQ(f_premultiAlpha.load(), 1);
         }},
        {"clear to a new background", WORK_CLEAR_FORCED,
         [] {
             f_bcgR = 10;
             f_bcgG = 20;
             f_bcgB = 30;
             f_changedPicture = true;
         },
         [] {
             EXPECT_EQ(f_bcgR.load(), 10);
             EXPECT_EQ(f_bcgG.load(), 20);
             EXPECT_EQ(f_bcgB.load(), 30);
             EXPECT_TRUE(f_changedPicture);
         }},
        {"undo", WORK_UNDO, [] { f_changedPicture = true; }, [] { EXPECT_TRUE(f_changedPicture); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Global state is reset before each case, so values left over from an earlier case cannot
        // make a check pass.
        resetGlobalState();
        app = std::make_unique<RecordingApp>();
        c.store();
        requestWork(c.code);
        app->setup();
        // The request is still pending after setup, and its stored values must have survived
        // alongside it.
        EXPECT_EQ(workState(), c.code);
        c.check();
        app->exit();
        delete app->settings;
    }

    // Without a request waiting, set-up leaves its own start values.
    resetGlobalState();
    app = std::make_unique<RecordingApp>();
    f_bcgR_choose = 250;
    f_findAutoBcgColor = false;
    writePath(f_saveFile, "/out/old.png");
    app->setup();
    EXPECT_EQ(workState(), WORK_IDLE);
    EXPECT_EQ(f_bcgR_choose.load(), 0);
    EXPECT_TRUE(f_findAutoBcgColor);
    EXPECT_EQ(readPath(f_saveFile), "corvelArtwork.png");
    app->exit();
    delete app->settings;
}

}  // namespace
