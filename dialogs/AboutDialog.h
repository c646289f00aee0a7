// The about box: the program's picture, its version and its credits. Shown
// modally from the Help menu and closed with its close box; it hands nothing
// to the engine.
#pragma once

#include <wx/dialog.h>

class wxStaticBitmap;
class wxStaticText;

class AboutDialog : public wxDialog {
public:
    AboutDialog(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize);
    ~AboutDialog() override;

    static const long ID_STATICBITMAP1;
    static const long ID_STATICTEXT1;
    static const long ID_STATICTEXT2;
    static const long ID_STATICTEXT3;
    static const long ID_STATICTEXT4;
    static const long ID_STATICTEXT5;
    static const long ID_STATICTEXT6;
    static const long ID_STATICTEXT7;

    wxStaticBitmap* StaticBitmap1 = nullptr;
    wxStaticText* StaticText1 = nullptr;  // version
    wxStaticText* StaticText2 = nullptr;  // first credit's roles
    wxStaticText* StaticText3 = nullptr;  // first credit's name
    wxStaticText* StaticText4 = nullptr;  // second credit's roles
    wxStaticText* StaticText5 = nullptr;  // second credit's name
    wxStaticText* StaticText6 = nullptr;  // web address
    wxStaticText* StaticText7 = nullptr;  // ownership notice

    // The picture file, relative to the working directory.
    static const char* const pictureFile;

private:
    wxDECLARE_EVENT_TABLE();
};
