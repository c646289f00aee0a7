#include "dialogs/Choosers.h"

#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "platform/Platform.h"

namespace choosers {

namespace {
Hooks gHooks;

// A modal chooser hands the focus back to the window it was opened from as
// it closes, answered or cancelled. Most window managers do so themselves;
// xfwm4 gives it to another window of the program, the canvas, where the
// person's next keys would go. So the first window the window manager
// activates after the chooser is watched for a moment: when it is the canvas
// while the window the chooser came from is still shown and no question has
// opened meanwhile (which takes the focus itself), that window is activated
// again. Nothing is done for a chooser that belongs to the canvas, nor once
// the focus has gone anywhere else (the window itself, another program).
class FocusWatch : public wxTimer {
public:
    void start(wxWindow* window, plat::WindowHandle chooserWindow) {
        owner = window;
        chooser = chooserWindow;
        ticksLeft = kTicks;
        Start(kTickMs);
    }
    void Notify() override {
        const plat::WindowHandle active = plat::ToolkitActiveWindow();
        if ((active == chooser || !active) && --ticksLeft > 0) return;
        Stop();
        if (active && active == plat::canvasWindow() && owner && owner->IsShown() && !questionOpen())
            plat::ActivateToolkitWindow(owner->GetHandle());
    }

private:
    static constexpr int kTickMs = 20;
    static constexpr int kTicks = 250;   // five seconds for a slow window manager
    static bool questionOpen() {
        for (wxWindow* w : wxTopLevelWindows) {
            const auto* dialog = wxDynamicCast(w, wxDialog);
            if (dialog && dialog->IsModal()) return true;
        }
        return false;
    }
    wxWeakRef<wxWindow> owner;
    plat::WindowHandle chooser = 0;
    int ticksLeft = 0;
};

class FocusBack {
public:
    FocusBack(wxWindow* parent, wxWindow* chooser)
        : owner(parent && !plat::askedFromCanvas(false) ? wxGetTopLevelParent(parent) : nullptr),
          chooser(chooser) {}
    ~FocusBack() {
        if (!owner) return;
        // One chooser is open at a time; the watch lives as long as the
        // program.
        static FocusWatch* watch = new FocusWatch;
        watch->start(owner, plat::ToolkitWindowHandle(chooser->GetHandle()));
    }
    FocusBack(const FocusBack&) = delete;
    FocusBack& operator=(const FocusBack&) = delete;

private:
    wxWindow* owner;
    wxWindow* chooser;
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
    FocusBack focusBack(parent, &dialog);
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
    FocusBack focusBack(request.parent, &dialog);
    if (dialog.ShowModal() == wxID_OK) answer.path = dialog.GetPath();
    answer.filterIndex = dialog.GetFilterIndex();
    return answer;
}

}  // namespace choosers
