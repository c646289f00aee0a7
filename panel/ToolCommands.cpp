// The Tools group and its menu items: brush or eraser (each with its own set
// of usable controls), zoom, full or half resolution, undo, redo, clear, and
// giving the keyboard focus back.
#include "panel/CorvelFrame.h"

#include "core/GlobalState.h"
#include "dialogs/Requests.h"
#include "panel/ButtonLook.h"

namespace {

// Enables the controls that belong to the chosen tool and disables the rest.
// The background swatch, zoom, undo, redo and clear stay as they are.
void enableToolControls(CorvelFrame& f, bool brush) {
    for (wxWindow* w : {(wxWindow*)f.SliderEraserSizeCtrl, (wxWindow*)f.SliderEraserOpacity}) w->Enable(!brush);
    for (wxWindow* w : {f.SliderSizeCtrl, f.SliderWidth, f.SliderSoft, f.SliderCenter, f.SliderFocus,
                        f.SliderChaos, f.SliderNoise, f.SliderSpeed, f.SliderFade, f.SliderOpacity})
        w->Enable(brush);
    for (wxWindow* w : {f.ButtonFill, f.ButtonSmooth, f.ButtonCorvel, f.ButtonFollow, f.ButtonRibbon, f.Button5,
                        f.Button1, f.Button2, f.Button6})
        w->Enable(brush);
    f.BitmapButton1->Enable(brush);
    f.SliderDetail->Enable(brush && f.fillState);
    f.SliderStep->Enable(brush && !f.fillState);
    // Hue, saturation and lightness set the single colour: of no use while
    // a gradient paints.
    const bool basic = brush && f_perpixelz == COLOR_MODE_BASIC;
    for (wxWindow* w : {f.SliderColor, f.SliderSaturation, f.SliderLum}) w->Enable(basic);
}

// Shows the zoom level's factor in per cent on the zoom button and asks the
// engine to apply it.
void showAndApplyZoom(CorvelFrame& f, int level) {
    f_scalezRangePos = level;
    f.ButtonTextZoom->SetLabel(wxString::Format("%.0f", kZoomLevels[level] * 100.0) + "%");
    raiseFlag(f_centerTexture);
}

constexpr int kLastZoomLevel = 9;
constexpr int kFullSizeLevel = 2;  // 100 %
constexpr int kHalfSizeLevel = 4;  // 50 %

void setPreview(int preview) {
    // An artwork too large for one texture is only ever shown at half size.
    if (f_presetPreview != 0) return;
    f_preview = preview;
    raiseFlag(f_changePreview);
}

}  // namespace

// ---- tools ----------------------------------------------------------------------

void CorvelFrame::BrushClick() {
    f_painterz = true;
    f_eraserz = false;
    showButtonColour(ButtonBrush, activeColour);
    showButtonColour(ButtonEraser, inactiveColour);
    enableToolControls(*this, true);
}

void CorvelFrame::EraserClick() {
    f_painterz = false;
    f_eraserz = true;
    showButtonColour(ButtonEraser, activeColour);
    showButtonColour(ButtonBrush, inactiveColour);
    enableToolControls(*this, false);
}

void CorvelFrame::OnButton_brushClick(wxCommandEvent&) { BrushClick(); }
void CorvelFrame::OnButtonEraserClick(wxCommandEvent&) { EraserClick(); }

// ---- zoom -------------------------------------------------------------------------

void CorvelFrame::ZoomMinusClick() {
    int level = f_scalezRangePos + 1;
    if (level > kLastZoomLevel) level = kLastZoomLevel;
    showAndApplyZoom(*this, level);
}

void CorvelFrame::ZoomPlusClick() {
    int level = f_scalezRangePos - 1;
    if (level < 0) level = 0;
    showAndApplyZoom(*this, level);
}

void CorvelFrame::ZoomResetClick() {
    showAndApplyZoom(*this, f_preview == PREVIEW_HALFRES ? kHalfSizeLevel : kFullSizeLevel);
}

void CorvelFrame::OnButtonZoomMinusClick(wxCommandEvent&) { ZoomMinusClick(); }
void CorvelFrame::OnButtonZoomPlusClick(wxCommandEvent&) { ZoomPlusClick(); }
void CorvelFrame::OnButtonTextZoomClick(wxCommandEvent&) { ZoomResetClick(); }
void CorvelFrame::OnMenuItemZoomResetClick(wxCommandEvent&) { ZoomResetClick(); }

// ---- full and half resolution -------------------------------------------------------

void CorvelFrame::OnMenuItemFullRes(wxCommandEvent&) { setPreview(PREVIEW_FULLRES); }
void CorvelFrame::OnMenuItemHalfRes(wxCommandEvent&) { setPreview(PREVIEW_HALFRES); }

// ---- undo, redo, clear ----------------------------------------------------------------
// Each changes the picture, so each marks it changed: closing afterwards asks
// about saving, as it does after the canvas's own keys.

void CorvelFrame::OnBitmapButtonUndoClick(wxCommandEvent&) {
    postRequest(WORK_UNDO, [] { f_changedPicture = true; });
}

void CorvelFrame::OnBitmapButtonRedoClick(wxCommandEvent&) {
    postRequest(WORK_REDO, [] { f_changedPicture = true; });
}

void CorvelFrame::OnMenuItemClearArtworkSelected(wxCommandEvent&) {
    postRequest(WORK_CLEAR, [] { f_changedPicture = true; });
}

// ---- focus --------------------------------------------------------------------------

void CorvelFrame::OnTop() {
    if (focusWindow) focusWindow->SetFocus();
}
