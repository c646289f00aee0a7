#include "dialogs/ExportDialog.h"

ExportDialog::ExportDialog(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    Create(parent, id, wxEmptyString, pos, size);
}

ExportDialog::~ExportDialog() {}
