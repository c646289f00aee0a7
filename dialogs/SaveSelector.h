// The save selector as the panel's save commands and the Export dialog use
// it: the filter list, the name it proposes, and the extension a name typed
// without one receives (this desktop's selector adds none itself).
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>
#include <wx/window.h>

// One entry of the save selector's filter list.
struct SaveFilter {
    const char* description;  // "PNG files - Corvel native format (*.png)"
    const char* pattern;      // "*.png"
};

// The save filters for a name whose lower-cased extension is `extension`
// (without the "."): the matching TGA, TIFF, BMP or JPG entry first, then the
// others in the order PNG, TGA, TIFF, BMP, JPG, and "All files" last.
std::vector<SaveFilter> orderedSaveFilters(const std::string& extension);
// The filters as a selector wildcard: "desc|pattern|desc|pattern...".
wxString filterWildcard(const std::vector<SaveFilter>& filters);

// The extension of a stored name (the text after its last "."), and the name
// the selector proposes for it: the name without its last four characters,
// empty when the name has no ".".
struct DefaultName {
    std::string extension;
    std::string base;
};
DefaultName defaultNameOf(const std::string& name);

// The path with the pattern's extension ("*.jpg" -> ".jpg") added when the
// last part of the path has no extension; "*.*" adds nothing.
std::string withPatternExtension(const std::string& path, const std::string& pattern);

// Shows the save selector (no overwrite prompt of its own) and returns the
// chosen path as stored text (UTF-8), with the chosen filter's extension
// added to a name typed without one; empty when cancelled. `patterns` are
// the wildcard's patterns in order.
std::string chooseSavePath(wxWindow* parent, const std::string& defaultName, const wxString& wildcard,
                           const std::vector<std::string>& patterns);

// True when a file status query on the path succeeds.
bool pathExists(const char* path);
// Asks "File already exists. Do you want to overwrite it?" (Yes, No, No the
// default) and returns the answer.
int askToOverwrite();
