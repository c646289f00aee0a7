/*
 * Export dialog. The user picks one of five formats and the transparency options, and the dialog
 * keeps the two alpha boxes and the JPG button consistent with that format and with the shared
 * f_alphaBCG flag. OK opens the save selector with a pattern for the chosen extension and confirms
 * an overwrite. It then posts a WORK_SAVE request whose closure fills the export fields of the
 * shared state. Every way out hides the dialog instead of destroying it, so the same instance and
 * its choices come back on the next show, and each one sets f_showCursor again.
 */
#include "dialogs/ExportDialog.h"

#include <string>

#include <wx/font.h>
#include <wx/intl.h>

#include "core/GlobalState.h"
#include "core/files/Log.h"
#include "dialogs/Requests.h"
#include "dialogs/SaveSelector.h"
#include "platform/Platform.h"
#include "platform/TabKeys.h"

// The identifiers come from wxNewId during static initialisation, so each one is unique within a
// run. The constructor connects the handlers to them at run time.
const long ExportDialog::ID_RADIOBUTTONPNG = wxNewId();
const long ExportDialog::ID_RADIOBUTTONTGA = wxNewId();
const long ExportDialog::ID_RADIOBUTTONTIF = wxNewId();
const long ExportDialog::ID_RADIOBUTTONBMP = wxNewId();
const long ExportDialog::ID_RADIOBUTTONJPG = wxNewId();
const long ExportDialog::ID_CHECKBOXSAVEALPHA = wxNewId();
const long ExportDialog::ID_CHECKBOXSAVEALPHASTRAIGHT = wxNewId();
const long ExportDialog::ID_STATICLINE2 = wxNewId();
const long ExportDialog::ID_STATICTEXT1 = wxNewId();
// This identifier belongs to the dialog's own Cancel button. It is not the toolkit's stock cancel
// identifier, which is why SetEscapeId below has to name it.
const long ExportDialog::wxID_CANCLE = wxNewId();

// The table stays empty because every handler is attached with Connect in the constructor.
wxBEGIN_EVENT_TABLE(ExportDialog, wxDialog)
wxEND_EVENT_TABLE()

// Handlers are bound with Connect, which takes them cast to the base type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
ExportDialog::ExportDialog(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    // Two-step creation: the base dialog is constructed by default and the window is made here,
    // with a caption, system menu and close box but no resize border.
    Create(parent, id, _("Export"), pos, size, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxT("id"));

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* formats = new wxBoxSizer(wxHORIZONTAL);
    // Only the first button passes wxRB_GROUP, which starts the group. The five buttons are
    // therefore mutually exclusive and exactly one stays selected once PNG is set below.
    auto radio = [&](long rid, const char* label, long style) {
        wxRadioButton* r = new wxRadioButton(this, rid, _(label), wxDefaultPosition, wxDefaultSize, style);
        formats->Add(r, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        return r;
    };
    RadioButtonPNG = radio(ID_RADIOBUTTONPNG, "PNG", wxRB_GROUP);
    RadioButtonTGA = radio(ID_RADIOBUTTONTGA, "TGA", 0);
    RadioButtonTIF = radio(ID_RADIOBUTTONTIF, "TIF", 0);
    RadioButtonBMP = radio(ID_RADIOBUTTONBMP, "BMP", 0);
    RadioButtonJPG = radio(ID_RADIOBUTTONJPG, "JPG", 0);
    column->Add(formats, 0, wxALL | wxALIGN_LEFT, 5);

    CheckBoxSaveAlpha = new wxCheckBox(this, ID_CHECKBOXSAVEALPHA, _("Transparent background (alpha)"));
    column->Add(CheckBoxSaveAlpha, 0, wxALL | wxALIGN_LEFT, 5);
    CheckBoxSaveAlphaStraight =
        new wxCheckBox(this, ID_CHECKBOXSAVEALPHASTRAIGHT, _("Straight alpha (unpremultiplied)"));
    column->Add(CheckBoxSaveAlphaStraight, 0, wxLEFT | wxALIGN_LEFT, 15);  // indented under the alpha box

    StaticLine2 = new wxStaticLine(this, ID_STATICLINE2, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL);
    column->Add(StaticLine2, 0, wxALL | wxEXPAND, 5);

    StaticText1 = new wxStaticText(this, ID_STATICTEXT1,
                                   _("Export is for exporting artwork to third party applications.\n"
                                     "- Straight alpha: Use for composing artwork with other\n"
                                     " pictures. Works best with black or white background color.\n"));
    // A small 7-point Swiss face keeps the three-line note under the controls compact.
    StaticText1->SetFont(wxFont(7, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
    column->Add(StaticText1, 0, wxALL | wxALIGN_LEFT, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    ButtonOk = new wxButton(this, wxID_OK, _("OK"));
    buttons->Add(ButtonOk, 0, wxALL, 5);
    ButtonCancle = new wxButton(this, wxID_CANCLE, _("Cancel"));
    buttons->Add(ButtonCancle, 0, wxALL, 5);
    column->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    SetSizer(column);
    // Fit sizes the dialog to its contents, and SetSizeHints makes that size the minimum.
    column->Fit(this);
    column->SetSizeHints(this);
    // Tab and Shift+Tab move between the controls.
    plat::MoveFocusOnTab(this);

    auto bind = [this](long cid, wxEventType type, void (ExportDialog::*handler)(wxCommandEvent&)) {
        Connect(cid, type, (wxObjectEventFunction)(wxEventFunction)(wxCommandEventFunction)handler);
    };
    bind(ID_RADIOBUTTONPNG, wxEVT_RADIOBUTTON, &ExportDialog::OnRadioButtonPNGSelect);
    bind(ID_RADIOBUTTONTGA, wxEVT_RADIOBUTTON, &ExportDialog::OnRadioButtonTGASelect);
    bind(ID_RADIOBUTTONTIF, wxEVT_RADIOBUTTON, &ExportDialog::OnRadioButtonTIFSelect);
    bind(ID_RADIOBUTTONBMP, wxEVT_RADIOBUTTON, &ExportDialog::OnRadioButtonBMPSelect);
    bind(ID_RADIOBUTTONJPG, wxEVT_RADIOBUTTON, &ExportDialog::OnRadioButtonJPGSelect);
    bind(ID_CHECKBOXSAVEALPHA, wxEVT_CHECKBOX, &ExportDialog::OnCheckBoxSaveAlphaClick);
    bind(ID_CHECKBOXSAVEALPHASTRAIGHT, wxEVT_CHECKBOX, &ExportDialog::OnCheckBoxSaveAlphaStraightClick);
    bind(wxID_OK, wxEVT_BUTTON, &ExportDialog::OnButtonOkClick);
    bind(wxID_CANCLE, wxEVT_BUTTON, &ExportDialog::OnButtonCancleClick);
    // Initialisation runs applyEnablingRule again each time the dialog is set up for showing. The
    // boxes therefore follow the value f_alphaBCG has then, not its value at construction.
    Connect(wxID_ANY, wxEVT_INIT_DIALOG,
            (wxObjectEventFunction)(wxEventFunction)(wxInitDialogEventFunction)&ExportDialog::OnInit);
    Connect(wxID_ANY, wxEVT_CLOSE_WINDOW,
            (wxObjectEventFunction)(wxEventFunction)(wxCloseEventFunction)&ExportDialog::OnCloseBox);

    // Escape presses the dialog's own Cancel button (the toolkit would press
    // OK for want of its stock cancel button, and export).
    SetEscapeId(wxID_CANCLE);

    // The dialog owns this log and deletes it in its destructor.
    log = new Log("ExportDialog.log", gLogging);

    // PNG is selected before the rule runs, so the rule never starts in its JPG case at
    // construction.
    RadioButtonPNG->SetValue(true);
    applyEnablingRule();
}
#pragma GCC diagnostic pop

ExportDialog::~ExportDialog() { delete log; }

// There are three cases. When JPG is chosen, both boxes are cleared and disabled. When the artwork
// is transparent (f_alphaBCG == 1), alpha is forced on, both boxes are enabled and JPG is
// disabled, so a format that would lose the background cannot be picked; the straight box keeps
// its mark. Otherwise both boxes are cleared and disabled and JPG is offered.
void ExportDialog::applyEnablingRule() {
    if (RadioButtonJPG->GetValue()) {
        CheckBoxSaveAlpha->SetValue(false);
        CheckBoxSaveAlpha->Disable();
        CheckBoxSaveAlphaStraight->SetValue(false);
        CheckBoxSaveAlphaStraight->Disable();
    } else if (f_alphaBCG == 1) {
        CheckBoxSaveAlpha->SetValue(true);
        CheckBoxSaveAlpha->Enable();
        CheckBoxSaveAlphaStraight->Enable();
        RadioButtonJPG->Disable();
    } else {
        CheckBoxSaveAlpha->SetValue(false);
        CheckBoxSaveAlpha->Disable();
        CheckBoxSaveAlphaStraight->SetValue(false);
        CheckBoxSaveAlphaStraight->Disable();
        RadioButtonJPG->Enable();
    }
}

void ExportDialog::OnInit(wxInitDialogEvent&) { applyEnablingRule(); }

// The guard keeps the boxes untouched when the event arrives without JPG selected. When JPG is
// selected, both boxes are cleared and disabled, as in the rule's first case.
void ExportDialog::OnRadioButtonJPGSelect(wxCommandEvent&) {
    if (!RadioButtonJPG->GetValue()) return;
    CheckBoxSaveAlpha->SetValue(false);
    CheckBoxSaveAlpha->Disable();
    CheckBoxSaveAlphaStraight->SetValue(false);
    CheckBoxSaveAlphaStraight->Disable();
}

namespace {
// A format that can keep the transparent background: both boxes are offered
// again for a transparent artwork, their marks as they are.
void offerAlpha(wxCheckBox* alpha, wxCheckBox* straight) {
    // For opaque artwork the handler returns early, so the boxes stay cleared and disabled as the
    // rule left them.
    if (f_alphaBCG != 1) return;
    alpha->Enable();
    straight->Enable();
}
}  // namespace

void ExportDialog::OnRadioButtonPNGSelect(wxCommandEvent&) { offerAlpha(CheckBoxSaveAlpha, CheckBoxSaveAlphaStraight); }
void ExportDialog::OnRadioButtonTGASelect(wxCommandEvent&) { offerAlpha(CheckBoxSaveAlpha, CheckBoxSaveAlphaStraight); }
void ExportDialog::OnRadioButtonTIFSelect(wxCommandEvent&) { offerAlpha(CheckBoxSaveAlpha, CheckBoxSaveAlphaStraight); }
void ExportDialog::OnRadioButtonBMPSelect(wxCommandEvent&) { offerAlpha(CheckBoxSaveAlpha, CheckBoxSaveAlphaStraight); }

// Ticking alpha withdraws JPG and offers straight alpha. Unticking alpha offers JPG again and
// clears and disables straight, so straight is never left on without alpha.
void ExportDialog::OnCheckBoxSaveAlphaClick(wxCommandEvent&) {
    if (CheckBoxSaveAlpha->GetValue()) {
        RadioButtonJPG->Disable();
        CheckBoxSaveAlphaStraight->Enable();
    } else {
        RadioButtonJPG->Enable();
        CheckBoxSaveAlphaStraight->SetValue(false);
        CheckBoxSaveAlphaStraight->Disable();
    }
}

// Left empty because the straight box is only read when OK is pressed.
void ExportDialog::OnCheckBoxSaveAlphaStraightClick(wxCommandEvent&) {}

// Only one button in the group can be on, so the order of the checks does not change the result.
// "*.*" is returned only when none of them is on.
const char* ExportDialog::chosenExtension() const {
    if (RadioButtonJPG->GetValue()) return "jpg";
    if (RadioButtonPNG->GetValue()) return "png";
    if (RadioButtonBMP->GetValue()) return "bmp";
    if (RadioButtonTGA->GetValue()) return "tga";
    if (RadioButtonTIF->GetValue()) return "tif";
    return "*.*";
}

void ExportDialog::OnButtonOkClick(wxCommandEvent&) {
    // Both flags are read as plain ints before the selector opens. The closure below then captures
    // them by value.
    const int alpha = CheckBoxSaveAlpha->GetValue() ? 1 : 0;
    const int straight = CheckBoxSaveAlphaStraight->GetValue() ? 1 : 0;

    // The suggested name comes from the last export path when gSaveAs is set, and from the loaded
    // file otherwise.
    const DefaultName name = defaultNameOf(gSaveAs ? readPath(f_exportFile) : readPath(f_loadFile));
    const std::string extension = chosenExtension();
    // For example, "png" gives "*.png", while "*.*" is passed through unchanged rather than
    // becoming "*.*.*".
    const std::string pattern = extension == "*.*" ? extension : "*." + extension;
    const std::string path = chooseSavePath(this, name.base, wxString::FromUTF8(pattern), {pattern});

    // An empty path means the selector was cancelled. Nothing is exported, but the dialog still
    // hides below.
    bool accept = !path.empty();
    if (accept && FileExists(path.c_str())) {
        // A No answer drops the export and the dialog still closes. Any answer other than Yes or
        // No shows a message and returns early, which leaves the dialog open and f_showCursor
        // untouched.
        const int answer = askToOverwrite();
        if (answer == plat::ID_NO) {
            accept = false;
        } else if (answer != plat::ID_YES) {
            plat::MessageBox("Unexpected Dialog return code!", "info", plat::MB_OK);
            return;  // the dialog stays open
        }
    }
    if (accept) {
        // The closure captures copies of the path and both flags, so it does not read the dialog's
        // controls when it runs. It sets f_export after writing the fields that go with it.
        postRequest(WORK_SAVE, [path, alpha, straight] {
            writePath(f_exportFile, path);
            f_alphaBCGsave = alpha;
            f_premultiAlpha = straight;
            f_export = true;
        });
    }
    // The dialog is hidden, not destroyed, so the next show reuses it.
    Show(false);
    f_showCursor = true;
}

void ExportDialog::OnButtonCancleClick(wxCommandEvent&) {
    Show(false);
    f_showCursor = true;
}

// The close event is neither skipped nor vetoed, so the toolkit's default destruction does not run
// and the window only hides.
void ExportDialog::OnCloseBox(wxCloseEvent&) {
    Show(false);
    f_showCursor = true;
}

// Goes through pathExists for the overwrite check in OnButtonOkClick.
bool ExportDialog::FileExists(const char* path) {
    return pathExists(path);
}
