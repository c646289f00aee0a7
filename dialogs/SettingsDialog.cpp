#include "dialogs/SettingsDialog.h"

SettingsDialog::SettingsDialog(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    Create(parent, id, wxEmptyString, pos, size);
}

SettingsDialog::~SettingsDialog() {}
