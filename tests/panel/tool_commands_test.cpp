// The Tools group: brush and eraser with the controls each makes usable,
// zoom, full and half resolution, undo, redo, clear and the focus return.
#include "PanelTestSupport.h"

#include <functional>
#include <map>
#include <utility>

namespace {

using ToolCommands = PanelTest;

// The waiting undo is served first, then, once the engine has undone, the
// clear; nothing waits after them.
void expectUndoThenClear() {
    serveRequests();
    EXPECT_EQ(f_workState.load(), WORK_UNDO);
    f_workState = WORK_IDLE;  // the engine has undone
    serveRequests();
    EXPECT_EQ(f_workState.load(), WORK_CLEAR);
    EXPECT_FALSE(requestsWaiting());
}

const std::vector<int> kChosen{245, 180, 110}, kPlain{240, 240, 240};

// The controls a tool switch decides on, by group.
struct Groups {
    std::vector<wxWindow*> eraser, brush, detail, step, colourSliders, always;
};

Groups groupsOf(CorvelFrame* p) {
    Groups g;
    g.eraser = {p->SliderEraserSizeCtrl, p->SliderEraserOpacity};
    g.brush = {p->SliderSizeCtrl, p->SliderWidth, p->SliderSoft, p->SliderCenter, p->SliderFocus,
               p->SliderChaos,    p->SliderNoise, p->SliderSpeed, p->ButtonFill,  p->ButtonSmooth,
               p->ButtonCorvel,   p->ButtonFollow, p->ButtonRibbon, p->SliderFade, p->SliderOpacity,
               p->Button5,        p->Button1,     p->Button2,     p->Button6,     p->BitmapButton1};
    g.detail = {p->SliderDetail};
    g.step = {p->SliderStep};
    g.colourSliders = {p->SliderColor, p->SliderSaturation, p->SliderLum};
    g.always = {p->BitmapButton2,    p->ButtonZoomMinus,  p->ButtonTextZoom, p->ButtonZoomPlus,
                p->BitmapButtonUndo, p->BitmapButtonRedo, p->ButtonClear};
    return g;
}

void expectEnabled(const std::vector<wxWindow*>& windows, bool enabled, const char* group) {
    for (wxWindow* w : windows) EXPECT_EQ(w->IsEnabled(), enabled) << group << ": " << w->GetName();
}

TEST_F(ToolCommands, EachToolEnablesItsOwnControls) {
    struct Case {
        const char* what;
        bool eraser, fillOff, gradient;
        bool eraserOn, brushOn, detailOn, stepOn, colourSlidersOn;
    } cases[] = {
        {"brush", false, false, false, false, true, true, false, true},
        {"brush, Fill off", false, true, false, false, true, false, true, true},
        {"brush, gradient", false, false, true, false, true, true, false, false},
        {"brush, Fill off, gradient", false, true, true, false, true, false, true, false},
        {"eraser", true, false, false, true, false, false, false, false},
        {"eraser, Fill off", true, true, false, true, false, false, false, false},
        {"eraser, gradient", true, false, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Groups g = groupsOf(panel);
        panel->BrushClick();
        if (panel->fillState == c.fillOff) clickButton(panel->ButtonFill);
        f_perpixelz = c.gradient ? COLOR_MODE_GRADIENT : COLOR_MODE_BASIC;
        // Start from the opposite tool, so that every control has to move.
        if (c.eraser) panel->BrushClick();
        else panel->EraserClick();

        clickButton(c.eraser ? panel->ButtonEraser : panel->ButtonBrush);

        EXPECT_EQ(f_eraserz.load(), c.eraser);
        EXPECT_EQ(f_painterz.load(), !c.eraser);
        EXPECT_EQ(rgbOf(panel->ButtonEraser->GetBackgroundColour()), c.eraser ? kChosen : kPlain);
        EXPECT_EQ(rgbOf(panel->ButtonBrush->GetBackgroundColour()), c.eraser ? kPlain : kChosen);
        expectEnabled(g.eraser, c.eraserOn, "eraser");
        expectEnabled(g.brush, c.brushOn, "brush");
        expectEnabled(g.detail, c.detailOn, "detail");
        expectEnabled(g.step, c.stepOn, "step");
        expectEnabled(g.colourSliders, c.colourSlidersOn, "hue, sat, lum");
        expectEnabled(g.always, true, "always");
    }
}

// The swatch of the background, zoom, undo, redo and clear are not the tool's
// to decide: a switch leaves them as they were.
TEST_F(ToolCommands, ToolSwitchesLeaveTheViewAndHistoryButtonsAlone) {
    Groups g = groupsOf(panel);
    for (wxWindow* w : g.always) w->Disable();
    selectMenu(panel, CorvelFrame::ID_MENUERASER);
    expectEnabled(g.always, false, "after the eraser");
    selectMenu(panel, CorvelFrame::ID_MENUBRUSH);
    expectEnabled(g.always, false, "after the brush");
}

TEST_F(ToolCommands, ZoomStepsThroughTheLevelsAndStopsAtBothEnds) {
    const char* labels[] = {"200%", "150%", "100%", "70%", "50%", "35%", "25%", "15%", "10%", "5%"};
    f_scalezRangePos = 0;
    for (int level = 1; level <= 10; ++level) {
        const int want = level > 9 ? 9 : level;
        SCOPED_TRACE(want);
        f_centerTexture = false;
        clickButton(panel->ButtonZoomMinus);
        EXPECT_EQ(f_scalezRangePos.load(), want);
        EXPECT_EQ(panel->ButtonTextZoom->GetLabel(), labels[want]);
        EXPECT_TRUE(f_centerTexture.load());
    }
    for (int level = 8; level >= -1; --level) {
        const int want = level < 0 ? 0 : level;
        SCOPED_TRACE(want);
        f_centerTexture = false;
        selectMenu(panel, CorvelFrame::ID_MENUZOOMIN);
        EXPECT_EQ(f_scalezRangePos.load(), want);
        EXPECT_EQ(panel->ButtonTextZoom->GetLabel(), labels[want]);
        EXPECT_TRUE(f_centerTexture.load());
    }
}

TEST_F(ToolCommands, ZoomResetGoesToTheSizeOfTheImageShown) {
    struct Case {
        int preview;
        bool byButton;
        int level;
        const char* label;
    } cases[] = {
        {PREVIEW_FULLRES, true, 2, "100%"},
        {PREVIEW_HALFRES, true, 4, "50%"},
        {PREVIEW_FULLRES, false, 2, "100%"},
        {PREVIEW_HALFRES, false, 4, "50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preview " << c.preview << (c.byButton ? " button" : " menu"));
        f_scalezRangePos = 8;
        f_preview = c.preview;
        f_centerTexture = false;
        if (c.byButton) clickButton(panel->ButtonTextZoom);
        else selectMenu(panel, CorvelFrame::ID_MENURESETZOOM);
        EXPECT_EQ(f_scalezRangePos.load(), c.level);
        EXPECT_EQ(panel->ButtonTextZoom->GetLabel(), c.label);
        EXPECT_TRUE(f_centerTexture.load());
    }
}

TEST_F(ToolCommands, FullAndHalfResolutionSwitchThePreview) {
    f_scalezRangePos = 2;
    clickButton(panel->ButtonZoomMinus);  // level 3: "70%"
    f_centerTexture = false;
    ASSERT_EQ(panel->ButtonTextZoom->GetLabel(), "70%");
    selectMenu(panel, CorvelFrame::ID_MENURES);
    EXPECT_EQ(f_preview.load(), PREVIEW_HALFRES);
    EXPECT_TRUE(f_changePreview.exchange(false));
    selectMenu(panel, CorvelFrame::ID_MENUFULLRES);
    EXPECT_EQ(f_preview.load(), PREVIEW_FULLRES);
    EXPECT_TRUE(f_changePreview.exchange(false));
    // The zoom is not theirs to change.
    EXPECT_EQ(f_scalezRangePos.load(), 3);
    EXPECT_FALSE(f_centerTexture.load());
    EXPECT_EQ(panel->ButtonTextZoom->GetLabel(), "70%");
}

// An artwork too large for one texture is shown at half size only.
TEST_F(ToolCommands, FullAndHalfResolutionDoNothingForAnArtworkTooLargeForOneTexture) {
    f_presetPreview = 1;
    for (int preview : {PREVIEW_HALFRES, PREVIEW_FULLRES}) {
        f_preview = preview;
        selectMenu(panel, CorvelFrame::ID_MENUFULLRES);
        selectMenu(panel, CorvelFrame::ID_MENURES);
        EXPECT_EQ(f_preview.load(), preview);
        EXPECT_FALSE(f_changePreview.load());
    }
}

TEST_F(ToolCommands, UndoRedoAndClearAskTheEngineAndMarkThePictureChanged) {
    struct Case {
        const char* what;
        std::function<void()> command;
        int code;
    } cases[] = {
        {"undo button", [&] { clickButton(panel->BitmapButtonUndo); }, WORK_UNDO},
        {"undo menu", [&] { selectMenu(panel, CorvelFrame::ID_MENUUNDO); }, WORK_UNDO},
        {"redo button", [&] { clickButton(panel->BitmapButtonRedo); }, WORK_REDO},
        {"redo menu", [&] { selectMenu(panel, CorvelFrame::ID_MENUREDO); }, WORK_REDO},
        {"Clr button", [&] { clickButton(panel->ButtonClear); }, WORK_CLEAR},
        {"clear menu", [&] { selectMenu(panel, CorvelFrame::ID_MENUITEMCLEARARTWORK); }, WORK_CLEAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f_workState = WORK_IDLE;
        f_changedPicture = false;
        c.command();
        EXPECT_EQ(f_workState.load(), c.code);
        EXPECT_TRUE(f_changedPicture.load());
    }
}

// A request made during a stroke waits for the stroke to end instead of
// cutting it off or being lost.
TEST_F(ToolCommands, AnUndoDuringAStrokeWaitsForTheStrokeToEnd) {
    f_workState = WORK_PAINTING;
    clickButton(panel->BitmapButtonUndo);
    clickButton(panel->ButtonClear);
    EXPECT_EQ(f_workState.load(), WORK_PAINTING);
    serveRequests();
    EXPECT_EQ(f_workState.load(), WORK_PAINTING);

    f_workState = WORK_IDLE;  // the stroke ends
    expectUndoThenClear();
}

// Requests reach the engine in the order they were made: one made while the
// engine is idle but an older one still waits goes behind it.
TEST_F(ToolCommands, ARequestMadeOnceTheEngineIsIdleGoesBehindOneStillWaiting) {
    f_workState = WORK_SAVE;  // a save not yet served
    clickButton(panel->BitmapButtonUndo);
    f_workState = WORK_IDLE;  // the engine served the save; the undo still waits
    clickButton(panel->ButtonClear);
    EXPECT_EQ(f_workState.load(), WORK_IDLE);
    expectUndoThenClear();
}

TEST_F(ToolCommands, OnTopGivesTheFocusBackToTheWindowThatHadIt) {
    panel->focusWindow = nullptr;
    panel->OnTop();  // nothing to give it to: nothing happens

    panel->Show();
    panel->Raise();
    wxTheApp->Yield();
    panel->focusWindow = panel->ButtonClear;
    panel->ButtonZoomPlus->SetFocus();
    panel->OnTop();
    wxTheApp->Yield();
    EXPECT_EQ(wxWindow::FindFocus(), panel->ButtonClear);
}

}  // namespace

namespace {
// A key press as the toolkit hands it to the panel before the focused
// control (a slider here) sees it; true when the panel kept it.
// `typed` is the character the key gives, the window system's key symbol
// (the toolkit reports "+" typed as Shift and "=" with the key code of "=").
bool pressOnPanel(CorvelFrame* panel, int code, bool ctrl = false, bool shift = false, int typed = 0) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    event.m_uniChar = code < WXK_START ? code : WXK_NONE;
    event.m_rawCode = typed ? typed : (code < WXK_START ? code : 0);
    event.SetControlDown(ctrl);
    event.SetShiftDown(shift);
    event.SetEventObject(panel->SliderSizeCtrl);
    panel->GetEventHandler()->ProcessEvent(event);
    return !event.GetSkipped();
}
}  // namespace

TEST_F(ToolCommands, MenuKeysActOnThePanelWhateverControlHasTheFocus) {
    int grown = 0;
    struct Case {
        const char* key;
        int code;
        bool ctrl, shift;
        std::function<bool()> done;  // the command's effect is there
        int typed = 0;
    } cases[] = {
        {"-", '-', false, false, [&] { return f_scalezRangePos == 3 && panel->ButtonTextZoom->GetLabel() == "70%"; }},
        {"+ (typed with Shift)", '=', false, true, [&] { return f_scalezRangePos == 2; }, '+'},
        {"+ (without Shift)", '+', false, false, [&] { return panel->ButtonTextZoom->GetLabel() == "150%"; }},
        {"0", '0', false, false, [&] { return f_scalezRangePos == 2; }},
        {"E", 'E', false, false, [&] { return f_eraserz.load() && !f_painterz.load(); }},
        {"Q", 'Q', false, false, [&] { return f_painterz.load() && !f_eraserz.load(); }},
        {"]", ']', false, false, [&] { return (grown = panel->SliderSizeCtrl->GetValue()) > 100; }},
        {"[", '[', false, false, [&] { return panel->SliderSizeCtrl->GetValue() < grown; }},
        {"Delete", WXK_DELETE, false, false, [&] { return f_workState == WORK_CLEAR; }},
        {"Ctrl+Z", 'Z', true, false, [&] { return f_workState == WORK_UNDO; }},
        {"Ctrl+Shift+Z", 'Z', true, true, [&] { return f_workState == WORK_REDO; }},
    };
    f_scalezRangePos = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        f_workState = WORK_IDLE;
        EXPECT_TRUE(pressOnPanel(panel, c.code, c.ctrl, c.shift, c.typed));
        EXPECT_TRUE(c.done());
    }

    // Other keys go on to the focused control (arrows move a slider, as
    // they should); a menu key with a modifier it does not have is no menu
    // key.
    f_workState = WORK_IDLE;
    f_scalezRangePos = 2;
    for (auto [code, ctrl] : std::vector<std::pair<int, bool>>{{'A', false}, {WXK_LEFT, false}, {'-', true}, {'Q', true}}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(pressOnPanel(panel, code, ctrl));
    }
    EXPECT_FALSE(pressOnPanel(panel, '0', false, true, ')'));  // ")" is not "0"
    EXPECT_EQ(f_scalezRangePos.load(), 2);
    EXPECT_TRUE(f_painterz.load());
}
