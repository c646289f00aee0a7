#pragma once

#include <wx/dialog.h>

class SettingsDialog : public wxDialog {
public:
    SettingsDialog(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize);
    ~SettingsDialog() override;
};
