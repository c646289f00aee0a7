// Tab and Shift+Tab in the program's own dialogs and message boxes.
//
// The application object swallows the Tab that no window took, as it must on
// the panel. This toolkit, though, hands a key to the application object
// before a dialog's own navigation would see it, so a dialog would never move
// on. A dialog therefore moves the focus itself as soon as it sees the key,
// before any control or the application object does.
#pragma once

#include <wx/toplevel.h>

namespace plat {

// From now on Tab moves the focus to the window's next control and
// Shift+Tab to the one before, round from the last to the first; Tab with
// any other modifier goes its usual way.
void MoveFocusOnTab(wxTopLevelWindow* dialog);

}  // namespace plat
