// The File and Help menus and the panel's close: saving with the save
// selector and its overwrite question, the save-changes questions before a
// new artwork, opening a picture and closing, the New, Open, Export and
// Settings dialogs, the manual and the web page. The panel writes no file
// itself: it fills in the file state and asks the engine to save.
#include "panel/FileCommands.h"

#include <filesystem>
#include <system_error>

#include "core/GlobalState.h"
#include "core/MyOfAppGlutWindow.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/LoadDial.h"
#include "dialogs/NewDial.h"
#include "dialogs/Requests.h"
#include "dialogs/SaveSelector.h"
#include "dialogs/SettingsDialog.h"
#include "ofw/ofAppGlutWindow.h"
#include "panel/CorvelFrame.h"
#include "platform/Platform.h"

const char* const kManualPath = "Documents/CorvelManual.pdf";

// ---- saving ------------------------------------------------------------------

namespace {
// A close confirmed with Yes waits for a save; when no save follows (the
// selector cancelled, the overwrite refused) the close is given up, so that
// a later save does not end the program by surprise.
void dropPendingClose(CorvelFrame* frame) {
    MyOfAppGlutWindow::bCloseEvent.store(false, std::memory_order_release);
    frame->closeEvent = false;
}
}  // namespace

void CorvelFrame::OnMenuItemSaveAsDefaultSettings() {
    f_premultiAlpha = 0;
    f_alphaBCGsave = f_alphaBCG.load();
}

void CorvelFrame::Save() {
    if (plat::exitRequested()) return;
    if (gSaveAs) {
        postRequest(WORK_SAVE, [] { f_export = false; });
        return;
    }
    SaveDialog();
}

void CorvelFrame::SaveDialog() {
    // Nothing more is saved once the program is ending.
    if (plat::exitRequested()) return;
    // The options an export left are given up whatever the selector brings:
    // a cancelled Save as leaves no transparency settings for the next save.
    // They take their turn behind requests still waiting (an export among
    // them), so that none of those is saved with changed options.
    postValues([this] { OnMenuItemSaveAsDefaultSettings(); });
    const DefaultName name = defaultNameOf(gSaveAs ? readPath(f_saveFile) : readPath(f_loadFile));
    const std::vector<SaveFilter> filters = orderedSaveFilters(StringToLower(name.extension));
    std::vector<std::string> patterns;
    for (const SaveFilter& f : filters) patterns.push_back(f.pattern);
    const std::string path = chooseSavePath(this, name.base, filterWildcard(filters), patterns);

    bool accept = !path.empty() && !plat::exitRequested();
    if (accept && FileExists(path.c_str())) {
        const int answer = askToOverwrite();
        if (answer == plat::ID_NO) {
            accept = false;
        } else if (answer != plat::ID_YES) {
            plat::MessageBox("Unexpected wxMessageDialog return code!", "Unexpected wxMessageDialog return code!",
                             plat::MB_OK);
            dropPendingClose(this);
            return;
        }
    }
    if (accept) {
        // The save options are reset with the request itself, so that an
        // export still waiting before it cannot change them for this save.
        postRequest(WORK_SAVE, [this, path] {
            writePath(f_saveFile, path);
            OnMenuItemSaveAsDefaultSettings();
            f_export = false;
            gSaveAs = true;
            gFileSaved = true;
        });
    } else {
        dropPendingClose(this);
    }
    f_showCursor = true;
}

void CorvelFrame::OnMenuItemSaveSelected(wxCommandEvent&) {
    if (!gSaveAs) {
        SaveDialog();
        return;
    }
    // The reset goes with the request (see SaveDialog).
    if (plat::exitRequested()) return;
    postRequest(WORK_SAVE, [this] {
        OnMenuItemSaveAsDefaultSettings();
        f_export = false;
    });
}

void CorvelFrame::OnMenuItemSaveAsSelected(wxCommandEvent&) { SaveDialog(); }

bool CorvelFrame::FileExists(const char* path) {
    return pathExists(path);
}

// ---- new, open, export, settings -----------------------------------------------

namespace {
const char* const kSaveBeforeNew = "Do you want to save changes?";
const char* const kSaveBeforeOpen = "Do you want to save changes before opening artwork?";

// Shows the New or Open dialog, asking to save a changed picture first: Yes
// saves and stops, No goes on to the dialog, Cancel stops. True when the
// dialog came up.
bool showAfterSaveQuestion(CorvelFrame* frame, wxWindow* dialog, const char* question) {
    if (f_changedPicture) {
        const int answer = plat::MessageBox(question, "Info", plat::MB_YESNOCANCEL);
        if (answer == plat::ID_YES) frame->Save();
        if (answer != plat::ID_NO) return false;
    }
    f_showCursor = false;
    showModeless(dialog);
    return true;
}
}  // namespace

void CorvelFrame::OnMenuItemNew(wxCommandEvent&) { showAfterSaveQuestion(this, newDial, kSaveBeforeNew); }

void CorvelFrame::OnMenuItemLoadSelected(wxCommandEvent&) { showAfterSaveQuestion(this, loadDial, kSaveBeforeOpen); }

// The same commands from the canvas's keys, which stop the brush for the
// dialog: when no dialog comes up (the question answered Cancel, or Yes,
// which only saves), the brush paints again.
void CorvelFrame::NewDialog() {
    if (!showAfterSaveQuestion(this, newDial, kSaveBeforeNew)) f_showCursor = true;
}

void CorvelFrame::LoadDialog() {
    if (!showAfterSaveQuestion(this, loadDial, kSaveBeforeOpen)) f_showCursor = true;
}

void CorvelFrame::OnMenuItemExportSelected(wxCommandEvent&) {
    f_showCursor = false;
    showModeless(exportDialog);
}

void CorvelFrame::OnMenuItemSetupSelected(wxCommandEvent&) { showModeless(settingsDialog); }

// ---- help and the web page -----------------------------------------------------

void CorvelFrame::HelpSelected() {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return;  // no working directory to find the manual in
    plat::OpenWithDesktop((cwd / kManualPath).string());
}

void CorvelFrame::OnMenuItemHelpSelected(wxCommandEvent&) { HelpSelected(); }

void CorvelFrame::OnMenuItemCorvelOnline(wxCommandEvent&) { plat::OpenWithDesktop(kCorvelOnlineAddress); }

// ---- closing ---------------------------------------------------------------------

void CorvelFrame::OnClose(wxCloseEvent& event) {
    if (!f_changedPicture) {
        ofAppGlutWindow::exitApp();
        return;
    }
    const int answer = plat::MessageBox("Do you want to save changes before closing?", "Info", plat::MB_YESNOCANCEL);
    if (answer == plat::ID_YES) {
        // Marked before the save: when the selector is cancelled the save
        // gives the close up again. The engine ends the program once the
        // save has cleared the change mark; until then the panel stays.
        MyOfAppGlutWindow::bCloseEvent.store(true, std::memory_order_release);
        closeEvent = true;
        Save();
        if (event.CanVeto()) event.Veto();
        return;
    }
    if (answer == plat::ID_NO) {
        ofAppGlutWindow::exitApp();
        return;
    }
    if (event.CanVeto()) event.Veto();
    else ofAppGlutWindow::exitApp();
}
