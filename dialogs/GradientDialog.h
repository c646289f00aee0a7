// The gradient tool: up to nine colour stops, each with a colour button and a
// check box that takes it into the gradient, a preview of the gradient, and
// the gradient timing. OK hands the enabled stops to the engine as the key
// colours of its palette and repaints the panel's gradient swatch; Cancel
// puts the dialog back as it was when it was shown. Modeless, on top.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

class Log;

class GradientDialog : public wxDialog {
public:
    static constexpr int kStops = 9;

    GradientDialog(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    ~GradientDialog() override;

    // The panel's swatch button, repainted by OK. Borrowed, not owned.
    void SetBitmapButtonColor(wxBitmapButton* button);
    // The colour picker of stop index + 1 (index 0..8): on OK the stop takes
    // the colour, its button a 20 by 20 picture of it, and it is enabled;
    // true then. The check box is left to the caller.
    bool SetBitmapButtonColor(wxBitmapButton* button, int index);
    // The picture of the enabled stops joined by linear gradients.
    wxBitmap GradientBitmap(int w, int h);
    wxBitmap GetOneColorBitmap(int w, int h, wxColour colour);
    // True when exactly one stop is enabled.
    bool isLastCheckBox();
    // Writes the enabled stops as palette keys and raises the palette flag.
    void PostPalette();

    void OnBitmapButton1Click(wxCommandEvent& event);
    void OnBitmapButton2Click(wxCommandEvent& event);
    void OnBitmapButton3Click(wxCommandEvent& event);
    void OnBitmapButton4Click(wxCommandEvent& event);
    void OnBitmapButton5Click(wxCommandEvent& event);
    void OnBitmapButton6Click(wxCommandEvent& event);
    void OnBitmapButton7Click(wxCommandEvent& event);
    void OnBitmapButton8Click(wxCommandEvent& event);
    void OnBitmapButton9Click(wxCommandEvent& event);
    void OnCheckBox1Click(wxCommandEvent& event);
    void OnCheckBox2Click(wxCommandEvent& event);
    void OnCheckBox3Click(wxCommandEvent& event);
    void OnCheckBox4Click(wxCommandEvent& event);
    void OnCheckBox5Click(wxCommandEvent& event);
    void OnCheckBox6Click(wxCommandEvent& event);
    void OnCheckBox7Click(wxCommandEvent& event);
    void OnCheckBox8Click(wxCommandEvent& event);
    void OnCheckBox9Click(wxCommandEvent& event);
    void OnCheckBoxUseTimeClick(wxCommandEvent& event);
    void OnSliderTimeCmdScrollThumbTrack(wxScrollEvent& event);
    void OnSliderTimeCmdScrollChanged(wxScrollEvent& event);
    void OnButton_okClick(wxCommandEvent& event);
    void OnButton_cancleClick(wxCommandEvent& event);
    void OnInit(wxInitDialogEvent& event);

    static const long ID_STATICBITMAP1;
    static const long ID_BITMAPBUTTON1, ID_BITMAPBUTTON2, ID_BITMAPBUTTON3, ID_BITMAPBUTTON4, ID_BITMAPBUTTON5,
        ID_BITMAPBUTTON6, ID_BITMAPBUTTON7, ID_BITMAPBUTTON8, ID_BITMAPBUTTON9;
    static const long ID_CHECKBOX1, ID_CHECKBOX2, ID_CHECKBOX3, ID_CHECKBOX4, ID_CHECKBOX5, ID_CHECKBOX6,
        ID_CHECKBOX7, ID_CHECKBOX8, ID_CHECKBOX9;
    static const long ID_CHECKBOXUSETIME, ID_STATICTEXT1, ID_STATICTEXTTIMEVALUE, ID_SLIDERTIME;

    // ---- controls ----
    wxStaticBitmap* StaticBitmap1;             // the preview
    wxBitmapButton* stopButtons[kStops];       // ID_BITMAPBUTTON1..9
    wxCheckBox* stopCheckBoxes[kStops];        // ID_CHECKBOX1..9
    wxCheckBox* CheckBoxUseTime;
    wxStaticText* StaticText1;                 // "Value"
    wxStaticText* StaticTextTimeValue;
    wxSlider* SliderTime;
    wxButton* ButtonOk;
    wxButton* ButtonCancel;

    // ---- state ----
    wxColour gradientArray[kStops];
    bool checkBoxStateArray[kStops];
    // Taken when the dialog is shown, put back by Cancel.
    wxColour gradientArray_old[kStops];
    bool checkBoxStateArray_old[kStops];
    bool useTimeState_old;
    int sliderTimeValue_old;
    wxString timeValueLabel_old;
    wxBitmapButton* colourButton;

private:
    void stopButtonClick(int n);
    void stopCheckBoxClick(int n, wxCommandEvent& event);
    void timeSlider(wxScrollEvent& event);
    void refreshPreview();

    Log* log;
    // The copy of the current show has been taken: the toolkit sends the
    // init event again when a shown dialog is shown once more.
    bool copyTaken;
};
