#include "dialogs/NewDial.h"

NewDial::NewDial(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    Create(parent, id, wxEmptyString, pos, size);
}

NewDial::~NewDial() {}
