/*
 * Builds and runs the New dialog, which takes a background colour, a width and a height in pixels
 * and a transparency option, and hands them to the engine as a new-artwork request. OK goes
 * through acceptOk, which requires both sizes to be whole numbers. While the engine has not yet
 * published f_maxTextureSize, a 20 ms timer polls for it and calls acceptOk again once the value
 * is positive. The sides are then rounded up to an even number of at least 10 and compared with
 * the largest texture to choose half resolution or a clamp. Finally they are posted with WORK_NEW
 * in a closure of copied values.
 */
#include "dialogs/NewDial.h"

#include <climits>
#include <string>

#include <wx/font.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "core/GlobalState.h"
#include "core/files/Log.h"
#include "dialogs/ColourButtons.h"
#include "dialogs/Requests.h"
#include "platform/Platform.h"
#include "platform/TabKeys.h"

const long NewDial::ID_STATICTEXT2 = wxNewId();
const long NewDial::ID_BITMAPBUTTONBGCOLOR = wxNewId();
const long NewDial::ID_BUTTONWHITE = wxNewId();
const long NewDial::ID_BUTTONBLACK = wxNewId();
const long NewDial::ID_STATICTEXT4 = wxNewId();
const long NewDial::ID_TEXTCTRL1 = wxNewId();
const long NewDial::ID_STATICTEXT1 = wxNewId();
const long NewDial::ID_STATICTEXT5 = wxNewId();
const long NewDial::ID_TEXTCTRL2 = wxNewId();
const long NewDial::ID_STATICTEXT3 = wxNewId();
const long NewDial::ID_CHECKBOXUSEALPHA = wxNewId();
const long NewDial::ID_STATICLINE1 = wxNewId();
const long NewDial::ID_STATICTEXT6 = wxNewId();

// Accepts an optional leading sign followed by ASCII digits only; spaces, decimal points and
// letters fail. An empty text or a lone sign also passes, and wholeNumberValue then gives 0 for
// it.
bool isWholeNumber(const wxString& text) {
    auto it = text.begin();
    if (it != text.end() && (*it == '+' || *it == '-')) ++it;
    for (; it != text.end(); ++it)
        if (*it < '0' || *it > '9') return false;
    return true;
}

// Parses what isWholeNumber accepts into an int, clamping instead of wrapping. "99999999999" stops
// after ten digits and gives INT_MAX, while "-2147483648" reaches exactly INT_MAX + 1 before
// negation and gives INT_MIN.
int wholeNumberValue(const wxString& text) {
    auto it = text.begin();
    bool negative = false;
    if (it != text.end() && (*it == '+' || *it == '-')) {
        negative = *it == '-';
        ++it;
    }
    long long value = 0;
    // Accumulating in long long and stopping just past INT_MAX + 1 keeps value * 10 far from the
    // long long limit.
    for (; it != text.end() && *it >= '0' && *it <= '9'; ++it) {
        value = value * 10 + (int(*it) - '0');
        if (value > (long long)INT_MAX + 1) break;  // beyond the range either way
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

// Two-step construction as in the Open dialog: Create first, then the rows into one vertical
// sizer, then the handlers, the wait timer and the log.
NewDial::NewDial(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    Create(parent, id, _("New"), pos, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL, wxT("wxID_ANY"));

    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    StaticText2 = new wxStaticText(this, ID_STATICTEXT2, _("Background color:"), wxDefaultPosition,
                                   wxDefaultSize, 0, wxT("ID_STATICTEXT2"));
    colourRow->Add(StaticText2, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 40);
    BitmapButtonBgColor = newColourButton(this, ID_BITMAPBUTTONBGCOLOR, "ID_BITMAPBUTTONBGCOLOR");
    colourRow->Add(BitmapButtonBgColor, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 10);
    ButtonWhite = new wxButton(this, ID_BUTTONWHITE, _("White"), wxDefaultPosition, wxSize(45, 23), 0,
                               wxDefaultValidator, wxT("ID_BUTTONWHITE"));
    colourRow->Add(ButtonWhite, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 10);
    ButtonBlack = new wxButton(this, ID_BUTTONBLACK, _("Black"), wxDefaultPosition, wxSize(45, 23), 0,
                               wxDefaultValidator, wxT("ID_BUTTONBLACK"));
    colourRow->Add(ButtonBlack, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    top->Add(colourRow, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 15);

    // A size row: its label, the field and "pixels" after it.
    auto sizeRow = [this](long labelId, const char* labelName, const wxString& label, int indent,
                          wxStaticText*& labelCtrl, long fieldId, const char* fieldName, const wxString& value,
                          wxTextCtrl*& field, long unitId, const char* unitName, wxStaticText*& unit) {
        // Each row holds the label, a field 55 pixels wide and the unit text. The unit takes the
        // spare width, and the reference parameters hand the three new controls back to the
        // members.
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        labelCtrl = new wxStaticText(this, labelId, label, wxDefaultPosition, wxDefaultSize, 0, labelName);
        row->Add(labelCtrl, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, indent);
        field = new wxTextCtrl(this, fieldId, value, wxDefaultPosition, wxSize(55, 20), wxTE_PROCESS_ENTER,
                               wxDefaultValidator, fieldName);
        row->Add(field, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 10);
        unit = new wxStaticText(this, unitId, _("pixels"), wxDefaultPosition, wxDefaultSize, 0, unitName);
        row->Add(unit, 1, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
        return row;
    };
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Width starts at 800 and height at 600.
    column->Add(sizeRow(ID_STATICTEXT4, "ID_STATICTEXT4", _("Width:"), 94, StaticText4, ID_TEXTCTRL1,
                        "ID_TEXTCTRL1", _("800"), TextCtrl1, ID_STATICTEXT1, "ID_STATICTEXT1", StaticText1),
                0, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 5);
    column->Add(sizeRow(ID_STATICTEXT5, "ID_STATICTEXT5", _("Height:"), 91, StaticText5, ID_TEXTCTRL2,
                        "ID_TEXTCTRL2", _("600"), TextCtrl2, ID_STATICTEXT3, "ID_STATICTEXT3", StaticText3),
                0, wxBOTTOM | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 12);

    auto* alphaRow = new wxBoxSizer(wxHORIZONTAL);
    CheckBoxUseAlpha = new wxCheckBox(this, ID_CHECKBOXUSEALPHA, _("Transparent background (alpha)"),
                                      wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                      wxT("ID_CHECKBOXUSEALPHA"));
    CheckBoxUseAlpha->SetValue(false);
    alphaRow->Add(CheckBoxUseAlpha, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 86);
    column->Add(alphaRow, 0, wxLEFT | wxALIGN_CENTER_HORIZONTAL, 50);
    top->Add(column, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 70);

    auto* infoBox = new wxBoxSizer(wxVERTICAL);
    StaticLine1 = new wxStaticLine(this, ID_STATICLINE1, wxDefaultPosition, wxSize(320, -1), wxLI_HORIZONTAL,
                                   wxT("ID_STATICLINE1"));
    infoBox->Add(StaticLine1, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    StaticText6 = new wxStaticText(
        this, ID_STATICTEXT6,
        _("Info: Some graphics cards may have a preview problem with Non-Power-Of-Two canvas dimensions. If "
          "this happen, use for width or height sizes: 16, 32, 64, 128, 256, 512, 1024, 2048, etc."),
        wxDefaultPosition, wxSize(280, 45), 0, wxT("ID_STATICTEXT6"));
    StaticText6->SetFont(wxFont(7, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                                wxT("Arial")));
    infoBox->Add(StaticText6, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    top->Add(infoBox, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 15);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    ButtonOk = new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxSize(70, 23), 0, wxDefaultValidator,
                            wxT("wxID_OK"));
    buttonRow->Add(ButtonOk, 0, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    // Unlike the Open dialog, this button carries the stock cancel id.
    ButtonCancel = new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxSize(70, 23), 0,
                                wxDefaultValidator, wxT("wxID_CANCEL"));
    buttonRow->Add(ButtonCancel, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 10);
    top->Add(buttonRow, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 20);

    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);
    // Tab and Shift+Tab move between the controls.
    plat::MoveFocusOnTab(this);

    Connect(ID_BITMAPBUTTONBGCOLOR, wxEVT_COMMAND_BUTTON_CLICKED,
            wxCommandEventHandler(NewDial::OnButtonColorClick));
    Connect(ID_BUTTONWHITE, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(NewDial::OnButtonWhiteClick));
    Connect(ID_BUTTONBLACK, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(NewDial::OnButtonBlackClick));
    Connect(ID_CHECKBOXUSEALPHA, wxEVT_COMMAND_CHECKBOX_CLICKED,
            wxCommandEventHandler(NewDial::OnCheckBoxUseAlphaClick));
    Connect(wxID_OK, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(NewDial::OnButtonOkClick));
    Connect(wxID_CANCEL, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(NewDial::OnButtonCancelClick));

    // An OK pressed before the engine knows its largest texture is carried
    // out as soon as it does.
    waitTimer.SetOwner(this);
    // Each tick does nothing until the engine's size is positive. It then stops the timer and
    // repeats the OK only if the dialog is still shown; Cancel stops the timer too.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (f_maxTextureSize.load() <= 0) return;
        waitTimer.Stop();
        if (IsShown()) acceptOk();
    });

    bgColour = *wxBLACK;
    BitmapButtonBgColor->SetBitmapLabel(GetOneColorBitmap(25, 25, *wxBLACK));
    log = std::make_unique<Log>("NewDial.log", gLogging);
}

// Stops the timer so that no tick arrives for a destroyed dialog.
NewDial::~NewDial() { waitTimer.Stop(); }

wxBitmap NewDial::GetOneColorBitmap(int w, int h, wxColour colour) { return paintOneColour(w, h, colour); }

void NewDial::OnButtonColorClick(wxCommandEvent&) { ChooseButtonColor(this, bgColour, BitmapButtonBgColor, 30); }

void NewDial::OnButtonWhiteClick(wxCommandEvent&) { setStockColour(BitmapButtonBgColor, bgColour, *wxWHITE); }

void NewDial::OnButtonBlackClick(wxCommandEvent&) { setStockColour(BitmapButtonBgColor, bgColour, *wxBLACK); }

// Empty: the alpha box is read only in acceptOk.
void NewDial::OnCheckBoxUseAlphaClick(wxCommandEvent&) {}

void NewDial::OnButtonOkClick(wxCommandEvent&) { acceptOk(); }

// Shared by the OK button and the wait timer, so every check below runs again when the timer
// repeats the OK, on whatever the fields hold at that moment.
void NewDial::acceptOk() {
    const wxString widthText = TextCtrl1->GetLineText(0);
    const wxString heightText = TextCtrl2->GetLineText(0);
    // A failed check shows a message and leaves the dialog open with the fields as typed.
    if (!isWholeNumber(widthText) || !isWholeNumber(heightText)) {
        plat::MessageBox("Only numbers are allowed as width and height parameter.", "Info",
                         plat::MB_OK | plat::MB_CENTRE);
        return;
    }

    // Until the engine has published its largest texture the size cannot be
    // judged: the OK waits for it (the dialog stays open meanwhile).
    const long long maxTexture = f_maxTextureSize.load();
    if (maxTexture <= 0) {
        // Repeated OK presses while waiting leave an already running timer as it is.
        if (!waitTimer.IsRunning()) waitTimer.Start(20);
        return;
    }
    // A positive size also stops any wait still running, as when OK is pressed again just as the
    // size arrives.
    waitTimer.Stop();

    // Sides beyond the int range count as above every limit instead of wrapping.
    long long sides[2] = {wholeNumberValue(widthText), wholeNumberValue(heightText)};
    // Odd sides go up by one, and anything of 9 or less becomes 10. So 801 gives 802, 7 gives 8
    // and then 10, and a negative entry also ends at 10. In long long, INT_MAX plus one does not
    // overflow.
    for (long long& side : sides) {
        if (side % 2 != 0) side += 1;
        if (side <= 9) side = 10;
    }

    int presetPreview = 0;
    // A side above the largest texture turns on half resolution. The limit is twice that texture,
    // capped at INT_MAX - 1 so that the later conversion to int holds. With a largest texture of
    // 4096, a width of 5000 only switches the mode, while a width of 10000 is cut to 8192 with a
    // message.
    if (sides[0] > maxTexture || sides[1] > maxTexture) {
        presetPreview = 1;
        long long limit = 2 * maxTexture;
        if (limit > INT_MAX - 1) limit = INT_MAX - 1;
        if (sides[0] > limit || sides[1] > limit) {
            wxString text = wxString::Format(_("Maximum graphic memory exceeded, artwork size is changed to %i "
                                               "pixels and switching to Half Resolution mode.    "),
                                             int(limit));
            plat::MessageBox(std::string(text.ToUTF8()), "Info: No enough graphic memory",
                             plat::MB_OK | plat::MB_CENTRE);
            // Only sides above the limit are cut; the other side keeps its value.
            for (long long& side : sides)
                if (side > limit) side = limit;
        } else {
            plat::MessageBox("Low graphic memory, switching to Half Resolution mode.   ",
                             "Info: No enough graphic memory", plat::MB_OK | plat::MB_CENTRE);
        }
    }

    // Everything is copied into locals so that the posted closure reads no control when it runs.
    const int red = bgColour.Red(), green = bgColour.Green(), blue = bgColour.Blue();
    const int width = int(sides[0]), height = int(sides[1]);
    // The check box becomes 0 or 1 for the engine's alpha flags.
    const int alpha = CheckBoxUseAlpha->GetValue() ? 1 : 0;

    log->log("f_bcgR", red);
    log->log("f_bcgG", green);
    log->log("f_bcgB", blue);
    log->log("f_sx", width);
    log->log("f_sy", height);
    log->log("f_presetPreview", presetPreview);
    log->log("f_alphaBCG", alpha);

    Show(false);
    // The closure writes the same value to both f_alphaBCG and f_alphaBCGsave, alongside the size,
    // the colour and the half resolution preset.
    postRequest(WORK_NEW, [=] {
        f_bcgR = red;
        f_bcgG = green;
        f_bcgB = blue;
        f_sx = width;
        f_sy = height;
        f_presetPreview = presetPreview;
        f_alphaBCG = alpha;
        f_alphaBCGsave = alpha;
    });
    f_showCursor = true;
}

// Stopping the timer here keeps a pending wait from repeating the OK after Cancel; the timer
// handler's IsShown check covers the same case.
void NewDial::OnButtonCancelClick(wxCommandEvent&) {
    waitTimer.Stop();
    Show(false);
    f_showCursor = true;
}
