// The brush group: slider positions to brush parameters, the mode buttons,
// Fill and Smooth, Reset Brush and the tool size commands.
#include "PanelTestSupport.h"

#include <functional>

namespace {

using BrushControls = PanelTest;

// The RGB triples that button backgrounds are compared against: kChosen marks the selected mode or
// a switch that is on, and kPlain marks the others.
const std::vector<int> kChosen{245, 180, 110}, kPlain{240, 240, 240};

// colourOf reduces a window's background to an RGB list through rgbOf, so a button can be compared
// directly with kChosen or kPlain.
std::vector<int> colourOf(wxWindow* w) { return rgbOf(w->GetBackgroundColour()); }

// A slider position and what the engine must read from it.
struct SliderCase {
    const char* what;
    // A member pointer into CorvelFrame, applied to the fixture's panel with ->*, so a single
    // table can name every slider and its label.
    wxSlider* CorvelFrame::*slider;
    wxStaticText* CorvelFrame::*text;
    int position;
    // read returns the engine parameter as a double, so int and float atomics can share one
    // EXPECT_NEAR.
    std::function<double()> read;
    double expected;
    // True for the thirteen cases from Size to Noise and false for the seven from Detail onward.
    // The loop checks both ways, so a slider that must not rebuild the chain fails if it asks for
    // a rebuild.
    bool reseeds;  // the particle chain is built anew
};

TEST_F(BrushControls, SliderPositionsGiveTheirWorkedValues) {
    // i and f wrap an atomic in a closure that captures it by reference. read therefore loads the
    // value at check time, after the scroll, not when the table is built.
    auto i = [](std::atomic<int>& v) { return [&v] { return double(v.load()); }; };
    auto f = [](std::atomic<float>& v) { return [&v] { return double(v.load()); }; };
    // The worked values are not the positions themselves. Size 1 reads 2 particles. Width reads a
    // quarter of the position (4 reads 1.0, 10 reads 2.5). Chaos 70 reads 300 - 3*70 = 90. Fade
    // falls as the position rises (1 reads 10, 10 reads 1) but reads 0 at 0. Eraser Opacity 1
    // reads 0.01.
    const SliderCase cases[] = {
        {"Size 1", &CorvelFrame::SliderSizeCtrl, &CorvelFrame::StaticTextSize, 1, i(f_PartNum), 2, true},
        {"Size 100", &CorvelFrame::SliderSizeCtrl, &CorvelFrame::StaticTextSize, 100, i(f_PartNum), 100, true},
        {"Size 300", &CorvelFrame::SliderSizeCtrl, &CorvelFrame::StaticTextSize, 300, i(f_PartNum), 300, true},
        {"Width 4", &CorvelFrame::SliderWidth, &CorvelFrame::StaticTextWidth, 4, f(f_NormLen), 1.0, true},
        {"Width 10", &CorvelFrame::SliderWidth, &CorvelFrame::StaticTextWidth, 10, f(f_NormLen), 2.5, true},
        {"Step 7", &CorvelFrame::SliderStep, &CorvelFrame::StaticTextStep, 7, i(f_PartStep), 7, true},
        {"Soft 85", &CorvelFrame::SliderSoft, &CorvelFrame::StaticText14, 85, f(f_velInf), 0.1532, true},
        {"Soft 80", &CorvelFrame::SliderSoft, &CorvelFrame::StaticText14, 80, f(f_velInf), 0.2036, true},
        {"Speed 90", &CorvelFrame::SliderSpeed, &CorvelFrame::StaticTextSpeed, 90, f(f_slow1), 0.8821, true},
        {"Center 20", &CorvelFrame::SliderCenter, &CorvelFrame::StaticText15, 20, f(f_mass1), 50, true},
        {"Focus 25", &CorvelFrame::SliderFocus, &CorvelFrame::StaticTextFocus, 25, f(f_mass2), 1.00075, true},
        {"Chaos 70", &CorvelFrame::SliderChaos, &CorvelFrame::StaticTextChaos, 70, f(f_DistZ), 90, true},
        {"Noise 33", &CorvelFrame::SliderNoise, &CorvelFrame::StaticTextNoise, 33, f(f_randd), 33, true},
        {"Detail 3", &CorvelFrame::SliderDetail, &CorvelFrame::StaticTextDetail, 3, i(f_paintDetail), 3, false},
        {"Fade 0", &CorvelFrame::SliderFade, &CorvelFrame::StaticTextFade, 0, f(f_fadez), 0, false},
        {"Fade 1", &CorvelFrame::SliderFade, &CorvelFrame::StaticTextFade, 1, f(f_fadez), 10, false},
        {"Fade 10", &CorvelFrame::SliderFade, &CorvelFrame::StaticTextFade, 10, f(f_fadez), 1, false},
        {"Opacity 55", &CorvelFrame::SliderOpacity, &CorvelFrame::StaticTextOpacity, 55, f(f_opacityz), 55, false},
        {"Eraser Size 120", &CorvelFrame::SliderEraserSizeCtrl, &CorvelFrame::StaticTextEraserSize, 120,
         f(f_eraserzSize), 120, false},
        {"Eraser Opacity 1", &CorvelFrame::SliderEraserOpacity, &CorvelFrame::StaticTextEraserOpacity, 1,
         f(f_eraserzOpacity), 0.01, false},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the flag before each case means the check after the scroll sees only this
        // slider's rebuild request.
        f_setStrings = false;
        (panel->*c.slider)->Enable();
        scrollSlider(panel->*c.slider, c.position);
        // The 5e-5 tolerance covers the four- and five-decimal expected values such as 0.1532 and
        // 1.00075.
        EXPECT_NEAR(c.read(), c.expected, 5e-5);
        // The text beside the slider shows the position, not the value.
        EXPECT_EQ((panel->*c.text)->GetLabel(), wxString::Format("%i", c.position));
        EXPECT_EQ(f_setStrings.load(), c.reseeds);
    }
}

// A drag reports thumb-track events, a click on the track page events, the
// release the others: each moves the parameter.
TEST_F(BrushControls, EveryKindOfScrollEventMovesTheParameter) {
    // All five scroll event kinds go to the same Chaos slider in turn.
    const wxEventType kinds[] = {wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                                 wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
    // The position rises by 5 for each kind, so every kind must produce a new value. A kind the
    // handler ignored would leave the previous value and fail.
    int position = 40;
    for (wxEventType kind : kinds) {
        SCOPED_TRACE(position);
        scrollSlider(panel->SliderChaos, position, kind);
        // Chaos reads 300 - 3*position. For example, 40 gives 180 and the last kind, at 60, gives
        // 120.
        EXPECT_FLOAT_EQ(f_DistZ.load(), 300.0f - 3.0f * position);
        EXPECT_EQ(panel->StaticTextChaos->GetLabel(), wxString::Format("%i", position));
        position += 5;
    }
}

TEST_F(BrushControls, ModeButtonsChooseOneModeAndReseedTheBrush) {
    struct Case {
        wxButton* CorvelFrame::*button;
        int mode;
    } cases[] = {
        {&CorvelFrame::ButtonFollow, MODE_FOLLOW},
        {&CorvelFrame::ButtonRibbon, MODE_RIBBON},
        {&CorvelFrame::ButtonRibbon, MODE_RIBBON},  // the chosen one again
        {&CorvelFrame::ButtonCorvel, MODE_CORVEL},
    };
    // Every mode button is checked after each click, so exactly one may show kChosen.
    wxButton* CorvelFrame::*all[] = {&CorvelFrame::ButtonCorvel, &CorvelFrame::ButtonFollow,
                                     &CorvelFrame::ButtonRibbon};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        f_setStrings = false;
        clickButton(panel->*c.button);
        EXPECT_EQ(f_modes.load(), c.mode);
        EXPECT_TRUE(f_setStrings.load());
        for (auto b : all) EXPECT_EQ(colourOf(panel->*b), b == c.button ? kChosen : kPlain);
    }
}

TEST_F(BrushControls, FillSwitchesBetweenDetailAndStep) {
    // Fill starts on, so the first click turns it off. That disables Detail and enables Step, and
    // the second click reverses both.
    clickButton(panel->ButtonFill);
    EXPECT_FALSE(panel->fillState);
    EXPECT_FALSE(f_fillz.load());
    EXPECT_EQ(colourOf(panel->ButtonFill), kPlain);
    EXPECT_FALSE(panel->SliderDetail->IsEnabled());
    EXPECT_TRUE(panel->SliderStep->IsEnabled());

    clickButton(panel->ButtonFill);
    EXPECT_TRUE(panel->fillState);
    EXPECT_TRUE(f_fillz.load());
    EXPECT_EQ(colourOf(panel->ButtonFill), kChosen);
    EXPECT_TRUE(panel->SliderDetail->IsEnabled());
    EXPECT_FALSE(panel->SliderStep->IsEnabled());
}

TEST_F(BrushControls, SmoothSwitchesCurvedPaths) {
    // Smooth also starts on: the first click turns the curved paths off, and the second click
    // turns them back on.
    clickButton(panel->ButtonSmooth);
    EXPECT_FALSE(panel->smoothState);
    EXPECT_FALSE(f_spline.load());
    EXPECT_EQ(colourOf(panel->ButtonSmooth), kPlain);
    clickButton(panel->ButtonSmooth);
    EXPECT_TRUE(panel->smoothState);
    EXPECT_TRUE(f_spline.load());
    EXPECT_EQ(colourOf(panel->ButtonSmooth), kChosen);
}

// Moves every brush control away from its start, so that a reset shows.
void disturbBrush(CorvelFrame* panel) {
    // Each slider goes to one below its maximum. Step and Opacity are left out of this list.
    for (wxSlider* s : {panel->SliderSizeCtrl, panel->SliderWidth, panel->SliderSoft, panel->SliderSpeed,
                        panel->SliderCenter, panel->SliderFocus, panel->SliderChaos, panel->SliderNoise,
                        panel->SliderDetail, panel->SliderFade})
        scrollSlider(s, s->GetMax() - 1);
    // Smooth starts on and Corvel starts chosen, so these clicks leave both away from what the
    // reset must restore.
    clickButton(panel->ButtonSmooth);
    clickButton(panel->ButtonRibbon);
}

// Checks every brush slider and its label at the reset position, Fill, Smooth and Corvel chosen,
// and the engine asked to set up its brush parameters.
void expectBrushControlsAtReset(CorvelFrame* panel) {
    struct Row {
        wxSlider* slider;
        wxStaticText* text;
        int position;
    } rows[] = {
        {panel->SliderSizeCtrl, panel->StaticTextSize, 100}, {panel->SliderWidth, panel->StaticTextWidth, 4},
        {panel->SliderSoft, panel->StaticText14, 80},        {panel->SliderCenter, panel->StaticText15, 20},
        {panel->SliderFocus, panel->StaticTextFocus, 25},    {panel->SliderChaos, panel->StaticTextChaos, 70},
        {panel->SliderNoise, panel->StaticTextNoise, 0},     {panel->SliderSpeed, panel->StaticTextSpeed, 90},
        {panel->SliderStep, panel->StaticTextStep, 1},       {panel->SliderFade, panel->StaticTextFade, 1},
        {panel->SliderDetail, panel->StaticTextDetail, 1},
    };
    for (const Row& r : rows) {
        // The slider's name is traced, so a failing row can be told apart from the others.
        SCOPED_TRACE(r.slider->GetName().ToStdString());
        EXPECT_EQ(r.slider->GetValue(), r.position);
        EXPECT_EQ(r.text->GetLabel(), wxString::Format("%i", r.position));
    }
    EXPECT_EQ(colourOf(panel->ButtonFill), kChosen);
    EXPECT_EQ(colourOf(panel->ButtonSmooth), kChosen);
    EXPECT_EQ(colourOf(panel->ButtonCorvel), kChosen);
    EXPECT_EQ(colourOf(panel->ButtonFollow), kPlain);
    EXPECT_EQ(colourOf(panel->ButtonRibbon), kPlain);
    EXPECT_TRUE(panel->fillState && panel->smoothState);
    EXPECT_TRUE(f_fillz.load() && f_spline.load());
    // The reset signals the engine through this flag, rather than through the slider handlers.
    EXPECT_TRUE(f_setupBrushParameters.load());
}

// The sliders move without their handlers: the parameters are the engine's
// to reset, so what the sliders last sent stays until it does.
TEST_F(BrushControls, ResetBrushMovesTheControlsAndLeavesTheParametersToTheEngine) {
    disturbBrush(panel);
    scrollSlider(panel->SliderOpacity, 55);
    // The engine values are taken before the reset, so the checks after it can show that the reset
    // left them as the sliders last sent them.
    const float opacity = f_opacityz;
    const int partNum = f_PartNum;
    const float soft = f_velInf, fade = f_fadez;
    f_setStrings = false;
    selectMenu(panel, CorvelFrame::ID_MENUITEMRESETBRUSH);
    expectBrushControlsAtReset(panel);
    EXPECT_EQ(f_PartNum.load(), partNum);
    EXPECT_EQ(f_velInf.load(), soft);
    EXPECT_EQ(f_fadez.load(), fade);
    EXPECT_FALSE(f_setStrings.load());
    // The reset turns Fill back on, so Step is disabled and Detail enabled, as after the second
    // Fill click.
    EXPECT_FALSE(panel->SliderStep->IsEnabled());
    EXPECT_TRUE(panel->SliderDetail->IsEnabled());
    // Opacity is not part of the brush reset.
    EXPECT_EQ(panel->SliderOpacity->GetValue(), 55);
    EXPECT_EQ(panel->StaticTextOpacity->GetLabel(), "55");
    EXPECT_EQ(f_opacityz.load(), opacity);
}

TEST_F(BrushControls, ResetBrushWithTheEraserActiveKeepsTheBrushSetDisabled) {
    // The eraser becomes the active tool before the reset, and its size slider is moved away from
    // where it started.
    panel->EraserClick();
    scrollSlider(panel->SliderEraserSizeCtrl, 80);
    selectMenu(panel, CorvelFrame::ID_MENUITEMRESETBRUSH);
    expectBrushControlsAtReset(panel);
    EXPECT_TRUE(f_eraserz.load());
    EXPECT_EQ(colourOf(panel->ButtonEraser), kChosen);
    // After the reset with the eraser active, the brush's size, detail, step and fill controls
    // stay disabled, and so do the eraser's own two sliders.
    for (wxWindow* w : {(wxWindow*)panel->SliderSizeCtrl, (wxWindow*)panel->SliderDetail,
                        (wxWindow*)panel->SliderStep, (wxWindow*)panel->ButtonFill,
                        (wxWindow*)panel->SliderEraserSizeCtrl, (wxWindow*)panel->SliderEraserOpacity})
        EXPECT_FALSE(w->IsEnabled()) << w->GetName();
    EXPECT_EQ(panel->SliderEraserSizeCtrl->GetValue(), 80);  // its position is not the brush's

    // Going to the brush and back to the eraser enables the eraser sliders again, which the reset
    // alone did not.
    panel->BrushClick();
    panel->EraserClick();
    EXPECT_TRUE(panel->SliderEraserSizeCtrl->IsEnabled());
    EXPECT_TRUE(panel->SliderEraserOpacity->IsEnabled());
}

TEST_F(BrushControls, ResetBrushAfterFillOffLeavesDetailDisabledUntilTheNextSwitch) {
    // Fill is off before the reset. The reset turns it back on and disables Step, but Detail stays
    // disabled until BrushClick applies the fill state.
    clickButton(panel->ButtonFill);
    selectMenu(panel, CorvelFrame::ID_MENUITEMRESETBRUSH);
    EXPECT_EQ(colourOf(panel->ButtonFill), kChosen);
    EXPECT_TRUE(panel->fillState);
    EXPECT_FALSE(panel->SliderStep->IsEnabled());
    EXPECT_FALSE(panel->SliderDetail->IsEnabled());

    panel->BrushClick();
    EXPECT_TRUE(panel->SliderDetail->IsEnabled());
    EXPECT_FALSE(panel->SliderStep->IsEnabled());
}

// Tool Size - and + move the active tool's size by their own step and put
// its slider and text where that size lies, without re-seeding the brush.
TEST_F(BrushControls, ToolSizeCommandsStepTheActiveTool) {
    struct Case {
        bool eraser;
        float start;
        long command;
        // stored is the tool's size in the engine after the command, and shown is the slider
        // position and label.
        float stored;
        int shown;
    } cases[] = {
        {false, 2, CorvelFrame::ID_MENUTOOLMINUS, 2, 1},
        {false, 3, CorvelFrame::ID_MENUTOOLMINUS, 2, 1},
        {false, 49, CorvelFrame::ID_MENUTOOLPLUS, 50, 49},
        {false, 50, CorvelFrame::ID_MENUTOOLPLUS, 52, 51},
        {false, 100, CorvelFrame::ID_MENUTOOLPLUS, 103, 102},
        {false, 100, CorvelFrame::ID_MENUTOOLMINUS, 97, 96},
        {false, 298, CorvelFrame::ID_MENUTOOLPLUS, 300, 300},
        {false, 300, CorvelFrame::ID_MENUTOOLPLUS, 300, 300},
        {false, 300, CorvelFrame::ID_MENUTOOLMINUS, 293, 292},
        {true, 1, CorvelFrame::ID_MENUTOOLMINUS, 1, 1},
        {true, 1.5f, CorvelFrame::ID_MENUTOOLMINUS, 1, 1},
        {true, 35, CorvelFrame::ID_MENUTOOLMINUS, 34, 34},
        {true, 35, CorvelFrame::ID_MENUTOOLPLUS, 36, 36},
        {true, 100, CorvelFrame::ID_MENUTOOLPLUS, 103, 103},
        {true, 199, CorvelFrame::ID_MENUTOOLPLUS, 200, 200},
        {true, 200, CorvelFrame::ID_MENUTOOLPLUS, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.eraser ? "eraser " : "brush ") << c.start
                                        << (c.command == CorvelFrame::ID_MENUTOOLPLUS ? " +" : " -"));
        if (c.eraser) panel->EraserClick();
        else panel->BrushClick();
        // Both sizes get a baseline first, so the other tool's size can be checked as unchanged
        // after the command.
        f_PartNum = 100;
        f_eraserzSize = 35;
        if (c.eraser) f_eraserzSize = c.start;
        else f_PartNum = int(c.start);
        // Both sliders are put at 7, a position unrelated to any size here, so the test can see
        // that the other tool's slider was left where it was.
        panel->SliderSize(7);
        panel->SliderEraserSize(7);
        // Cleared so that the final check shows the size command did not ask for the particle
        // chain to be rebuilt.
        f_setStrings = false;

        selectMenu(panel, c.command);

        wxSlider* slider = c.eraser ? panel->SliderEraserSizeCtrl : panel->SliderSizeCtrl;
        wxStaticText* text = c.eraser ? panel->StaticTextEraserSize : panel->StaticTextSize;
        if (c.eraser) EXPECT_EQ(f_eraserzSize.load(), c.stored);
        else EXPECT_EQ(f_PartNum.load(), int(c.stored));
        EXPECT_EQ(slider->GetValue(), c.shown);
        EXPECT_EQ(text->GetLabel(), wxString::Format("%i", c.shown));
        // The other tool keeps its size and its slider.
        if (c.eraser) EXPECT_EQ(f_PartNum.load(), 100);
        else EXPECT_EQ(f_eraserzSize.load(), 35.0f);
        EXPECT_EQ((c.eraser ? panel->SliderSizeCtrl : panel->SliderEraserSizeCtrl)->GetValue(), 7);
        EXPECT_FALSE(f_setStrings.load());
    }
}

}  // namespace
