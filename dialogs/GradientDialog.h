#pragma once

#include <wx/dialog.h>

class GradientDialog : public wxDialog {
public:
    GradientDialog(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize);
    ~GradientDialog() override;
};
