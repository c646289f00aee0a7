// The undo memory settings: how much memory the undo ring of the current
// artwork uses, and the share of free memory later artworks may give to undo.
// OK writes the share to "prefs.cfg"; the engine reads it again at the next
// new or opened artwork, so nothing here talks to the engine directly.
#pragma once

#include <wx/dialog.h>

class wxSlider;
class wxStaticText;
class wxStaticLine;
class wxButton;
class wxInitDialogEvent;
class wxScrollEvent;
class wxCommandEvent;
class SettingsHandler;
class Log;

class SettingsDialog : public wxDialog {
public:
    SettingsDialog(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize);
    ~SettingsDialog() override;

    static const long ID_STATICTEXT1;
    static const long ID_STATICTEXT6;
    static const long ID_STATICTEXTFREEMEM;
    static const long ID_STATICTEXT2;
    static const long ID_STATICTEXT8;
    static const long ID_STATICTEXTAVAILMEM;
    static const long ID_STATICTEXT12;
    static const long ID_STATICLINE1;
    static const long ID_STATICTEXT13;
    static const long ID_STATICTEXTSX;
    static const long ID_STATICTEXT15;
    static const long ID_STATICTEXTSY;
    static const long ID_STATICTEXT17;
    static const long ID_STATICTEXT10;
    static const long ID_STATICTEXTUNDOSTEPS;
    static const long ID_STATICLINE2;
    static const long ID_STATICTEXT3;
    static const long ID_STATICTEXTUNDO;
    static const long ID_STATICTEXT5;
    static const long ID_SLIDERUNDO;
    static const long ID_STATICTEXT4;

    // Filled in every time the dialog is shown.
    wxStaticText* StaticTextFreeMem = nullptr;
    wxStaticText* StaticTextAvailMem = nullptr;
    wxStaticText* StaticTextSx = nullptr;
    wxStaticText* StaticTextSy = nullptr;
    wxStaticText* StaticTextUndoSteps = nullptr;
    wxStaticText* StaticTextUndo = nullptr;
    wxSlider* SliderUndo = nullptr;
    wxButton* ButtonOk = nullptr;
    wxButton* ButtonCancel = nullptr;

    // The dialog's own preferences store, loaded once when the dialog is made;
    // lives as long as the process.
    SettingsHandler* settingsHandler = nullptr;

    void OnInit(wxInitDialogEvent& event);
    void OnSliderUndoCmdScrollThumbTrack(wxScrollEvent& event);
    void OnSliderUndoCmdScrollChanged(wxScrollEvent& event);
    void OnButtonOkClick(wxCommandEvent& event);
    void OnButtonCancelClick(wxCommandEvent& event);

private:
    void sliderMoved(int position);

    Log* log = nullptr;

    wxDECLARE_EVENT_TABLE();
};
