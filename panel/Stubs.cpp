// Handlers whose commands are not built yet: each does nothing.
#include "panel/CorvelFrame.h"

#include "core/GlobalState.h"
#include "dialogs/ColourButtons.h"
#include "platform/Platform.h"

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
void CorvelFrame::backgroundColorBitmap() {
    BitmapButton2->SetBitmapLabel(paintOneColour(50, 14, wxColour(f_bcgR, f_bcgG, f_bcgB, 255)));
}

// file commands, help and closing
void CorvelFrame::NewDialog() {}
void CorvelFrame::LoadDialog() {}
void CorvelFrame::Save() {}
void CorvelFrame::SaveDialog() {}
void CorvelFrame::HelpSelected() {}
void CorvelFrame::OnMenuItemSaveAsDefaultSettings() {}
void CorvelFrame::OnMenuItemNew(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemLoadSelected(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemSaveSelected(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemSaveAsSelected(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemExportSelected(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemHelpSelected(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemSetupSelected(wxCommandEvent&) {}
void CorvelFrame::OnMenuItemCorvelOnline(wxCommandEvent&) {}
bool CorvelFrame::FileExists(const char*) { return false; }
void CorvelFrame::OnClose(wxCloseEvent& event) {
    if (!f_changedPicture) {
        plat::ExitProcess(0);
        return;
    }
    if (event.CanVeto()) event.Veto();
    else plat::ExitProcess(0);
}
