// The modal choosers that the panel and the dialogs open: the colour dialog
// and the file selectors. Each goes through one replaceable hook, so that a
// test can answer it (OK with a colour or a path, or Cancel) without a
// person. Message boxes go through the platform's message box, which has a
// hook of its own (plat::setMessageBoxHook). As a real chooser closes, the
// window it was opened from (the panel or one of its dialogs) gets the focus
// back.
#pragma once

#include <functional>

#include <wx/colourdata.h>
#include <wx/string.h>
#include <wx/window.h>

namespace choosers {

// Shows the colour dialog modally with the given data; on OK the data holds
// the chosen colour and the result is true.
bool chooseColour(wxWindow* parent, wxColourData& data);

// A file selector: open or save (style wxFD_OPEN or wxFD_SAVE).
struct FileRequest {
    wxWindow* parent = nullptr;
    wxString message;
    wxString folder;
    wxString name;
    wxString wildcard;
    long style = 0;
};
struct FileAnswer {
    wxString path;        // empty when cancelled
    int filterIndex = 0;  // the filter chosen when the selector closed
};
FileAnswer chooseFile(const FileRequest& request);
// The wildcard as the toolkit's file selector takes it: "desc|pattern" pairs
// joined by "|", without the closing "|" that the program's filter lists
// carry (the toolkit stops with an assertion on it).
wxString toolkitWildcard(const wxString& wildcard);

struct Hooks {
    std::function<bool(wxWindow* parent, wxColourData& data)> colour;
    std::function<FileAnswer(const FileRequest& request)> file;
};
// Installs replacements (empty members keep the real choosers); returns the
// previous set.
Hooks setHooks(const Hooks& hooks);

}  // namespace choosers
