#include "dialogs/Choosers.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>

#include "platform/Platform.h"

namespace choosers {

namespace {
Hooks gHooks;

// A modal chooser hands the focus back to the window it was opened from as
// it closes, answered or cancelled. Most window managers do so themselves;
// xfwm4 gives it to another window of the program, the canvas, where the
// person's next keys would go. The window is asked for as the chooser
// closes, before the person can have gone anywhere else, and not at all for
// a chooser that belongs to the canvas, for a window hidden meanwhile, or
// when the person is in another program.
class FocusBack {
public:
    explicit FocusBack(wxWindow* parent)
        : owner(parent && !plat::askedFromCanvas(false) ? wxGetTopLevelParent(parent) : nullptr) {}
    ~FocusBack() {
        if (owner && owner->IsShown() && plat::ActiveWindowOfThisProgram())
            plat::ActivateToolkitWindow(owner->GetHandle());
    }
    FocusBack(const FocusBack&) = delete;
    FocusBack& operator=(const FocusBack&) = delete;

private:
    wxWindow* owner;
};
}  // namespace

Hooks setHooks(const Hooks& hooks) {
    Hooks old = gHooks;
    gHooks = hooks;
    return old;
}

bool chooseColour(wxWindow* parent, wxColourData& data) {
    if (gHooks.colour) return gHooks.colour(parent, data);
    wxColourDialog dialog(parent, &data);
    FocusBack focusBack(parent);
    if (dialog.ShowModal() != wxID_OK) return false;
    data = dialog.GetColourData();
    return true;
}

wxString toolkitWildcard(const wxString& wildcard) {
    wxString w = wildcard;
    while (w.EndsWith("|")) w.RemoveLast();
    return w;
}

FileAnswer chooseFile(const FileRequest& request) {
    if (gHooks.file) return gHooks.file(request);
    wxFileDialog dialog(request.parent, request.message, request.folder, request.name,
                        toolkitWildcard(request.wildcard), request.style);
    FileAnswer answer;
    // A selector asked for from the canvas comes up in front of it.
    plat::CanvasTie tie(plat::askedFromCanvas(false) ? dialog.GetHandle() : nullptr);
    FocusBack focusBack(request.parent);
    if (dialog.ShowModal() == wxID_OK) answer.path = dialog.GetPath();
    answer.filterIndex = dialog.GetFilterIndex();
    return answer;
}

}  // namespace choosers
