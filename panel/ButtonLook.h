// How the panel's push buttons show their state: only by their background
// colour, the chosen colour when on or selected, the plain one otherwise.
#pragma once

#include <wx/colour.h>
#include <wx/window.h>

inline void showButtonColour(wxWindow* button, const wxColour& colour) {
    button->SetBackgroundColour(colour);
    button->Refresh();
}
