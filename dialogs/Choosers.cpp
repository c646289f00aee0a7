#include "dialogs/Choosers.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>

#include "platform/Platform.h"

namespace choosers {

namespace {
Hooks gHooks;
}

Hooks setHooks(const Hooks& hooks) {
    Hooks old = gHooks;
    gHooks = hooks;
    return old;
}

bool chooseColour(wxWindow* parent, wxColourData& data) {
    if (gHooks.colour) return gHooks.colour(parent, data);
    wxColourDialog dialog(parent, &data);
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
    if (dialog.ShowModal() == wxID_OK) answer.path = dialog.GetPath();
    answer.filterIndex = dialog.GetFilterIndex();
    return answer;
}

}  // namespace choosers
