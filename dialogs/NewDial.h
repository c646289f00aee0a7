#pragma once

#include <wx/dialog.h>

class NewDial : public wxDialog {
public:
    NewDial(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize);
    ~NewDial() override;
};
