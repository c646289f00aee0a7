// The room the panel's texts need.
//
// The panel's outer size is fixed, and the window manager's frame takes its
// sides out of it: under a window manager with wide frame sides the client
// area is narrower than the rows of sliders were laid out for. The texts
// keep the room they need there: a slider row that does not fit gives up
// slider width instead, and where there is room the sliders keep their own.
#include <algorithm>
#include <cstdlib>

#include "panel/CorvelFrame.h"

namespace {
// A slider is not made narrower than this: it can still be dragged.
constexpr int kNarrowestSlider = 20;

// The number of digits of the widest value a slider can take.
int digitsOf(const wxSlider* slider) {
    int widest = std::max(std::abs(slider->GetMin()), std::abs(slider->GetMax()));
    int digits = 1;
    while (widest >= 10) {
        widest /= 10;
        ++digits;
    }
    return digits;
}

// The width a text needs for any number of that many digits in its font,
// the space the toolkit keeps around a text included.
int widestNumberWidth(wxStaticText* text, int digits) {
    const wxString shown = text->GetLabel();
    const int around = std::max(0, text->GetBestSize().x - text->GetTextExtent(shown).x);
    int widest = 0;
    for (wxChar d = '0'; d <= '9'; ++d) widest = std::max(widest, text->GetTextExtent(wxString(d, digits)).x);
    return widest + around;
}
}  // namespace

void CorvelFrame::reserveTextRoom() {
    // Rows side by side share a line.
    sliderRows = {
        {StaticText1, SliderColor, StaticTextColor, 0},
        {StaticText3, SliderSaturation, StaticTextSaturation, 1},
        {StaticText2, SliderLum, StaticTextLum, 2},
        {StaticText16, SliderOpacity, StaticTextOpacity, 3},
        {StaticText4, SliderSizeCtrl, StaticTextSize, 4},
        {StaticText22, SliderWidth, StaticTextWidth, 5},
        {StaticText23, SliderStep, StaticTextStep, 5},
        {StaticText5, SliderSoft, StaticText14, 6},
        {StaticText21, SliderSpeed, StaticTextSpeed, 7},
        {StaticText6, SliderCenter, StaticText15, 8},
        {StaticText7, SliderFocus, StaticTextFocus, 9},
        {StaticText8, SliderChaos, StaticTextChaos, 10},
        {StaticText9, SliderNoise, StaticTextNoise, 11},
        {StaticText11, SliderDetail, StaticTextDetail, 12},
        {StaticText10, SliderFade, StaticTextFade, 12},
        {StaticText12, SliderEraserSizeCtrl, StaticTextEraserSize, 13},
        {StaticText13, SliderEraserOpacity, StaticTextEraserOpacity, 14},
    };
    for (SliderRow& row : sliderRows) {
        row.sliderWidth = row.slider->GetMinSize().x;
        // A label keeps its width, or takes its text's where that is wider
        // ("Opacity" is wider than its place in this font).
        const wxSize label = row.label->GetMinSize();
        row.label->SetMinSize(wxSize(std::max(label.x, row.label->GetBestSize().x), label.y));
        row.widestValue = widestNumberWidth(row.value, digitsOf(row.slider));
    }
}

bool CorvelFrame::Layout() {
    const int clientWidth = GetClientSize().x;
    for (const SliderRow& row : sliderRows) row.slider->SetMinSize(wxSize(row.sliderWidth, row.slider->GetMinSize().y));
    const bool laidOut = wxFrame::Layout();
    if (clientWidth <= 0 || sliderRows.empty()) return laidOut;
    // A line of rows short of room: a text or a slider given less than it
    // needs, standing partly outside the client area, or a value text whose
    // widest value would reach past it (a value text grows to the right as
    // its number grows). Its sliders give up that much between them, the
    // widest first, and the panel is laid out again until every line fits.
    for (int pass = 0; pass < 4; ++pass) {
        bool narrowed = false;
        for (size_t first = 0; first < sliderRows.size();) {
            size_t end = first + 1;
            while (end < sliderRows.size() && sliderRows[end].line == sliderRows[first].line) ++end;
            int lack = 0;
            for (size_t i = first; i < end; ++i) {
                const SliderRow& row = sliderRows[i];
                for (const wxWindow* w : {(wxWindow*)row.label, (wxWindow*)row.slider, (wxWindow*)row.value}) {
                    const wxRect at = w->GetRect();
                    lack = std::max(
                        {lack, w->GetEffectiveMinSize().x - at.width, at.GetRight() + 1 - clientWidth, -at.x});
                }
                lack = std::max(lack, row.value->GetPosition().x + row.widestValue - clientWidth);
            }
            for (; lack > 0; --lack) {
                wxSlider* widest = nullptr;
                for (size_t i = first; i < end; ++i) {
                    wxSlider* s = sliderRows[i].slider;
                    if (s->GetMinSize().x > kNarrowestSlider && (!widest || s->GetMinSize().x > widest->GetMinSize().x))
                        widest = s;
                }
                if (!widest) break;
                widest->SetMinSize(widest->GetMinSize() - wxSize(1, 0));
                narrowed = true;
            }
            first = end;
        }
        if (!narrowed) break;
        wxFrame::Layout();
    }
    return laidOut;
}
