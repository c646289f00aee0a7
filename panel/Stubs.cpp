// Handlers whose commands are not built yet: each does nothing.
#include "panel/CorvelFrame.h"

#include "core/GlobalState.h"
#include "platform/Platform.h"

// file commands, help and closing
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
