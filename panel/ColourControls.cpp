// The Color group of the panel: one basic colour or the gradient, the colour
// swatch with its colour dialog or the Gradient dialog, the Hue, Sat and Lum
// sliders, the background swatch and the choice between Lighten and Darken.
#include <algorithm>
#include <cmath>

#include "panel/CorvelFrame.h"

#include "core/Colour.h"
#include "core/GlobalState.h"
#include "dialogs/Choosers.h"
#include "dialogs/ColourButtons.h"
#include "dialogs/GradientDialog.h"
#include "dialogs/Requests.h"
#include "ofw/ofMath.h"

namespace {
// The swatch pictures' sizes.
const wxSize kBasicSwatch(50, 37);
const wxSize kGradientSwatch(49, 50);
const wxSize kBackgroundSwatch(50, 14);

// Backgrounds brighter than this sum of channels are painted on by darkening.
constexpr int kLightBackground = 379;

// A slider position for a hue, saturation or lightness in 0..1: the nearest
// of 0..240, halves away from zero.
int sliderPosition(float v) { return int(std::lround(v * 240.0f)); }

void setSwatch(wxBitmapButton* button, const wxSize& size, const wxColour& colour) {
    button->SetBitmapLabel(paintOneColour(size.x, size.y, colour));
}

// A Hue, Sat or Lum slider at position v: its share of 240 goes to the
// engine, the value text shows the position, the swatch follows.
void basicComponent(CorvelFrame* panel, std::atomic<float>& component, wxStaticText* text, int v) {
    component = ofMap(float(v), 0, 240, 0, 1);
    text->SetLabel(wxString::Format("%i", v));
    raiseFlag(f_setPaletteBasicHSV);
    panel->basicColorBitmap();
}

// Lighten (true) or Darken: the engine's mode, the buttons, the palettes.
void mixingMode(CorvelFrame* panel, bool lighten) {
    f_additive = lighten;
    panel->Button5->SetBackgroundColour(lighten ? panel->activeColour : panel->inactiveColour);
    panel->Button1->SetBackgroundColour(lighten ? panel->inactiveColour : panel->activeColour);
    panel->Button5->Refresh();
    panel->Button1->Refresh();
    raiseFlag(f_setPalette);
}
}  // namespace

void CorvelFrame::OnButton_colour_colorClick(wxCommandEvent&) {
    colourMode = false;
    Button2->SetBackgroundColour(activeColour);
    Button6->SetBackgroundColour(inactiveColour);
    Button2->Refresh();
    Button6->Refresh();
    setSwatch(BitmapButton1, kBasicSwatch, basicColour);
    SliderColor->Enable();
    SliderSaturation->Enable();
    SliderLum->Enable();
    f_perpixelz = COLOR_MODE_BASIC;
}

void CorvelFrame::OnButton_gradientClick(wxCommandEvent&) {
    colourMode = true;
    Button2->SetBackgroundColour(inactiveColour);
    Button6->SetBackgroundColour(activeColour);
    Button2->Refresh();
    Button6->Refresh();
    BitmapButton1->SetBitmapLabel(gradientDialog->GradientBitmap(kGradientSwatch.x, kGradientSwatch.y));
    BitmapButton1->Refresh();
    SliderColor->Disable();
    SliderSaturation->Disable();
    SliderLum->Disable();
    f_perpixelz = COLOR_MODE_GRADIENT;
}

void CorvelFrame::OnBitmapButton_colorClick(wxCommandEvent&) {
    if (colourMode) {
        gradientDialog->Show(true);
        gradientDialog->SetBitmapButtonColor(BitmapButton1);
        BitmapButton1->SetBitmapLabel(gradientDialog->GradientBitmap(kGradientSwatch.x, kGradientSwatch.y));
        BitmapButton1->Refresh();
        return;
    }
    wxColourData data = pickerData(basicColour);
    if (!choosers::chooseColour(this, data)) return;
    const wxColour chosen = data.GetColour();
    const int r = chosen.Red(), g = chosen.Green(), b = chosen.Blue();
    basicColour = wxColour(r, g, b, 255);
    setSwatch(BitmapButton1, kBasicSwatch, basicColour);
    paletteBasicBadd = b;
    paletteBasicGadd = g;
    paletteBasicRadd = r;
    raiseFlag(f_setPalette);

    float h = 0, s = 0, l = 0;
    RGB_2_HSL(float(r), float(g), float(b), h, s, l);
    // The Hue slider ends at 239: a hue that rounds to 240 is the same red.
    const int hue = std::min(sliderPosition(h), 239);
    const int sat = sliderPosition(s);
    const int lum = sliderPosition(l);
    SliderColor->SetValue(hue);
    SliderSaturation->SetValue(sat);
    SliderLum->SetValue(lum);
    StaticTextColor->SetLabel(wxString::Format("%i", hue));
    StaticTextSaturation->SetLabel(wxString::Format("%i", sat));
    StaticTextLum->SetLabel(wxString::Format("%i", lum));
}

void CorvelFrame::OnSliderColorCmdScrollChanged(wxScrollEvent& event) {
    basicComponent(this, paletteBasicH, StaticTextColor, event.GetPosition());
}

void CorvelFrame::OnSliderSaturationCmdScrollChanged(wxScrollEvent& event) {
    basicComponent(this, paletteBasicS, StaticTextSaturation, event.GetPosition());
}

void CorvelFrame::OnSliderLumCmdScrollChanged(wxScrollEvent& event) {
    basicComponent(this, paletteBasicL, StaticTextLum, event.GetPosition());
}

void CorvelFrame::basicColorBitmap() {
    float r = 0, g = 0, b = 0;
    HSL_2_RGB(paletteBasicH, paletteBasicS, paletteBasicL, r, g, b);
    const wxColour colour(truncateChannel(r), truncateChannel(g), truncateChannel(b), 255);
    setSwatch(BitmapButton1, kBasicSwatch, colour);
    basicColour = colour;
}

void CorvelFrame::backgroundColorBitmap() {
    setSwatch(BitmapButton2, kBackgroundSwatch, wxColour(f_bcgR, f_bcgG, f_bcgB, 255));
}

void CorvelFrame::OnBitmapButton_bcgColorClick(wxCommandEvent&) {
    wxColourData data = pickerData(wxColour(f_bcgR, f_bcgG, f_bcgB, 255));
    if (!choosers::chooseColour(this, data)) return;
    const wxColour chosen = data.GetColour();
    const int r = chosen.Red(), g = chosen.Green(), b = chosen.Blue();

    // The colour, the changed mark and the clear reach the engine together:
    // while the engine is busy (a save writing the background into the file
    // and then marking the picture saved, a stroke) all three wait, so the
    // engine never sees the new colour with the old picture and the cleared
    // picture is never taken for the saved one.
    // The swatch and the mixing mode follow when the clear goes out, so that a
    // new or opened artwork finished meanwhile does not leave them showing
    // its background instead.
    postRequest(WORK_CLEAR_FORCED, [this, r, g, b] {
        f_bcgR = r;
        f_bcgG = g;
        f_bcgB = b;
        setSwatch(BitmapButton2, kBackgroundSwatch, wxColour(r, g, b, 255));
        f_changedPicture = true;
        mixingMode(this, r + g + b <= kLightBackground);
    });
}

void CorvelFrame::OnButton_ad_subClick(wxCommandEvent&) { mixingMode(this, true); }

void CorvelFrame::OnButton_darkenClick(wxCommandEvent&) { mixingMode(this, false); }
