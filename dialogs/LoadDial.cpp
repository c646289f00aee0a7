#include "dialogs/LoadDial.h"

LoadDial::LoadDial(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    Create(parent, id, wxEmptyString, pos, size);
}

LoadDial::~LoadDial() {}
