#include "dialogs/AboutDialog.h"

AboutDialog::AboutDialog(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    Create(parent, id, wxEmptyString, pos, size);
}

AboutDialog::~AboutDialog() {}
