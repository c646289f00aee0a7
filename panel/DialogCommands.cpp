// The New and Open dialogs as the canvas keys show them: at once, without
// the save question of the File menu (the canvas has already stopped
// painting for them).
#include "panel/CorvelFrame.h"

#include "dialogs/LoadDial.h"
#include "dialogs/NewDial.h"

void CorvelFrame::NewDialog() {
    showModeless(newDial);
}

void CorvelFrame::LoadDialog() {
    showModeless(loadDial);
}
