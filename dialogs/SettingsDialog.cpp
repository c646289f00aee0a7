/*
 * Lays out the undo memory dialog by hand with sizers and refreshes its figures from the engine's
 * shared values each time the dialog is initialised. The dialog's SettingsHandler is loaded once
 * in the constructor. OnInit copies the handler's undoPercent into newUndoPercent, and each slider
 * move overwrites it. OK writes the value back to the handler and saves it, while Cancel leaves
 * the handler untouched. Both buttons only hide the dialog and set f_showCursor, so the same
 * object is shown again later.
 */
#include "dialogs/SettingsDialog.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "core/GlobalState.h"
#include "core/files/Log.h"
#include "core/files/SettingsHandler.h"
#include "platform/TabKeys.h"

// Each ID comes from wxNewId during static initialisation, so the IDs are distinct within the
// process.
const long SettingsDialog::ID_STATICTEXT1 = wxNewId();
const long SettingsDialog::ID_STATICTEXT6 = wxNewId();
const long SettingsDialog::ID_STATICTEXTFREEMEM = wxNewId();
const long SettingsDialog::ID_STATICTEXT2 = wxNewId();
const long SettingsDialog::ID_STATICTEXT8 = wxNewId();
const long SettingsDialog::ID_STATICTEXTAVAILMEM = wxNewId();
const long SettingsDialog::ID_STATICTEXT12 = wxNewId();
const long SettingsDialog::ID_STATICLINE1 = wxNewId();
const long SettingsDialog::ID_STATICTEXT13 = wxNewId();
const long SettingsDialog::ID_STATICTEXTSX = wxNewId();
const long SettingsDialog::ID_STATICTEXT15 = wxNewId();
const long SettingsDialog::ID_STATICTEXTSY = wxNewId();
const long SettingsDialog::ID_STATICTEXT17 = wxNewId();
const long SettingsDialog::ID_STATICTEXT10 = wxNewId();
const long SettingsDialog::ID_STATICTEXTUNDOSTEPS = wxNewId();
const long SettingsDialog::ID_STATICLINE2 = wxNewId();
const long SettingsDialog::ID_STATICTEXT3 = wxNewId();
const long SettingsDialog::ID_STATICTEXTUNDO = wxNewId();
const long SettingsDialog::ID_STATICTEXT5 = wxNewId();
const long SettingsDialog::ID_SLIDERUNDO = wxNewId();
const long SettingsDialog::ID_STATICTEXT4 = wxNewId();

// The table stays empty; every handler is bound with Connect at the end of the constructor.
wxBEGIN_EVENT_TABLE(SettingsDialog, wxDialog)
wxEND_EVENT_TABLE()

namespace {
// 1024 * 1024: dividing a byte count by it gives whole megabytes, truncated; 536870912 gives 512.
constexpr int kMegabyte = 1048576;

// The label goes through translation, while the name is passed untranslated as the window name.
wxStaticText* text(wxWindow* parent, long id, const char* name, const char* label,
                   const wxSize& size = wxDefaultSize) {
    return new wxStaticText(parent, id, wxGetTranslation(label), wxDefaultPosition, size, 0,
                            wxString::FromAscii(name));
}

wxString number(int value) { return wxString::Format(wxT("%i"), value); }
}  // namespace

// The id, position and size arguments are not used: Create always takes wxID_ANY and the default
// placement.
SettingsDialog::SettingsDialog(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
    Create(parent, wxID_ANY, wxGetTranslation("Settings"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL, wxT("wxID_ANY"));

    auto* top = new wxBoxSizer(wxVERTICAL);

    // 1: the heading.
    wxStaticText* heading = text(this, ID_STATICTEXT1, "ID_STATICTEXT1", "Undo Memory Setup");
    heading->SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    top->Add(heading, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 20);

    // 2: what the current artwork's undo ring uses.
    auto* figures = new wxBoxSizer(wxVERTICAL);

    auto* freeRow = new wxBoxSizer(wxHORIZONTAL);
    freeRow->Add(text(this, ID_STATICTEXT6, "ID_STATICTEXT6", "Available free memory:"), 0, wxALIGN_CENTER_VERTICAL);
    // The labels "1024", "512", "800", "600", "100" and "30" only give the sizers a width to start
    // from; OnInit replaces each of them.
    StaticTextFreeMem = text(this, ID_STATICTEXTFREEMEM, "ID_STATICTEXTFREEMEM", "1024");
    freeRow->Add(StaticTextFreeMem, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    freeRow->Add(text(this, ID_STATICTEXT2, "ID_STATICTEXT2", "MB"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    figures->Add(freeRow, 0, wxLEFT, 29);

    auto* availRow = new wxBoxSizer(wxHORIZONTAL);
    availRow->Add(text(this, ID_STATICTEXT8, "ID_STATICTEXT8", "Memory available for Corvel:"), 0,
                  wxALIGN_CENTER_VERTICAL);
    StaticTextAvailMem = text(this, ID_STATICTEXTAVAILMEM, "ID_STATICTEXTAVAILMEM", "512");
    availRow->Add(StaticTextAvailMem, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    availRow->Add(text(this, ID_STATICTEXT12, "ID_STATICTEXT12", "MB"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    figures->Add(availRow, 0, wxLEFT, 5);

    figures->Add(new wxStaticLine(this, ID_STATICLINE1, wxDefaultPosition, wxSize(200, -1), wxLI_HORIZONTAL,
                                  wxT("ID_STATICLINE1")),
                 0, wxALL, 5);

    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(text(this, ID_STATICTEXT13, "ID_STATICTEXT13", "Picture size:"), 0, wxALIGN_CENTER_VERTICAL);
    StaticTextSx = text(this, ID_STATICTEXTSX, "ID_STATICTEXTSX", "800");
    sizeRow->Add(StaticTextSx, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    sizeRow->Add(text(this, ID_STATICTEXT15, "ID_STATICTEXT15", "x"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 3);
    StaticTextSy = text(this, ID_STATICTEXTSY, "ID_STATICTEXTSY", "600");
    sizeRow->Add(StaticTextSy, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 3);
    sizeRow->Add(text(this, ID_STATICTEXT17, "ID_STATICTEXT17", "pixels"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    figures->Add(sizeRow, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 10);

    auto* stepsRow = new wxBoxSizer(wxHORIZONTAL);
    stepsRow->Add(text(this, ID_STATICTEXT10, "ID_STATICTEXT10", "Number of undo steps: "), 0,
                  wxALIGN_CENTER_VERTICAL);
    StaticTextUndoSteps = text(this, ID_STATICTEXTUNDOSTEPS, "ID_STATICTEXTUNDOSTEPS", "100");
    stepsRow->Add(StaticTextUndoSteps, 0, wxALIGN_CENTER_VERTICAL);
    figures->Add(stepsRow, 0, wxLEFT, 30);

    figures->Add(new wxStaticLine(this, ID_STATICLINE2, wxDefaultPosition, wxSize(200, -1), wxLI_HORIZONTAL,
                                  wxT("ID_STATICLINE2")),
                 0, wxALL, 5);
    top->Add(figures, 0, wxLEFT, 19);

    // 3: the share for later artworks.
    auto* share = new wxBoxSizer(wxVERTICAL);

    auto* useRow = new wxBoxSizer(wxHORIZONTAL);
    useRow->Add(text(this, ID_STATICTEXT3, "ID_STATICTEXT3", "Use Memory", wxSize(80, -1)), 0,
                wxALIGN_CENTER_VERTICAL);
    StaticTextUndo = text(this, ID_STATICTEXTUNDO, "ID_STATICTEXTUNDO", "30");
    useRow->Add(StaticTextUndo, 0, wxALIGN_CENTER_VERTICAL);
    useRow->Add(text(this, ID_STATICTEXT5, "ID_STATICTEXT5", "%"), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 2);
    share->Add(useRow, 0, wxLEFT | wxRIGHT, 70);

    // Starts at 30 with a range of 10 to 90, so the share a user can pick lies between 10 and 90
    // percent. OnInit sets the saved value over the 30.
    SliderUndo = new wxSlider(this, ID_SLIDERUNDO, 30, 10, 90, wxDefaultPosition, wxSize(120, 21), wxSL_HORIZONTAL,
                              wxDefaultValidator, wxT("ID_SLIDERUNDO"));
    share->Add(SliderUndo, 0, wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 10);

    wxStaticText* note = text(this, ID_STATICTEXT4, "ID_STATICTEXT4", "Changes will be available in a new artwork.");
    note->SetFont(wxFont(7, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxT("Arial")));
    share->Add(note, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    top->Add(share, 0, wxALIGN_CENTER_HORIZONTAL);

    // 4: the buttons.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    ButtonOk = new wxButton(this, wxID_OK, wxGetTranslation("OK"), wxDefaultPosition, wxSize(70, 23), 0,
                            wxDefaultValidator, wxT("wxID_OK"));
    buttons->Add(ButtonOk, 0, wxALL, 10);
    ButtonCancel = new wxButton(this, wxID_CANCEL, wxGetTranslation("Cancel"), wxDefaultPosition, wxSize(70, 23), 0,
                                wxDefaultValidator, wxT("wxID_CANCEL"));
    buttons->Add(ButtonCancel, 0, wxALL, 10);
    top->Add(buttons, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 10);

    SetSizer(top);
    // Fit sizes the dialog to what the sizer needs, and SetSizeHints makes that size the minimum.
    top->Fit(this);
    top->SetSizeHints(this);
    // Tab and Shift+Tab move between the controls.
    plat::MoveFocusOnTab(this);

    // Thumb dragging and the final change both go to sliderMoved, so the percentage label follows
    // the drag and not only the release.
    Connect(ID_SLIDERUNDO, wxEVT_SCROLL_THUMBTRACK,
            wxScrollEventHandler(SettingsDialog::OnSliderUndoCmdScrollThumbTrack));
    Connect(ID_SLIDERUNDO, wxEVT_SCROLL_CHANGED, wxScrollEventHandler(SettingsDialog::OnSliderUndoCmdScrollChanged));
    Connect(wxID_OK, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(SettingsDialog::OnButtonOkClick));
    Connect(wxID_CANCEL, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(SettingsDialog::OnButtonCancelClick));
    // The toolkit sends this event as the dialog is shown, so the figures are read fresh for each
    // showing rather than once here.
    Connect(wxID_ANY, wxEVT_INIT_DIALOG, wxInitDialogEventHandler(SettingsDialog::OnInit));

    // The preferences are read once here; after that, this handler's undoPercent is the value
    // OnInit starts from.
    settingsHandler = new SettingsHandler();
    settingsHandler->Load();

    log = new Log("SettingDialog.log", gLogging);
}

// The handler and the log live as long as the process; the toolkit tears the
// controls down.
SettingsDialog::~SettingsDialog() {}

void SettingsDialog::OnInit(wxInitDialogEvent&) {
    // Starting from the saved share means any slider moves left by a Cancel are dropped on the
    // next showing.
    newUndoPercent = settingsHandler->undoPercent;

    // The engine's figures for the artwork in use, as they are right now.
    StaticTextFreeMem->SetLabel(number(f_availPhysMem / kMegabyte));
    StaticTextAvailMem->SetLabel(number(f_usePhysMem / kMegabyte));
    StaticTextUndoSteps->SetLabel(number(f_undoMax - 1));  // one picture is the current state
    StaticTextUndo->SetLabel(number(newUndoPercent));
    StaticTextSx->SetLabel(number(f_sx));
    StaticTextSy->SetLabel(number(f_sy));
    SliderUndo->SetValue(newUndoPercent);
    // The new numbers can change the labels' widths, so the rows are laid out again.
    Layout();

    // newUndoPercent is atomic, so its plain value is read with load for the log call.
    log->log("OnInit: UndoPercent", newUndoPercent.load());
}

// Only the label and newUndoPercent change here; nothing reaches the handler or the file until OK.
void SettingsDialog::sliderMoved(int position) {
    StaticTextUndo->SetLabel(number(position));
    newUndoPercent = position;
}

void SettingsDialog::OnSliderUndoCmdScrollThumbTrack(wxScrollEvent& event) { sliderMoved(event.GetPosition()); }

void SettingsDialog::OnSliderUndoCmdScrollChanged(wxScrollEvent& event) { sliderMoved(event.GetPosition()); }

void SettingsDialog::OnButtonOkClick(wxCommandEvent&) {
    // The engine picks the new share up from the file at its next artwork.
    settingsHandler->undoPercent = newUndoPercent;
    // The file is written at once, so the share survives even if the dialog is never shown again.
    settingsHandler->Save();
    log->log("OK: UndoPercent", settingsHandler->undoPercent);
    Show(false);
    // Cancel sets f_showCursor back to true in the same way, so closing by either button gives the
    // same result.
    f_showCursor = true;
}

// The handler's undoPercent is not touched, so the next OnInit puts the slider back on the saved
// share.
void SettingsDialog::OnButtonCancelClick(wxCommandEvent&) {
    Show(false);
    f_showCursor = true;
}
