// The New artwork dialog: size, background colour and transparency of a new
// artwork, handed to the engine as a new-artwork request. Created once,
// hidden, by the panel; it keeps what the user left in it between shows.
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
#include <wx/timer.h>

class Log;

class NewDial : public wxDialog {
public:
    NewDial(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize);
    ~NewDial() override;

    // A w by h picture filled with the colour.
    wxBitmap GetOneColorBitmap(int w, int h, wxColour colour);

    void OnButtonColorClick(wxCommandEvent& event);
    void OnButtonWhiteClick(wxCommandEvent& event);
    void OnButtonBlackClick(wxCommandEvent& event);
    void OnCheckBoxUseAlphaClick(wxCommandEvent& event);
    void OnButtonOkClick(wxCommandEvent& event);
    void OnButtonCancelClick(wxCommandEvent& event);

    // True while an OK waits for the engine to publish its largest texture
    // side (it is unknown until the engine's start-up has ended).
    bool okWaiting() const { return waitTimer.IsRunning(); }

    static const long ID_STATICTEXT2, ID_BITMAPBUTTONBGCOLOR, ID_BUTTONWHITE, ID_BUTTONBLACK, ID_STATICTEXT4,
        ID_TEXTCTRL1, ID_STATICTEXT1, ID_STATICTEXT5, ID_TEXTCTRL2, ID_STATICTEXT3, ID_CHECKBOXUSEALPHA,
        ID_STATICLINE1, ID_STATICTEXT6;

    wxStaticText* StaticText2;
    wxBitmapButton* BitmapButtonBgColor;
    wxButton* ButtonWhite;
    wxButton* ButtonBlack;
    wxStaticText* StaticText4;
    wxTextCtrl* TextCtrl1;      // width
    wxStaticText* StaticText1;
    wxStaticText* StaticText5;
    wxTextCtrl* TextCtrl2;      // height
    wxStaticText* StaticText3;
    wxCheckBox* CheckBoxUseAlpha;
    wxStaticLine* StaticLine1;
    wxStaticText* StaticText6;
    wxButton* ButtonOk;
    wxButton* ButtonCancel;

    wxColour bgColour;

private:
    void acceptOk();

    std::unique_ptr<Log> log;
    wxTimer waitTimer;
};

// The whole-number test of the size fields: an optional "+" or "-" and then
// decimal digits only; an empty text passes.
bool isWholeNumber(const wxString& text);
// The number at the start of a text that passed the test above, held at the
// int range instead of wrapping (an empty text or a bare sign gives 0).
int wholeNumberValue(const wxString& text);
