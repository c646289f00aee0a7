/*
 * Builds and runs the Open dialog, which gathers a picture path, a background colour and two
 * options and hands them to the engine as a load request. The constructor lays out the controls
 * and connects their handlers. Each init event puts the last saved path into the field when one
 * exists, and Browse fills the field from a file chooser. OK copies the choices into a closure
 * posted with WORK_LOAD, and OK, Cancel and the close box all hide the dialog and set
 * f_showCursor, so the same dialog is reused for the next show.
 */
#include "dialogs/LoadDial.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "core/GlobalState.h"
#include "core/files/Log.h"
#include "dialogs/Choosers.h"
#include "dialogs/ColourButtons.h"
#include "dialogs/Requests.h"
#include "platform/TabKeys.h"

const long LoadDial::ID_STATICTEXT1 = wxNewId();
const long LoadDial::ID_BITMAPBUTTONBGCOLOR = wxNewId();
const long LoadDial::ID_BUTTONWHITE = wxNewId();
const long LoadDial::ID_BUTTONBLACK = wxNewId();
const long LoadDial::ID_STATICLINE2 = wxNewId();
const long LoadDial::ID_CHECKBOXAUTOBASECOLOR = wxNewId();
const long LoadDial::ID_STATICTEXT2 = wxNewId();
const long LoadDial::ID_TEXTCTRL1 = wxNewId();
const long LoadDial::ID_BUTTONBROWSE1 = wxNewId();
const long LoadDial::ID_CHECKBOXUSEALPHA = wxNewId();
// A fresh id rather than the stock cancel id, so the toolkit does not take this button as the
// dialog's cancel button by itself; the escape id and the Connect for it in the constructor make
// up for that.
const long LoadDial::wxID_CANCLE = wxNewId();

// Takes $HOME when it is set and non-empty, else the password entry of the current user, and adds
// a slash when one is missing, so "/home/u" gives "/home/u/". When both give nothing the result is
// "/" alone.
wxString LoadDial::homeFolder() {
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env) home = env;
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    if (home.empty() || home.back() != '/') home += '/';
    return wxString::FromUTF8(home.c_str());
}

// Empty text gives the home folder. Text ending in "/" or naming an existing folder comes back
// unchanged. Otherwise everything up to the last slash is kept, so "/pics/a.png" gives "/pics/",
// and text with no slash at all, such as "a.png", gives the home folder.
wxString LoadDial::folderOf(const wxString& start) {
    if (start.empty()) return homeFolder();
    if (start.Last() == '/' || wxDirExists(start)) return start;
    const size_t slash = start.rfind('/');
    if (slash == wxString::npos) return homeFolder();
    return start.Left(slash + 1);
}

// Two-step construction: Create makes the base dialog, then the rows go into one vertical sizer,
// which is fitted before the handlers are connected. The dialog's own handlers only hide it and
// never destroy it, so the controls keep their values between shows.
LoadDial::LoadDial(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    Create(parent, id, _("Open"), pos, size, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL,
           wxT("wxID_ANY"));

    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    StaticText1 = new wxStaticText(this, ID_STATICTEXT1, _("Background color:"), wxDefaultPosition,
                                   wxDefaultSize, 0, wxT("ID_STATICTEXT1"));
    colourRow->Add(StaticText1, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 33);
    BitmapButtonBgColor = newColourButton(this, ID_BITMAPBUTTONBGCOLOR, "ID_BITMAPBUTTONBGCOLOR");
    colourRow->Add(BitmapButtonBgColor, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 10);
    ButtonWhite = new wxButton(this, ID_BUTTONWHITE, _("White"), wxDefaultPosition, wxSize(45, 23), 0,
                               wxDefaultValidator, wxT("ID_BUTTONWHITE"));
    colourRow->Add(ButtonWhite, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 10);
    ButtonBlack = new wxButton(this, ID_BUTTONBLACK, _("Black"), wxDefaultPosition, wxSize(45, 23), 0,
                               wxDefaultValidator, wxT("ID_BUTTONBLACK"));
    colourRow->Add(ButtonBlack, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    StaticLine2 = new wxStaticLine(this, ID_STATICLINE2, wxDefaultPosition, wxSize(-1, 30), wxLI_VERTICAL,
                                   wxT("ID_STATICLINE2"));
    colourRow->Add(StaticLine2, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 10);
    CheckBoxAutoBaseColor = new wxCheckBox(this, ID_CHECKBOXAUTOBASECOLOR, _("Auto background color"),
                                           wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                           wxT("ID_CHECKBOXAUTOBASECOLOR"));
    // Auto background colour starts on and the lock box starts off; neither click handler does
    // anything, and OK reads both boxes only when it is pressed.
    CheckBoxAutoBaseColor->SetValue(true);
    colourRow->Add(CheckBoxAutoBaseColor, 0, wxALIGN_CENTER_VERTICAL, 0);
    top->Add(colourRow, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 15);

    // The drive root of the original layout is the home folder here.
    initialPath = homeFolder();
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    StaticText2 = new wxStaticText(this, ID_STATICTEXT2, _("Open picture:"), wxDefaultPosition, wxDefaultSize,
                                   0, wxT("ID_STATICTEXT2"));
    pathRow->Add(StaticText2, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 53);
    // The field starts with initialPath, and OK compares against that exact text to tell an
    // untouched field from a chosen path.
    TextCtrl1 = new wxTextCtrl(this, ID_TEXTCTRL1, initialPath, wxDefaultPosition, wxSize(200, -1),
                               wxTE_PROCESS_ENTER, wxDefaultValidator, wxT("ID_TEXTCTRL1"));
    pathRow->Add(TextCtrl1, 1, wxLEFT | wxALIGN_CENTER_VERTICAL, 10);
    ButtonBrowse1 = new wxButton(this, ID_BUTTONBROWSE1, _("Browse"), wxDefaultPosition, wxSize(60, 23), 0,
                                 wxDefaultValidator, wxT("ID_BUTTONBROWSE1"));
    pathRow->Add(ButtonBrowse1, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(pathRow, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 35);

    auto* lockRow = new wxBoxSizer(wxVERTICAL);
    CheckBoxUseAlpha = new wxCheckBox(this, ID_CHECKBOXUSEALPHA, _("lock picture"), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, wxT("ID_CHECKBOXUSEALPHA"));
    CheckBoxUseAlpha->SetValue(false);
    lockRow->Add(CheckBoxUseAlpha, 0, wxLEFT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 29);
    top->Add(lockRow, 0, wxLEFT, 100);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    ButtonOk = new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxSize(70, 23), 0, wxDefaultValidator,
                            wxT("wxID_OK"));
    buttonRow->Add(ButtonOk, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 10);
    ButtonCancle = new wxButton(this, wxID_CANCLE, _("Cancel"), wxDefaultPosition, wxSize(70, 23), 0,
                                wxDefaultValidator, wxT("wxID_CANCLE"));
    buttonRow->Add(ButtonCancle, 0, wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 10);
    top->Add(buttonRow, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 10);

    // Fit sizes the dialog to the sizer's minimum, and SetSizeHints makes that the smallest size
    // the user can give it.
    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);
    // Tab and Shift+Tab move between the controls.
    plat::MoveFocusOnTab(this);

    Connect(ID_BITMAPBUTTONBGCOLOR, wxEVT_COMMAND_BUTTON_CLICKED,
            wxCommandEventHandler(LoadDial::OnBitmapButtonBgColorClick));
    Connect(ID_BUTTONWHITE, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(LoadDial::OnButtonWhiteClick));
    Connect(ID_BUTTONBLACK, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(LoadDial::OnButtonBlackClick));
    Connect(ID_CHECKBOXAUTOBASECOLOR, wxEVT_COMMAND_CHECKBOX_CLICKED,
            wxCommandEventHandler(LoadDial::OnCheckBoxAutoBaseColorClick));
    Connect(ID_BUTTONBROWSE1, wxEVT_COMMAND_BUTTON_CLICKED,
            wxCommandEventHandler(LoadDial::OnButtonBrowse1Click));
    Connect(ID_CHECKBOXUSEALPHA, wxEVT_COMMAND_CHECKBOX_CLICKED,
            wxCommandEventHandler(LoadDial::OnCheckBoxUseFixedClick));
    Connect(wxID_OK, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(LoadDial::OnButtonOkClick));
    Connect(wxID_CANCLE, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(LoadDial::OnButtonCancleClick));
    // OnInit runs on each init event, and that is what reloads the saved path into the field.
    Connect(wxID_ANY, wxEVT_INIT_DIALOG, wxInitDialogEventHandler(LoadDial::OnInit));
    // Escape presses the dialog's own Cancel button; without this the toolkit
    // looks for its stock cancel button, finds none and presses OK instead,
    // opening the picture in the path field over the artwork.
    SetEscapeId(wxID_CANCLE);
    // The close box has no cancel button to press here; it cancels like the
    // Cancel button, so that painting is not left switched off.
    Connect(wxID_ANY, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(LoadDial::OnClose));
    log = std::make_unique<Log>("LoadDial.log", gLogging);

    // Black here matches the swatch picture set a few lines below, so the swatch and the colour
    // that OK sends agree from the start.
    bgColour = *wxBLACK;
    fileFilter = _("All files (*.*)|*.*|BMP files (*.bmp)|*.bmp|JPG files (*.jpg)|*.jpg|PNG files (*.png)|*.png|"
                   "TIFF files (*.tif)|*.tif|TGA files (*.tga)|*.tga|");
    // Only defaultFolder is set at construction; the field keeps initialPath until the first init
    // event puts a saved path into it.
    takeSavedPath(false);
    BitmapButtonBgColor->SetBitmapLabel(GetOneColorBitmap(25, 25, *wxBLACK));
    // Until a file has been picked with Browse, Browse starts from defaultFolder rather than from
    // the field's text.
    browsed = false;
}

LoadDial::~LoadDial() {}

wxBitmap LoadDial::GetOneColorBitmap(int w, int h, wxColour colour) { return paintOneColour(w, h, colour); }

// With a saved file known, its path read through readPath becomes defaultFolder, and with
// intoField also the field's text. The field then no longer equals initialPath, so OK without
// changes asks to open that path. Without a saved file, the home folder is used and the field is
// left alone.
void LoadDial::takeSavedPath(bool intoField) {
    if (gFileSaved) {
        defaultFolder = wxString::FromUTF8(readPath(f_saveFile).c_str());
        if (intoField) TextCtrl1->SetValue(defaultFolder);
    } else {
        defaultFolder = homeFolder();
    }
}

// Skip lets the base dialog's own init handling run after the saved path is taken.
void LoadDial::OnInit(wxInitDialogEvent& event) {
    takeSavedPath(true);
    event.Skip();
}

void LoadDial::OnBitmapButtonBgColorClick(wxCommandEvent&) {
    ChooseButtonColor(this, bgColour, BitmapButtonBgColor, 30);
}

void LoadDial::OnButtonWhiteClick(wxCommandEvent&) { setStockColour(BitmapButtonBgColor, bgColour, *wxWHITE); }

void LoadDial::OnButtonBlackClick(wxCommandEvent&) { setStockColour(BitmapButtonBgColor, bgColour, *wxBLACK); }

// Empty: this check box is read only when OK is pressed.
void LoadDial::OnCheckBoxAutoBaseColorClick(wxCommandEvent&) {}

// Once a file has been browsed, the chooser opens in the folder of the field's text, else in the
// folder of defaultFolder; folderOf reduces either one to a folder. An empty answer path ends the
// handler with the field and browsed left as they were.
void LoadDial::OnButtonBrowse1Click(wxCommandEvent&) {
    choosers::FileRequest request;
    request.parent = this;
    request.message = _("Choose a file");
    request.folder = folderOf(browsed ? TextCtrl1->GetLineText(0) : defaultFolder);
    request.wildcard = fileFilter;
    request.style = wxFD_OPEN;
    const choosers::FileAnswer answer = choosers::chooseFile(request);
    if (answer.path.empty()) return;
    TextCtrl1->SetValue(answer.path);
    browsed = true;
}

void LoadDial::OnCheckBoxUseFixedClick(wxCommandEvent&) {}

// An empty field, or one still holding initialPath, closes the dialog without any request.
// Otherwise the path, the colour channels and both boxes are copied into locals first. The posted
// closure therefore holds plain values and reads no control when it runs, and it writes them into
// the load globals under WORK_LOAD.
void LoadDial::OnButtonOkClick(wxCommandEvent&) {
    const wxString text = TextCtrl1->GetValue();
    if (text.empty() || text == initialPath) {
        Show(false);
        f_showCursor = true;
        return;
    }
    // The path is carried as UTF-8 bytes in a std::string for writePath.
    const std::string path(text.ToUTF8());
    const int red = bgColour.Red(), green = bgColour.Green(), blue = bgColour.Blue();
    const bool fixed = CheckBoxUseAlpha->GetValue();
    const bool autoColour = CheckBoxAutoBaseColor->GetValue();

    log->log("open request", int(WORK_LOAD));
    log->log("f_loadFile", path);

    Show(false);
    postRequest(WORK_LOAD, [=] {
        writePath(f_loadFile, path);
        f_bcgR_choose = red;
        f_bcgG_choose = green;
        f_bcgB_choose = blue;
        f_fixedLoadPic = fixed;
        f_findAutoBcgColor = autoColour;
    });
    // OK, Cancel and the close box each end by setting f_showCursor after hiding the dialog.
    f_showCursor = true;
}

// Only hides the dialog: nothing chosen in it is sent, and the controls keep their values for the
// next show.
void LoadDial::OnButtonCancleClick(wxCommandEvent&) {
    Show(false);
    f_showCursor = true;
}

// The close event is handled without Skip, so the default close handling does not run and the
// dialog is hidden rather than destroyed.
void LoadDial::OnClose(wxCloseEvent&) {
    Show(false);
    f_showCursor = true;
}
