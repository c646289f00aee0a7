#pragma once

#include <wx/dialog.h>

class ExportDialog : public wxDialog {
public:
    ExportDialog(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize);
    ~ExportDialog() override;
};
