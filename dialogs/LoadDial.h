// The Open dialog: the path of a picture to open and how its background
// colour is found, handed to the engine as an open request. Created once,
// hidden, by the panel; every show fills in the last saved path when there is
// one.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class Log;

class LoadDial : public wxDialog {
public:
    LoadDial(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize);
    ~LoadDial() override;

    // A w by h picture filled with the colour.
    wxBitmap GetOneColorBitmap(int w, int h, wxColour colour);

    void OnInit(wxInitDialogEvent& event);
    void OnBitmapButtonBgColorClick(wxCommandEvent& event);
    void OnButtonWhiteClick(wxCommandEvent& event);
    void OnButtonBlackClick(wxCommandEvent& event);
    void OnCheckBoxAutoBaseColorClick(wxCommandEvent& event);
    void OnButtonBrowse1Click(wxCommandEvent& event);
    void OnCheckBoxUseFixedClick(wxCommandEvent& event);
    void OnButtonOkClick(wxCommandEvent& event);
    void OnButtonCancleClick(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    // The user's home folder with a trailing "/": $HOME, else the password
    // database's entry. The path field starts with it, and Browse starts in
    // it until there is a better place.
    static wxString homeFolder();
    // The folder a file selector opens in for a start text: the text itself
    // when it is a folder (or ends in "/"), else the folder of the file it
    // names; the home folder when it names no folder at all.
    static wxString folderOf(const wxString& start);

    static const long ID_STATICTEXT1, ID_BITMAPBUTTONBGCOLOR, ID_BUTTONWHITE, ID_BUTTONBLACK, ID_STATICLINE2,
        ID_CHECKBOXAUTOBASECOLOR, ID_STATICTEXT2, ID_TEXTCTRL1, ID_BUTTONBROWSE1, ID_CHECKBOXUSEALPHA,
        wxID_CANCLE;

    wxStaticText* StaticText1;
    wxBitmapButton* BitmapButtonBgColor;
    wxButton* ButtonWhite;
    wxButton* ButtonBlack;
    wxStaticLine* StaticLine2;
    wxCheckBox* CheckBoxAutoBaseColor;
    wxStaticText* StaticText2;
    wxTextCtrl* TextCtrl1;          // the path
    wxButton* ButtonBrowse1;
    wxCheckBox* CheckBoxUseAlpha;   // "lock picture"
    wxButton* ButtonOk;
    wxButton* ButtonCancle;

    wxColour bgColour;
    wxString fileFilter;
    wxString defaultFolder;
    bool browsed;
    // The path field's first text; OK with it untouched opens nothing.
    wxString initialPath;

private:
    // The start folder while no save name is known, or the saved path.
    void takeSavedPath(bool intoField);

    std::unique_ptr<Log> log;
};
