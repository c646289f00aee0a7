// The Export dialog: the format of the exported picture and whether it keeps
// the transparent background (and with straight alpha), then the file name.
// The engine writes the file; the dialog fills in the export fields of the
// shared state and asks for it.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

class Log;

class ExportDialog : public wxDialog {
public:
    ExportDialog(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    ~ExportDialog() override;

    static const long ID_RADIOBUTTONPNG, ID_RADIOBUTTONTGA, ID_RADIOBUTTONTIF, ID_RADIOBUTTONBMP,
        ID_RADIOBUTTONJPG, ID_CHECKBOXSAVEALPHA, ID_CHECKBOXSAVEALPHASTRAIGHT, ID_STATICLINE2, ID_STATICTEXT1;
    static const long wxID_CANCLE;

    wxRadioButton* RadioButtonPNG;
    wxRadioButton* RadioButtonTGA;
    wxRadioButton* RadioButtonTIF;
    wxRadioButton* RadioButtonBMP;
    wxRadioButton* RadioButtonJPG;
    wxCheckBox* CheckBoxSaveAlpha;
    wxCheckBox* CheckBoxSaveAlphaStraight;
    wxStaticLine* StaticLine2;
    wxStaticText* StaticText1;
    wxButton* ButtonOk;
    wxButton* ButtonCancle;

    void OnRadioButtonPNGSelect(wxCommandEvent& event);
    void OnRadioButtonTGASelect(wxCommandEvent& event);
    void OnRadioButtonTIFSelect(wxCommandEvent& event);
    void OnRadioButtonBMPSelect(wxCommandEvent& event);
    void OnRadioButtonJPGSelect(wxCommandEvent& event);
    void OnCheckBoxSaveAlphaClick(wxCommandEvent& event);
    void OnCheckBoxSaveAlphaStraightClick(wxCommandEvent& event);
    void OnButtonOkClick(wxCommandEvent& event);
    void OnButtonCancleClick(wxCommandEvent& event);
    void OnInit(wxInitDialogEvent& event);
    // The close box does what Cancel does.
    void OnCloseBox(wxCloseEvent& event);

    bool FileExists(const char* path);

private:
    // Sets the boxes and the JPG button from the format and the artwork.
    void applyEnablingRule();
    // The extension of the chosen format; "*.*" when none is chosen.
    const char* chosenExtension() const;

    Log* log;

    wxDECLARE_EVENT_TABLE();
};
