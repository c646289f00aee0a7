/*
 * Builds the save selector's filter list and wildcard, proposes a default name, shows the
 * selector, and adds the chosen filter's extension to a name typed without one; it also checks
 * whether a path exists and asks before overwriting. The callers' order is orderedSaveFilters,
 * then filterWildcard, then chooseSavePath with the same patterns in the same order, so that the
 * selector's filter index maps back to a pattern.
 */
#include "dialogs/SaveSelector.h"

#include <sys/stat.h>

#include <wx/filedlg.h>
#include <wx/intl.h>

#include "core/GlobalState.h"
#include "dialogs/Choosers.h"
#include "platform/Platform.h"

namespace {
const SaveFilter kPng{"PNG files - Corvel native format (*.png)", "*.png"};
const SaveFilter kTga{"TGA files (*.tga)", "*.tga"};
const SaveFilter kTif{"TIFF files (*.tif)", "*.tif"};
const SaveFilter kBmp{"BMP files (*.bmp)", "*.bmp"};
const SaveFilter kJpg{"JPG files (*.jpg)", "*.jpg"};
const SaveFilter kAll{"All files (*.*)", "*.*"};
}  // namespace

std::vector<SaveFilter> orderedSaveFilters(const std::string& extension) {
    std::vector<SaveFilter> plain{kPng, kTga, kTif, kBmp, kJpg};
    std::vector<SaveFilter> out;
    // substr(2) drops the "*." so "tga" matches "*.tga". PNG is left out of this loop because it
    // already heads the plain order. Example: "bmp" puts BMP in out first.
    for (const SaveFilter& f : {kTga, kTif, kBmp, kJpg})
        if (extension == std::string(f.pattern).substr(2)) out.push_back(f);
    for (const SaveFilter& f : plain)
        if (out.empty() || std::string(f.pattern) != out.front().pattern) out.push_back(f);
    out.push_back(kAll);
    return out;
}

wxString filterWildcard(const std::vector<SaveFilter>& filters) {
    wxString w;
    for (const SaveFilter& f : filters) {
        if (!w.empty()) w += "|";
        w += wxString::FromUTF8(f.description) + "|" + wxString::FromUTF8(f.pattern);
    }
    return w;
}

DefaultName defaultNameOf(const std::string& name) {
    DefaultName d;
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos) return d;
    d.extension = name.substr(dot + 1);
    // Exactly four characters are cut, a "." and a three-letter extension: "pic.png" gives base
    // "pic". A name shorter than four characters is kept whole, so substr never gets a negative
    // length.
    d.base = name.size() < 4 ? name : name.substr(0, name.size() - 4);
    return d;
}

std::string withPatternExtension(const std::string& path, const std::string& pattern) {
    // Only a pattern of the form "*.x" passes; ext keeps the dot, so "*.jpg" gives ".jpg".
    if (path.empty() || pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return path;
    const std::string ext = pattern.substr(1);
    // "*.*" gives ".*", which holds a wildcard, so All files adds nothing.
    if (ext.find_first_of("*?") != std::string::npos) return path;
    const std::string::size_type slash = path.rfind('/');
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    // A leaf with any dot, including a leading one, is kept as typed, and so is a path ending in
    // "/". Example: "/home/a/pic" with "*.jpg" gives "/home/a/pic.jpg".
    if (leaf.empty() || leaf.find('.') != std::string::npos) return path;
    return path + ext;
}

std::string chooseSavePath(wxWindow* parent, const std::string& defaultName, const wxString& wildcard,
                           const std::vector<std::string>& patterns) {
    choosers::FileRequest request;
    request.parent = parent;
    request.message = wxString::Format(wxGetTranslation("Save %s file"), wxString::FromUTF8(gTitle));
    request.name = wxString::FromUTF8(defaultName);
    request.wildcard = wildcard;
    // Only our own overwrite question is asked, after the extension is added.
    request.style = wxFD_SAVE;
    const choosers::FileAnswer answer = choosers::chooseFile(request);
    const wxScopedCharBuffer utf8 = answer.path.ToUTF8();
    std::string path(utf8.data(), utf8.length());
    if (path.empty()) return path;
    const int index = answer.filterIndex;
    // An index outside the patterns, such as -1, leaves the path as typed.
    if (index >= 0 && std::size_t(index) < patterns.size()) path = withPatternExtension(path, patterns[index]);
    return path;
}


bool pathExists(const char* path) {
    struct stat st;
    // A null path gives false; any existing entry, a directory too, gives true.
    return path && stat(path, &st) == 0;
}

int askToOverwrite() {
    return plat::MessageBox("File already exists. Do you want to overwrite it?", "Info",
                            plat::MB_YESNO | plat::MB_NO_DEFAULT | plat::MB_ICONINFORMATION);
}
