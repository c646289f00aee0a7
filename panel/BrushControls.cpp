// The brush group and the sliders that work like it: slider positions become
// the brush, opacity and eraser parameters the engine reads every frame; the
// mode buttons, Fill and Smooth, Reset Brush and the tool size commands.
#include "panel/CorvelFrame.h"

#include "core/GlobalState.h"
#include "ofw/ofMath.h"
#include "panel/ButtonLook.h"

namespace {

// The label shows the raw slider position, not the mapped value.
void showPosition(wxStaticText* text, int position) { text->SetLabel(wxString::Format("%i", position)); }

// The tool size step: larger tools move in larger steps.
int toolSizeStep(double size) { return int(size * 0.02 + 1); }

}  // namespace

// ---- sliders ------------------------------------------------------------------
// Each stores its parameter first and only then asks for a new particle chain.

void CorvelFrame::OnSliderSizeCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // Slider 1..300 maps onto 2..300 particles: 1 gives 2, 300 gives 300, 150 gives 150.50,
    // truncated to 150.
    f_PartNum = int(ofMap(float(v), 1, 300, 2, 300));
    showPosition(StaticTextSize, v);
    raiseFlag(f_setStrings);
}

void CorvelFrame::OnSliderWidthCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // Each notch adds 0.25: position 4 gives 1.0.
    f_NormLen = ofMap(float(v), 0, 10, 0, 2.5f);
    showPosition(StaticTextWidth, v);
    raiseFlag(f_setStrings);
}

void CorvelFrame::OnSliderStepCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // An identity map, truncated to int.
    f_PartStep = int(ofMap(float(v), 1, 20, 1, 20));
    showPosition(StaticTextStep, v);
    raiseFlag(f_setStrings);
}

void CorvelFrame::OnSliderSoftCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // A reversed range: 1 gives 1 and 100 gives 0.002, so a higher position makes f_velInf
    // smaller.
    f_velInf = ofMap(float(v), 1, 100, 1, 0.002f);
    showPosition(StaticText14, v);
    raiseFlag(f_setStrings);
}

void CorvelFrame::OnSliderSpeedCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // 1 gives 0.1, 100 gives 0.97, and 90 gives about 0.882.
    f_slow1 = ofMap(float(v), 1, 100, 0.1f, 0.97f);
    showPosition(StaticTextSpeed, v);
    raiseFlag(f_setStrings);
}

void CorvelFrame::OnSliderCenterCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // Position 20 gives 50.
    f_mass1 = ofMap(float(v), 0, 100, 0, 250);
    showPosition(StaticText15, v);
    raiseFlag(f_setStrings);
}

void CorvelFrame::OnSliderFocusCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // Position 0 gives 0.001, not 0; 25 gives about 1.0.
    f_mass2 = ofMap(float(v), 0, 100, 0.001f, 4);
    showPosition(StaticTextFocus, v);
    raiseFlag(f_setStrings);
}

void CorvelFrame::OnSliderChaosCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // Reversed: 0 gives 300, 100 gives 0, 70 gives 90.
    f_DistZ = ofMap(float(v), 0, 100, 300, 0);
    showPosition(StaticTextChaos, v);
    raiseFlag(f_setStrings);
}

void CorvelFrame::OnSliderNoiseCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    f_randd = ofMap(float(v), 0, 100, 0, 100);
    showPosition(StaticTextNoise, v);
    raiseFlag(f_setStrings);
}

void CorvelFrame::OnSliderDetailCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // Detail, Fade, Opacity and the eraser sliders store their value without raising f_setStrings.
    f_paintDetail = int(ofMap(float(v), 1, 4, 1, 4));
    showPosition(StaticTextDetail, v);
}

void CorvelFrame::OnSliderFadeCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // Position 0 is no fade; 1..10 fade from fast (10) to slow (1). The
    // value is worked out first so the engine never sees the bare position.
    f_fadez = v == 0 ? 0.0f : ofMap(float(v), 1, 10, 10, 1);
    showPosition(StaticTextFade, v);
}

void CorvelFrame::OnSliderOpacityCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    f_opacityz = ofMap(float(v), 1, 100, 1, 100);
    showPosition(StaticTextOpacity, v);
}

void CorvelFrame::OnSliderEraserSizeCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    f_eraserzSize = ofMap(float(v), 1, 200, 1, 200);
    showPosition(StaticTextEraserSize, v);
}

void CorvelFrame::OnSliderEraserOpacityCmdScrollChanged(wxScrollEvent& event) {
    const int v = event.GetPosition();
    // Position 50 gives 0.5.
    f_eraserzOpacity = ofMap(float(v), 0, 100, 0, 1);
    showPosition(StaticTextEraserOpacity, v);
}

// ---- brush modes ----------------------------------------------------------------

namespace {
void chooseMode(CorvelFrame& frame, int mode) {
    // buttons is indexed by mode value, so MODE_CORVEL through MODE_RIBBON must be 0, 1 and 2 in
    // that order.
    wxButton* buttons[] = {frame.ButtonCorvel, frame.ButtonFollow, frame.ButtonRibbon};
    for (int m = MODE_CORVEL; m <= MODE_RIBBON; ++m)
        showButtonColour(buttons[m], m == mode ? frame.activeColour : frame.inactiveColour);
    // The mode is stored before the flag is raised, as the sliders do.
    f_modes = mode;
    raiseFlag(f_setStrings);
}
}  // namespace

void CorvelFrame::OnButtonCorvelClick(wxCommandEvent&) { chooseMode(*this, MODE_CORVEL); }
void CorvelFrame::OnButtonFollowClick(wxCommandEvent&) { chooseMode(*this, MODE_FOLLOW); }
void CorvelFrame::OnButtonRibbonClick(wxCommandEvent&) { chooseMode(*this, MODE_RIBBON); }

// ---- Fill and Smooth ------------------------------------------------------------

// Fill sweeps the band between neighbouring paths (Detail applies); without
// it each particle draws its own line (Step applies).
void CorvelFrame::OnButton4Click(wxCommandEvent&) {
    // fillState is the frame's own record of the toggle; f_fillz is the copy the engine reads.
    const bool on = !fillState;
    showButtonColour(ButtonFill, on ? activeColour : inactiveColour);
    SliderDetail->Enable(on);
    SliderStep->Enable(!on);
    fillState = on;
    f_fillz = on;
}

void CorvelFrame::OnButton3Click(wxCommandEvent&) {
    const bool on = !smoothState;
    showButtonColour(ButtonSmooth, on ? activeColour : inactiveColour);
    smoothState = on;
    f_spline = on;
}

// ---- Reset Brush ----------------------------------------------------------------

// Puts the brush controls back to their start positions without running the
// slider handlers; the engine resets the parameters themselves.
void CorvelFrame::OnMenuItemResetBrushSelected(wxCommandEvent&) {
    struct Row {
        wxSlider* slider;
        wxStaticText* text;
        int position;
    } rows[] = {
        {SliderSizeCtrl, StaticTextSize, 100}, {SliderWidth, StaticTextWidth, 4},
        {SliderSoft, StaticText14, 80},        {SliderCenter, StaticText15, 20},
        {SliderFocus, StaticTextFocus, 25},    {SliderChaos, StaticTextChaos, 70},
        {SliderNoise, StaticTextNoise, 0},     {SliderSpeed, StaticTextSpeed, 90},
        {SliderStep, StaticTextStep, 1},       {SliderFade, StaticTextFade, 1},
        {SliderDetail, StaticTextDetail, 1},
    };
    // Opacity and the eraser sliders are not in the table, so they keep their positions.
    for (const Row& r : rows) showPosition(r.text, r.position);
    for (const Row& r : rows) r.slider->SetValue(r.position);

    // Fill and Smooth end up on, the same pairing the toggles keep.
    showButtonColour(ButtonFill, activeColour);
    fillState = true;
    f_fillz = true;
    showButtonColour(ButtonSmooth, activeColour);
    smoothState = true;
    f_spline = true;

    showButtonColour(ButtonCorvel, activeColour);
    showButtonColour(ButtonFollow, inactiveColour);
    showButtonColour(ButtonRibbon, inactiveColour);

    // Step is disabled because Fill is now on, as the Fill toggle does.
    SliderStep->Disable();
    SliderEraserSizeCtrl->Disable();
    SliderEraserOpacity->Disable();

    // Raised last, after every control shows its start state.
    raiseFlag(f_setupBrushParameters);
}

// ---- Tool Size - and + ----------------------------------------------------------

namespace {
void changeToolSize(CorvelFrame& frame, int direction) {
    // Acts on each active tool; painter and eraser can both change in one call.
    if (f_painterz) {
        const int n = f_PartNum;
        // At 100 particles the step is int(100 * 0.02 + 1) = 3, so plus gives 103; below 50 it is
        // 1.
        int next = n + direction * toolSizeStep(n);
        // Clamped to the Size slider's particle range, 2..300.
        if (next < 2) next = 2;
        if (next > 300) next = 300;
        f_PartNum = next;
        // The inverse of the Size handler's mapping, truncated: 103 particles give position 102.
        frame.SliderSize(int(ofMap(float(next), 2, 300, 1, 300)));
    }
    if (f_eraserz) {
        const float x = f_eraserzSize;
        // The step comes from the float size: 50 gives int(2.0) = 2.
        float next = x + float(direction * toolSizeStep(x));
        if (next < 1) next = 1;
        if (next > 200) next = 200;
        f_eraserzSize = next;
        frame.SliderEraserSize(int(ofMap(next, 1, 200, 1, 200)));
    }
}
}  // namespace

void CorvelFrame::OnMenuItemToolSizeMinus(wxCommandEvent&) { changeToolSize(*this, -1); }
void CorvelFrame::OnMenuItemToolSizePlus(wxCommandEvent&) { changeToolSize(*this, +1); }
