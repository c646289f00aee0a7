#include "dialogs/GradientDialog.h"

GradientDialog::GradientDialog(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    Create(parent, id, wxEmptyString, pos, size);
}

GradientDialog::~GradientDialog() {}
