/*
 * Gradient tool dialog. Each colour stop has a button that opens the colour picker and a box that
 * enables the stop, above a preview strip and a timing slider. gradientArray and
 * checkBoxStateArray hold the live stops, and the preview is redrawn from them after each change.
 * The first initialisation after a show copies them, together with the timing controls, into the
 * _old fields. Cancel restores from that copy, and both OK and Cancel clear copyTaken so the next
 * show takes a fresh copy. OK paints the owner's colour button with the gradient, writes the
 * enabled stops into the shared palette arrays under gPaletteLock, raises f_setPalette, and sets
 * the timing value.
 */
#include "dialogs/GradientDialog.h"

#include <memory>

#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "core/GlobalState.h"
#include "core/files/Log.h"
#include "dialogs/Choosers.h"
#include "dialogs/ColorStack.h"
#include "dialogs/ColourButtons.h"
#include "ofw/ofMath.h"
#include "platform/TabKeys.h"

// These identifiers are unique within a run and are connected to the handlers in the constructor.
const long GradientDialog::ID_STATICBITMAP1 = wxNewId();
const long GradientDialog::ID_BITMAPBUTTON1 = wxNewId();
const long GradientDialog::ID_BITMAPBUTTON2 = wxNewId();
const long GradientDialog::ID_BITMAPBUTTON3 = wxNewId();
const long GradientDialog::ID_BITMAPBUTTON4 = wxNewId();
const long GradientDialog::ID_BITMAPBUTTON5 = wxNewId();
const long GradientDialog::ID_BITMAPBUTTON6 = wxNewId();
const long GradientDialog::ID_BITMAPBUTTON7 = wxNewId();
const long GradientDialog::ID_BITMAPBUTTON8 = wxNewId();
const long GradientDialog::ID_BITMAPBUTTON9 = wxNewId();
const long GradientDialog::ID_CHECKBOX1 = wxNewId();
const long GradientDialog::ID_CHECKBOX2 = wxNewId();
const long GradientDialog::ID_CHECKBOX3 = wxNewId();
const long GradientDialog::ID_CHECKBOX4 = wxNewId();
const long GradientDialog::ID_CHECKBOX5 = wxNewId();
const long GradientDialog::ID_CHECKBOX6 = wxNewId();
const long GradientDialog::ID_CHECKBOX7 = wxNewId();
const long GradientDialog::ID_CHECKBOX8 = wxNewId();
const long GradientDialog::ID_CHECKBOX9 = wxNewId();
const long GradientDialog::ID_CHECKBOXUSETIME = wxNewId();
const long GradientDialog::ID_STATICTEXT1 = wxNewId();
const long GradientDialog::ID_STATICTEXTTIMEVALUE = wxNewId();
const long GradientDialog::ID_SLIDERTIME = wxNewId();

namespace {
// The stops a new dialog starts with; 1, 5 and 9 are enabled.
const wxColour kDefaultStops[GradientDialog::kStops] = {
    wxColour(213, 25, 32, 255), wxColour(222, 132, 21, 255), wxColour(222, 197, 26, 255),
    wxColour(47, 194, 57, 255), wxColour(4, 167, 225, 255),  wxColour(13, 95, 216, 255),
    wxColour(121, 56, 170, 255), wxColour(212, 0, 126, 255), wxColour(213, 25, 32, 255),
};

// Each enabled stop i is the key at palette entry 400 * i.
constexpr int kKeySpacing = 400;

// Window names for the controls are plain ASCII identifiers.
wxString idName(const char* name) { return wxString::FromAscii(name); }

// [left, left + width) over the whole height, from `from` at the left edge to
// `to` at the right edge; a solid fill when both are equal.
void fillRect(wxMemoryDC& dc, int left, int width, int h, const wxColour& from, const wxColour& to) {
    // The truncated positions can give a zero width, such as the final fill when the last stop is
    // at index 8. Such rectangles are skipped, so nothing is drawn for them.
    if (width <= 0 || h <= 0) return;
    // wxEAST runs the gradient from the left edge to the right, so `from` lands on the leftmost
    // column.
    dc.GradientFillLinear(wxRect(left, 0, width, h), from, to, wxEAST);
}
}  // namespace

// The id, position and size arguments are ignored. The window is created with wxID_ANY and moved
// to (100, 100).
GradientDialog::GradientDialog(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : colourButton(nullptr), log(nullptr), copyTaken(false) {
    // All state flags start false before any control exists. Only the three default stops are
    // turned on after the handlers are connected.
    for (int i = 0; i < kStops; ++i) checkBoxStateArray[i] = checkBoxStateArray_old[i] = false;
    useTimeState_old = true;
    // The fallback copy matches the slider's starting value of 3 and its "3" label.
    sliderTimeValue_old = 3;

    Create(parent, wxID_ANY, _("Gradient tool"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP | wxCLIP_CHILDREN | wxTAB_TRAVERSAL,
           wxT("wxID_ANY"));
    SetHelpText(_("Gradient dialog"));
    Move(wxPoint(100, 100));
    // Turns off the toolkit's sizer flag checks. Some combinations below, such as right or
    // vertical-centre alignment along a sizer's own direction, would otherwise trip them.
    wxSizerFlags::DisableConsistencyChecks();

    const wxColour textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    auto* root = new wxBoxSizer(wxVERTICAL);

    StaticBitmap1 = new wxStaticBitmap(this, ID_STATICBITMAP1, wxNullBitmap, wxDefaultPosition, wxSize(305, 30),
                                       wxSTATIC_BORDER, idName("ID_STATICBITMAP1"));
    root->Add(StaticBitmap1, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 25);

    const long buttonIds[kStops] = {ID_BITMAPBUTTON1, ID_BITMAPBUTTON2, ID_BITMAPBUTTON3,
                                    ID_BITMAPBUTTON4, ID_BITMAPBUTTON5, ID_BITMAPBUTTON6,
                                    ID_BITMAPBUTTON7, ID_BITMAPBUTTON8, ID_BITMAPBUTTON9};
    const long checkIds[kStops] = {ID_CHECKBOX1, ID_CHECKBOX2, ID_CHECKBOX3, ID_CHECKBOX4, ID_CHECKBOX5,
                                   ID_CHECKBOX6, ID_CHECKBOX7, ID_CHECKBOX8, ID_CHECKBOX9};
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < kStops; ++i) {
        wxString name = wxString::Format("ID_BITMAPBUTTON%d", i + 1);
        stopButtons[i] = new wxBitmapButton(this, buttonIds[i], wxNullBitmap, wxDefaultPosition, wxSize(25, 25),
                                            wxBORDER_DOUBLE, wxDefaultValidator, name);
        stopButtons[i]->SetDefault();
        buttonRow->Add(stopButtons[i], 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    }
    root->Add(buttonRow, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 20);

    auto* checkRow = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < kStops; ++i) {
        wxString name = wxString::Format("ID_CHECKBOX%d", i + 1);
        stopCheckBoxes[i] = new wxCheckBox(this, checkIds[i], wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                           wxDefaultValidator, name);
        stopCheckBoxes[i]->SetValue(false);
        // The first box has no left margin and the others have 11 on each side, which spaces them
        // roughly under the 25-wide buttons above.
        checkRow->Add(stopCheckBoxes[i], 0, (i == 0 ? wxRIGHT : wxLEFT | wxRIGHT) | wxALIGN_CENTER_VERTICAL, 11);
    }
    root->Add(checkRow, 0, wxLEFT | wxALIGN_CENTER_HORIZONTAL, 14);

    auto* timing = new wxBoxSizer(wxVERTICAL);
    CheckBoxUseTime = new wxCheckBox(this, ID_CHECKBOXUSETIME, _("Use gradient timing"), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, idName("ID_CHECKBOXUSETIME"));
    CheckBoxUseTime->SetValue(true);
    CheckBoxUseTime->SetForegroundColour(textColour);
    timing->Add(CheckBoxUseTime, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 10);
    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    StaticText1 = new wxStaticText(this, ID_STATICTEXT1, _("Value"), wxDefaultPosition, wxDefaultSize, 0,
                                   idName("ID_STATICTEXT1"));
    StaticText1->SetForegroundColour(textColour);
    valueRow->Add(StaticText1, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 25);
    StaticTextTimeValue = new wxStaticText(this, ID_STATICTEXTTIMEVALUE, _("3"), wxDefaultPosition, wxDefaultSize,
                                           0, idName("ID_STATICTEXTTIMEVALUE"));
    StaticTextTimeValue->SetForegroundColour(textColour);
    valueRow->Add(StaticTextTimeValue, 0, wxLEFT | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 50);
    timing->Add(valueRow, 0, wxLEFT | wxALIGN_BOTTOM, 10);
    // Range 1 to 10, starting at 3. This matches the label and sliderTimeValue_old.
    SliderTime = new wxSlider(this, ID_SLIDERTIME, 3, 1, 10, wxDefaultPosition, wxSize(125, 21),
                              wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_TOP, wxDefaultValidator,
                              idName("ID_SLIDERTIME"));
    SliderTime->SetTick(1);
    timing->Add(SliderTime, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    root->Add(timing, 1, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL, 25);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    ButtonOk = new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxSize(70, 23), 0, wxDefaultValidator,
                            idName("wxID_OK"));
    buttons->Add(ButtonOk, 0, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    ButtonCancel = new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxSize(70, 23), 0,
                                wxDefaultValidator, idName("wxID_CANCEL"));
    buttons->Add(ButtonCancel, 0, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 10);
    root->Add(buttons, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL, 10);

    SetSizer(root);
    root->Fit(this);
    root->SetSizeHints(this);
    // Tab and Shift+Tab move between the controls.
    plat::MoveFocusOnTab(this);

    // The toolkit stores every handler as a handler of the base event type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
    auto click = [this](long id, void (GradientDialog::*fn)(wxCommandEvent&)) {
        // Button clicks and checkbox clicks share one handler signature and differ only in the
        // event type they are connected to.
        Connect(id, wxEVT_COMMAND_BUTTON_CLICKED, (wxObjectEventFunction)(wxEventFunction)(wxCommandEventFunction)fn);
    };
    auto checked = [this](long id, void (GradientDialog::*fn)(wxCommandEvent&)) {
        Connect(id, wxEVT_COMMAND_CHECKBOX_CLICKED,
                (wxObjectEventFunction)(wxEventFunction)(wxCommandEventFunction)fn);
    };
    click(ID_BITMAPBUTTON1, &GradientDialog::OnBitmapButton1Click);
    click(ID_BITMAPBUTTON2, &GradientDialog::OnBitmapButton2Click);
    click(ID_BITMAPBUTTON3, &GradientDialog::OnBitmapButton3Click);
    click(ID_BITMAPBUTTON4, &GradientDialog::OnBitmapButton4Click);
    click(ID_BITMAPBUTTON5, &GradientDialog::OnBitmapButton5Click);
    click(ID_BITMAPBUTTON6, &GradientDialog::OnBitmapButton6Click);
    click(ID_BITMAPBUTTON7, &GradientDialog::OnBitmapButton7Click);
    click(ID_BITMAPBUTTON8, &GradientDialog::OnBitmapButton8Click);
    click(ID_BITMAPBUTTON9, &GradientDialog::OnBitmapButton9Click);
    checked(ID_CHECKBOX1, &GradientDialog::OnCheckBox1Click);
    checked(ID_CHECKBOX2, &GradientDialog::OnCheckBox2Click);
    checked(ID_CHECKBOX3, &GradientDialog::OnCheckBox3Click);
    checked(ID_CHECKBOX4, &GradientDialog::OnCheckBox4Click);
    checked(ID_CHECKBOX5, &GradientDialog::OnCheckBox5Click);
    checked(ID_CHECKBOX6, &GradientDialog::OnCheckBox6Click);
    checked(ID_CHECKBOX7, &GradientDialog::OnCheckBox7Click);
    checked(ID_CHECKBOX8, &GradientDialog::OnCheckBox8Click);
    checked(ID_CHECKBOX9, &GradientDialog::OnCheckBox9Click);
    checked(ID_CHECKBOXUSETIME, &GradientDialog::OnCheckBoxUseTimeClick);
    Connect(ID_SLIDERTIME, wxEVT_SCROLL_THUMBTRACK,
            (wxObjectEventFunction)(wxEventFunction)(wxScrollEventFunction)&GradientDialog::OnSliderTimeCmdScrollThumbTrack);
    Connect(ID_SLIDERTIME, wxEVT_SCROLL_CHANGED,
            (wxObjectEventFunction)(wxEventFunction)(wxScrollEventFunction)&GradientDialog::OnSliderTimeCmdScrollChanged);
    click(wxID_OK, &GradientDialog::OnButton_okClick);
    click(wxID_CANCEL, &GradientDialog::OnButton_cancleClick);
    Connect(wxID_ANY, wxEVT_INIT_DIALOG,
            (wxObjectEventFunction)(wxEventFunction)(wxInitDialogEventFunction)&GradientDialog::OnInit);
#pragma GCC diagnostic pop

    log = new Log("GradientDialog.log", gLogging);

    // The defaults enable stops 1, 5 and 9 (indices 0, 4 and 8). The state array and the boxes are
    // set together, because the state array, not the boxes, drives the preview and the palette.
    for (int i = 0; i < kStops; ++i) gradientArray[i] = kDefaultStops[i];
    for (int i : {0, 4, 8}) {
        checkBoxStateArray[i] = true;
        stopCheckBoxes[i]->SetValue(true);
    }
    // The stop pictures start at 20 by 20, while Cancel repaints them at 25 by 25.
    for (int i = 0; i < kStops; ++i) stopButtons[i]->SetBitmapLabel(GetOneColorBitmap(20, 20, gradientArray[i]));
    refreshPreview();
}

GradientDialog::~GradientDialog() { delete log; }

void GradientDialog::SetBitmapButtonColor(wxBitmapButton* button) { colourButton = button; }

// Returns false when the index is out of range or the picker is not confirmed, and changes nothing
// in that case. On OK it stores the chosen colour as opaque, repaints the given button, and
// enables the stop in the state array. Ticking the box is left to the caller.
bool GradientDialog::SetBitmapButtonColor(wxBitmapButton* button, int index) {
    if (index < 0 || index >= kStops) return false;
    // The same picker as every colour button, asked directly so that an OK
    // on the colour the stop already has still enables the stop.
    wxColourData data = pickerData(gradientArray[index]);
    if (!choosers::chooseColour(this, data)) return false;
    const wxColour chosen = data.GetColour();
    // Alpha is forced to 255, so the alpha the picker returned never reaches the preview or the
    // palette.
    gradientArray[index] = wxColour(chosen.Red(), chosen.Green(), chosen.Blue(), 255);
    if (button) button->SetBitmapLabel(GetOneColorBitmap(20, 20, gradientArray[index]));
    checkBoxStateArray[index] = true;
    log->log("stop colour chosen", index);
    return true;
}

void GradientDialog::stopButtonClick(int n) {
    // n counts from 1, while the arrays count from 0. The box is ticked only when the picker
    // returned OK. The preview is redrawn either way, which costs nothing on Cancel.
    if (SetBitmapButtonColor(stopButtons[n - 1], n - 1)) stopCheckBoxes[n - 1]->SetValue(true);
    refreshPreview();
}

void GradientDialog::OnBitmapButton1Click(wxCommandEvent&) { stopButtonClick(1); }
void GradientDialog::OnBitmapButton2Click(wxCommandEvent&) { stopButtonClick(2); }
void GradientDialog::OnBitmapButton3Click(wxCommandEvent&) { stopButtonClick(3); }
void GradientDialog::OnBitmapButton4Click(wxCommandEvent&) { stopButtonClick(4); }
void GradientDialog::OnBitmapButton5Click(wxCommandEvent&) { stopButtonClick(5); }
void GradientDialog::OnBitmapButton6Click(wxCommandEvent&) { stopButtonClick(6); }
void GradientDialog::OnBitmapButton7Click(wxCommandEvent&) { stopButtonClick(7); }
void GradientDialog::OnBitmapButton8Click(wxCommandEvent&) { stopButtonClick(8); }
void GradientDialog::OnBitmapButton9Click(wxCommandEvent&) { stopButtonClick(9); }

// Counts the enabled stops in the state array and is true only when exactly one is on.
bool GradientDialog::isLastCheckBox() {
    int enabled = 0;
    for (bool on : checkBoxStateArray) enabled += on ? 1 : 0;
    return enabled == 1;
}

// Ticking a box enables its stop and redraws the preview. Unticking the only enabled stop puts the
// tick back and leaves both state and preview as they were. For example, with only stop 5 on,
// clearing box 5 leaves it ticked. With stops 1 and 5 on, clearing box 5 disables stop 5.
void GradientDialog::stopCheckBoxClick(int n, wxCommandEvent& event) {
    if (event.IsChecked()) {
        checkBoxStateArray[n - 1] = true;
        refreshPreview();
        return;
    }
    // The gradient always keeps one stop.
    if (isLastCheckBox()) {
        stopCheckBoxes[n - 1]->SetValue(true);
        return;
    }
    checkBoxStateArray[n - 1] = false;
    refreshPreview();
}

void GradientDialog::OnCheckBox1Click(wxCommandEvent& event) { stopCheckBoxClick(1, event); }
void GradientDialog::OnCheckBox2Click(wxCommandEvent& event) { stopCheckBoxClick(2, event); }
void GradientDialog::OnCheckBox3Click(wxCommandEvent& event) { stopCheckBoxClick(3, event); }
void GradientDialog::OnCheckBox4Click(wxCommandEvent& event) { stopCheckBoxClick(4, event); }
void GradientDialog::OnCheckBox5Click(wxCommandEvent& event) { stopCheckBoxClick(5, event); }
void GradientDialog::OnCheckBox6Click(wxCommandEvent& event) { stopCheckBoxClick(6, event); }
void GradientDialog::OnCheckBox7Click(wxCommandEvent& event) { stopCheckBoxClick(7, event); }
void GradientDialog::OnCheckBox8Click(wxCommandEvent& event) { stopCheckBoxClick(8, event); }
void GradientDialog::OnCheckBox9Click(wxCommandEvent& event) { stopCheckBoxClick(9, event); }

// Left empty because the box is read only when OK is pressed.
void GradientDialog::OnCheckBoxUseTimeClick(wxCommandEvent&) {}

// Both the drag and the release events come here, so the label follows the thumb while it moves.
// The mapping is from 1..10 onto 1..10 without clamping, so the stored float equals the position.
// For example, position 7 stores 7.0 and shows "7".
void GradientDialog::timeSlider(wxScrollEvent& event) {
    int p = event.GetPosition();
    f_perpixelzTimeVal = ofMap(float(p), 1, 10, 1, 10, false);
    StaticTextTimeValue->SetLabel(wxString::Format("%i", p));
}

void GradientDialog::OnSliderTimeCmdScrollThumbTrack(wxScrollEvent& event) { timeSlider(event); }
void GradientDialog::OnSliderTimeCmdScrollChanged(wxScrollEvent& event) { timeSlider(event); }

// Initialisation can run more than once per show. copyTaken keeps the copy from the first run
// until OK or Cancel clears it.
void GradientDialog::OnInit(wxInitDialogEvent&) {
    // Only the show that makes the dialog visible takes the copy.
    if (copyTaken) return;
    copyTaken = true;
    for (int i = 0; i < kStops; ++i) {
        checkBoxStateArray_old[i] = checkBoxStateArray[i];
        gradientArray_old[i] = gradientArray[i];
    }
    useTimeState_old = CheckBoxUseTime->GetValue();
    sliderTimeValue_old = SliderTime->GetValue();
    timeValueLabel_old = StaticTextTimeValue->GetLabel();
}

// Restores the stop state, colours, boxes, pictures, timing box, slider and label from the copy
// taken when the dialog was shown. It then hides the dialog and clears copyTaken so the next show
// copies again.
void GradientDialog::OnButton_cancleClick(wxCommandEvent&) {
    for (int i = 0; i < kStops; ++i) {
        checkBoxStateArray[i] = checkBoxStateArray_old[i];
        gradientArray[i] = gradientArray_old[i];
    }
    for (int i = 0; i < kStops; ++i) stopCheckBoxes[i]->SetValue(checkBoxStateArray[i]);
    for (int i = 0; i < kStops; ++i) stopButtons[i]->SetBitmapLabel(GetOneColorBitmap(25, 25, gradientArray[i]));
    refreshPreview();
    CheckBoxUseTime->SetValue(useTimeState_old);
    SliderTime->SetValue(sliderTimeValue_old);
    StaticTextTimeValue->SetLabel(timeValueLabel_old);
    Show(false);
    copyTaken = false;
    f_showCursor = true;
}

void GradientDialog::OnButton_okClick(wxCommandEvent&) {
    // colourButton is only set through the one-argument SetBitmapButtonColor. Without it, no
    // button is repainted, but the palette is still posted.
    if (colourButton) colourButton->SetBitmapLabel(GradientBitmap(49, 50));
    Show(false);
    copyTaken = false;
    PostPalette();
    f_showCursor = true;
    // When timing is ticked, the slider's last value is taken from the atomic. When it is not
    // ticked, 0 is stored.
    f_perpixelzTime = CheckBoxUseTime->GetValue() ? f_perpixelzTimeVal.load() : 0.0f;
}

// Under gPaletteLock, every one of the PALETTE_SIZE entries is cleared. Each enabled stop i then
// becomes a key at entry 400 * i with its red, green and blue. For example, stop 5 (i = 4) lands
// at entry 1600. The flag is raised only after the lock is released.
void GradientDialog::PostPalette() {
    {
        std::lock_guard<std::mutex> lock(gPaletteLock);
        for (int k = 0; k < PALETTE_SIZE; ++k) {
            paletteGadd[k] = 0;
            paletteBadd[k] = 0;
            paletteRadd[k] = 0;
            paletteSet[k] = 0;
        }
        for (int i = 0; i < kStops; ++i) {
            if (!checkBoxStateArray[i]) continue;
            const int k = kKeySpacing * i;
            paletteSet[k] = 1;
            paletteRadd[k] = gradientArray[i].Red();
            paletteGadd[k] = gradientArray[i].Green();
            paletteBadd[k] = gradientArray[i].Blue();
        }
    }
    raiseFlag(f_setPalette);
}

void GradientDialog::refreshPreview() {
    StaticBitmap1->SetBitmap(GradientBitmap(305, 30));
    StaticBitmap1->Refresh();
}

wxBitmap GradientDialog::GetOneColorBitmap(int w, int h, wxColour colour) { return paintOneColour(w, h, colour); }

wxBitmap GradientDialog::GradientBitmap(int w, int h) {
    // One push is made per enabled stop, in stop order. Popping from the top fills c from the
    // back, so c[k] ends up as the colour of the k-th enabled stop, counted left to right.
    auto stack = std::make_unique<wxColorStack>(11);
    int stopIndex[kStops];
    int n = 0;
    for (int i = 0; i < kStops; ++i) {
        if (!checkBoxStateArray[i]) continue;
        stack->push(gradientArray[i]);
        // stopIndex[k] holds the stop position (0-based) of the k-th enabled colour, and that
        // position sets the colour's horizontal place.
        stopIndex[n++] = i;
    }
    log->log(stack->toString());
    wxColour c[kStops];
    for (int k = n - 1; k >= 0; --k) c[k] = stack->pop();

    // The picture starts in the colour of the last enabled stop: with three
    // or more stops the rightmost column is left to it.
    wxBitmap picture = paintOneColour(w, h, n > 0 ? c[n - 1] : wxColour(0, 0, 255));
    wxMemoryDC dc;
    dc.SelectObject(picture);

    // Stop index i sits at i * o, so index 8 reaches the right edge, and t is half a step. For w =
    // 305, o = 38.125 and t = 19.0625.
    const double o = w / 8.0;
    const double t = w / 16.0;
    auto at = [](double v) { return int(v); };   // positions and widths truncate
    // The stop handlers always keep one stop enabled, so n == 0 cannot come from them. It draws
    // red to blue.
    if (n == 0) {
        fillRect(dc, 0, w, h, wxColour(255, 0, 0), wxColour(0, 0, 255));
    } else if (n == 1) {
        fillRect(dc, 0, w, h, c[0], c[0]);
    } else if (n == 2) {
        const float of = float(o), tf = float(t);
        const int i = stopIndex[0], j = stopIndex[1];
        if (i > 0) fillRect(dc, 0, at(i * o + t), h, c[0], c[0]);
        fillRect(dc, 0, at(t), h, c[0], c[0]);
        fillRect(dc, at(i * of + tf), at((j - i) * of), h, c[0], c[1]);
        fillRect(dc, at(tf + j * of), at(w - j * of), h, c[1], c[1]);
    } else {
        int i = stopIndex[0];
        // The leading solid block reaches past the first stop, to i * o + t, but the first blend
        // is drawn over that overlap. For i = 2, the block covers 0 to 95 and the blend starts at
        // 76.
        if (i > 0) fillRect(dc, 0, at(i * o + t), h, c[0], c[0]);
        for (int k = 0; k + 1 < n; ++k) {
            const int j = stopIndex[k + 1];
            fillRect(dc, at(i * o), at((j - i) * o), h, c[k], c[k + 1]);
            i = j;
        }
        fillRect(dc, at(i * o), at(w - i * o), h, c[n - 1], c[n - 1]);
    }
    // The picture is released from the memory context before it is returned.
    dc.SelectObject(wxNullBitmap);
    return picture;
}
