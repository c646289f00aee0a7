// Handlers whose commands are not built yet: each does nothing.
#include "panel/CorvelFrame.h"

#include "core/GlobalState.h"
#include "dialogs/ColourButtons.h"
#include "platform/Platform.h"

// brush controls
void CorvelFrame::OnSliderSizeCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderWidthCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderStepCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderSoftCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderSpeedCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderCenterCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderFocusCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderChaosCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderNoiseCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderDetailCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderFadeCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderOpacityCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderEraserSizeCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderEraserOpacityCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnButtonCorvelClick(wxCommandEvent&) {}
void CorvelFrame::OnButtonFollowClick(wxCommandEvent&) {}
void CorvelFrame::OnButtonRibbonClick(wxCommandEvent&) {}
void CorvelFrame::OnButton4Click(wxCommandEvent&) {}
void CorvelFrame::OnButton3Click(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemResetBrushSelected(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemToolSizeMinus(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemToolSizePlus(wxCommandEvent&) {}

// colour controls
void CorvelFrame::OnButton_colour_colorClick(wxCommandEvent&) {}
void CorvelFrame::OnButton_gradientClick(wxCommandEvent&) {}
void CorvelFrame::OnBitmapButton_colorClick(wxCommandEvent&) {}
void CorvelFrame::OnBitmapButton_bcgColorClick(wxCommandEvent&) {}
void CorvelFrame::OnButton_ad_subClick(wxCommandEvent&) {}
void CorvelFrame::OnButton_darkenClick(wxCommandEvent&) {}
void CorvelFrame::OnSliderColorCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderSaturationCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::OnSliderLumCmdScrollChanged(wxScrollEvent&) {}
void CorvelFrame::basicColorBitmap() {}
// Idle work calls this each time it takes the f_newArtwork flag, before it raises f_setPalette, so
// BitmapButton2's swatch follows the background colour of the artwork just set up.
void CorvelFrame::backgroundColorBitmap() {
    // The swatch takes the background's red, green and blue from f_bcgR, f_bcgG and f_bcgB with
    // alpha fixed at 255, so it is always drawn fully opaque; paintOneColour receives 50 and 14
    // along with that colour.
    BitmapButton2->SetBitmapLabel(paintOneColour(50, 14, wxColour(f_bcgR, f_bcgG, f_bcgB, 255)));
}

// tool, zoom, undo and view commands
void CorvelFrame::BrushClick() {}
void CorvelFrame::EraserClick() {}
void CorvelFrame::ZoomPlusClick() {}
void CorvelFrame::ZoomMinusClick() {}
void CorvelFrame::ZoomResetClick() {}
void CorvelFrame::OnTop() {}
void CorvelFrame::OnButton_brushClick(wxCommandEvent&) {}
void CorvelFrame::OnButtonEraserClick(wxCommandEvent&) {}
void CorvelFrame::OnButtonZoomMinusClick(wxCommandEvent&) {}
void CorvelFrame::OnButtonTextZoomClick(wxCommandEvent&) {}
void CorvelFrame::OnButtonZoomPlusClick(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemZoomResetClick(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemFullRes(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemHalfRes(wxCommandEvent&) {}
void CorvelFrame::OnBitmapButtonUndoClick(wxCommandEvent&) {}
void CorvelFrame::OnBitmapButtonRedoClick(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemClearArtworkSelected(wxCommandEvent&) {}

// file commands, help and closing
void CorvelFrame::NewDialog() {}
void CorvelFrame::LoadDialog() {}
