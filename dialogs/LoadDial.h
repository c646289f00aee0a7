#pragma once

#include <wx/dialog.h>

class LoadDial : public wxDialog {
public:
    LoadDial(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize);
    ~LoadDial() override;
};
