/*
 * Builds and runs the painter's fixed-size control panel frame. The constructor creates the
 * controls, menus and dialogs, starts the engine through engineStarter, and then sets the starting
 * state that the click and slider handlers later flip. buildControls must run before
 * fitWithinMaximum, because only it gives the frame the sizer that fitWithinMaximum reads.
 * buildMenus fills menuKeys, which OnCharHook walks on each key press to run a menu command
 * itself. bindHandlers ties every control and menu id to a member handler at run time. ShowPanel,
 * BusyCursor and the slider setters are what other code calls to show, hide and update the panel.
 */
#include "panel/CorvelFrame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "core/BaseApp.h"
#include "core/GlobalState.h"
#include "core/files/Log.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ColourButtons.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/GradientDialog.h"
#include "dialogs/LoadDial.h"
#include "dialogs/NewDial.h"
#include "dialogs/SettingsDialog.h"

// ---- window ids -------------------------------------------------------------
const long CorvelFrame::ID_STATICTEXT17 = wxNewId();
// Each wxNewId call hands out a fresh number during static initialisation, in the order written
// here, so no two of these ids clash. bindHandlers later connects each one to a handler, and the
// ID_MENU and idFile ids also name the menu items.
const long CorvelFrame::ID_BITMAPBUTTON1 = wxNewId();
const long CorvelFrame::ID_BITMAPBUTTON2 = wxNewId();
const long CorvelFrame::ID_BUTTON2 = wxNewId();
const long CorvelFrame::ID_BUTTON6 = wxNewId();
const long CorvelFrame::ID_STATICLINE4 = wxNewId();
const long CorvelFrame::ID_BUTTON5 = wxNewId();
const long CorvelFrame::ID_BUTTON1 = wxNewId();
const long CorvelFrame::ID_STATICTEXT1 = wxNewId();
const long CorvelFrame::ID_SLIDERCOLOR = wxNewId();
const long CorvelFrame::ID_STATICTEXTCOLOR = wxNewId();
const long CorvelFrame::ID_STATICTEXT3 = wxNewId();
const long CorvelFrame::ID_SLIDERSATURATION = wxNewId();
const long CorvelFrame::ID_STATICTEXTSATURATION = wxNewId();
const long CorvelFrame::ID_STATICTEXT2 = wxNewId();
const long CorvelFrame::ID_SLIDERLUM = wxNewId();
const long CorvelFrame::ID_STATICTEXTLUM = wxNewId();
const long CorvelFrame::ID_STATICTEXT16 = wxNewId();
const long CorvelFrame::ID_SLIDEROPACITY = wxNewId();
const long CorvelFrame::ID_STATICTEXTOPACITY = wxNewId();
const long CorvelFrame::ID_STATICLINE1 = wxNewId();
const long CorvelFrame::ID_STATICTEXT18 = wxNewId();
const long CorvelFrame::ID_BUTTONBRUSH = wxNewId();
const long CorvelFrame::ID_BUTTONERASER = wxNewId();
const long CorvelFrame::ID_BUTTONZOOMMINUS = wxNewId();
const long CorvelFrame::ID_BUTTONTEXTZOOM = wxNewId();
const long CorvelFrame::ID_BUTTONZOOMPLUS = wxNewId();
const long CorvelFrame::ID_BITMAPBUTTONUNDO = wxNewId();
const long CorvelFrame::ID_BITMAPBUTTONREDO = wxNewId();
const long CorvelFrame::ID_BUTTONCLEAR = wxNewId();
const long CorvelFrame::ID_STATICLINE2 = wxNewId();
const long CorvelFrame::ID_STATICTEXT19 = wxNewId();
const long CorvelFrame::ID_BUTTONCORVEL = wxNewId();
const long CorvelFrame::ID_BUTTONFOLLOW = wxNewId();
const long CorvelFrame::ID_BUTTONRIBBON = wxNewId();
const long CorvelFrame::ID_STATICTEXT4 = wxNewId();
const long CorvelFrame::ID_SLIDERSIZE = wxNewId();
const long CorvelFrame::ID_STATICTEXTSIZE = wxNewId();
const long CorvelFrame::ID_STATICTEXT22 = wxNewId();
const long CorvelFrame::ID_SLIDERWIDTH = wxNewId();
const long CorvelFrame::ID_STATICTEXTWIDTH = wxNewId();
const long CorvelFrame::ID_STATICTEXT23 = wxNewId();
const long CorvelFrame::ID_SLIDERSTEP = wxNewId();
const long CorvelFrame::ID_STATICTEXTSTEP = wxNewId();
const long CorvelFrame::ID_STATICLINE8 = wxNewId();
const long CorvelFrame::ID_STATICTEXT5 = wxNewId();
const long CorvelFrame::ID_SLIDERSOFT = wxNewId();
const long CorvelFrame::ID_STATICTEXT14 = wxNewId();
const long CorvelFrame::ID_STATICTEXT21 = wxNewId();
const long CorvelFrame::ID_SLIDERSPEED = wxNewId();
const long CorvelFrame::ID_STATICTEXTSPEED = wxNewId();
const long CorvelFrame::ID_STATICTEXT6 = wxNewId();
const long CorvelFrame::ID_SLIDERCENTER = wxNewId();
const long CorvelFrame::ID_STATICTEXT15 = wxNewId();
const long CorvelFrame::ID_STATICTEXT7 = wxNewId();
const long CorvelFrame::ID_SLIDERFOCUS = wxNewId();
const long CorvelFrame::ID_STATICTEXTFOCUS = wxNewId();
const long CorvelFrame::ID_STATICTEXT8 = wxNewId();
const long CorvelFrame::ID_SLIDERCHAOS = wxNewId();
const long CorvelFrame::ID_STATICTEXTCHAOS = wxNewId();
const long CorvelFrame::ID_STATICTEXT9 = wxNewId();
const long CorvelFrame::ID_SLIDERNOISE = wxNewId();
const long CorvelFrame::ID_STATICTEXTNOISE = wxNewId();
const long CorvelFrame::ID_STATICLINE6 = wxNewId();
const long CorvelFrame::ID_STATICTEXT11 = wxNewId();
const long CorvelFrame::ID_SLIDERDETAIL = wxNewId();
const long CorvelFrame::ID_STATICTEXTDETAIL = wxNewId();
const long CorvelFrame::ID_STATICTEXT10 = wxNewId();
const long CorvelFrame::ID_SLIDERFADE = wxNewId();
const long CorvelFrame::ID_STATICTEXTFADE = wxNewId();
const long CorvelFrame::ID_BUTTONFILL = wxNewId();
const long CorvelFrame::ID_BUTTONSMOOTH = wxNewId();
const long CorvelFrame::ID_STATICLINE3 = wxNewId();
const long CorvelFrame::ID_STATICTEXT20 = wxNewId();
const long CorvelFrame::ID_STATICTEXT12 = wxNewId();
const long CorvelFrame::ID_SLIDERERASERSIZE = wxNewId();
const long CorvelFrame::ID_STATICTEXTERASERSIZE = wxNewId();
const long CorvelFrame::ID_STATICTEXT13 = wxNewId();
const long CorvelFrame::ID_SLIDERERASEROPACITY = wxNewId();
const long CorvelFrame::ID_STATICTEXTERASEROPACITY = wxNewId();
const long CorvelFrame::ID_MENUBRUSH = wxNewId();
const long CorvelFrame::ID_MENUERASER = wxNewId();
const long CorvelFrame::ID_MENUTOOLPLUS = wxNewId();
const long CorvelFrame::ID_MENUTOOLMINUS = wxNewId();
const long CorvelFrame::ID_MENUUNDO = wxNewId();
const long CorvelFrame::ID_MENUREDO = wxNewId();
const long CorvelFrame::ID_MENUZOOMIN = wxNewId();
const long CorvelFrame::ID_MENUZOOMOUT = wxNewId();
const long CorvelFrame::ID_MENURESETZOOM = wxNewId();
const long CorvelFrame::ID_MENUFULLRES = wxNewId();
const long CorvelFrame::ID_MENURES = wxNewId();
const long CorvelFrame::ID_MENUITEMRESETBRUSH = wxNewId();
const long CorvelFrame::ID_MENUITEMCLEARARTWORK = wxNewId();
const long CorvelFrame::ID_MENUITEMSETUP = wxNewId();
const long CorvelFrame::ID_MENUONLINE = wxNewId();
const long CorvelFrame::idFileLoad = wxNewId();
const long CorvelFrame::idFileSave = wxNewId();
const long CorvelFrame::idFileSaveAs = wxNewId();
const long CorvelFrame::idFileExport = wxNewId();
const long CorvelFrame::idFileQuit = wxNewId();
const long CorvelFrame::idHelpAbout = wxNewId();

// Only moves and idle time are routed statically; every click, slider, menu, close, key and timer
// event is connected at run time in bindHandlers.
wxBEGIN_EVENT_TABLE(CorvelFrame, wxFrame)
    EVT_MOVE(CorvelFrame::OnMove)
    EVT_IDLE(CorvelFrame::OnIdle)
wxEND_EVENT_TABLE()

std::function<BaseApp*(CorvelFrame*)> CorvelFrame::engineStarter = [](CorvelFrame* panel) {
    // The constructor calls this with the new panel once the controls, dialogs and log exist. If
    // engineStarter is emptied beforehand, baseApp stays null and no engine is started.
    return BaseApp::StartEngine(panel);
};

// Shows a modeless dialog if it is hidden, and in either case brings it forward. A zero time,
// whether because the request did not come from the canvas or because no time was carried, falls
// back to a plain Raise.
void showModeless(wxWindow* dialog) {
    // Asked for with a key on the canvas, the dialog comes up as asked for at
    // the time of that key: a window manager that prevents focus stealing
    // otherwise leaves the focus with the canvas, whose key came later than
    // anything the panel saw.
    const unsigned long fromCanvas = plat::askedFromCanvas(false) ? plat::CarryCanvasUserTime(dialog->GetHandle()) : 0;
    // A dialog that is already up is not shown again, only brought to the front.
    if (!dialog->IsShown()) dialog->Show(true);
    // In front of the canvas, which may have had the focus.
    if (fromCanvas) plat::PresentAt(dialog->GetHandle(), fromCanvas);
    else dialog->Raise();
}

// Takes its argument by value and returns the changed copy, so the caller's string is left alone.
std::string StringToLower(std::string text) {
    // Each byte is mapped on its own by the C locale's tolower. The cast to unsigned char keeps
    // bytes above 127 from reaching tolower as negative values.
    for (char& c : text) c = char(std::tolower((unsigned char)c));
    return text;
}

namespace {
// The default style for most controls. The helpers below drop it, together with any extra style,
// when they are asked for a bare control.
const long kControlStyle = wxCLIP_CHILDREN | wxTAB_TRAVERSAL;
const wxColour kHeading(255, 130, 50);
const wxColour kLabel(240, 240, 240);
// Equal to activeColour, which the constructor sets and the mode handlers paint with, so a button
// that starts chosen looks the same as one the handlers later mark.
const wxColour kChosen(245, 180, 110);
// Equal to inactiveColour, for the same reason as the chosen colour above.
const wxColour kNotChosen(240, 240, 240);

// The ASCII id name becomes the window's name, which is separate from its numeric id.
wxString idName(const char* name) { return wxString::FromAscii(name); }

// A heading of a group.
wxStaticText* heading(wxWindow* parent, long id, const char* name, const wxString& label) {
    // Every group heading is drawn in the same orange.
    auto* t = new wxStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, kControlStyle, idName(name));
    t->SetForegroundColour(kHeading);
    return t;
}

// A row label or a value text; extraStyle carries the alignment. With
// bare true the text has no styles at all.
wxStaticText* label(wxWindow* parent, long id, const char* name, const wxString& text, int width,
                    long extraStyle, bool bare = false) {
    // Bare drops extraStyle as well, so a bare value text such as the Sat or Lum number also has
    // no right alignment.
    long style = bare ? 0 : (kControlStyle | extraStyle);
    // A width of -1 and the height of -1 leave that dimension at the control's default size.
    auto* t = new wxStaticText(parent, id, text, wxDefaultPosition, wxSize(width, -1), style, idName(name));
    t->SetForegroundColour(kLabel);
    return t;
}

wxSlider* slider(wxWindow* parent, long id, const char* name, int value, int min, int max, int width) {
    // Every slider is 22 pixels tall. Its range runs from min to max inclusive, with the start
    // value placed inside that range.
    return new wxSlider(parent, id, value, min, max, wxDefaultPosition, wxSize(width, 22),
                        kControlStyle | wxSL_HORIZONTAL | wxSL_BOTH | wxSL_SELRANGE, wxDefaultValidator,
                        idName(name));
}

wxButton* button(wxWindow* parent, long id, const char* name, const wxString& text, int w, int h, bool chosen,
                 bool bare = false) {
    // A bare button, as the Corvel mode button is, gets style 0 instead of kControlStyle.
    auto* b = new wxButton(parent, id, text, wxDefaultPosition, wxSize(w, h), bare ? 0 : kControlStyle,
                           wxDefaultValidator, idName(name));
    b->SetForegroundColour(wxColour(0, 0, 0));
    // Chosen only sets the starting colour. After that the handlers repaint the button with
    // activeColour or inactiveColour.
    b->SetBackgroundColour(chosen ? kChosen : kNotChosen);
    return b;
}

wxStaticLine* line(wxWindow* parent, long id, const char* name, int width, bool bare = false) {
    // A separator line one pixel high. Bare again means no kControlStyle, only the horizontal
    // flag.
    return new wxStaticLine(parent, id, wxDefaultPosition, wxSize(width, 1),
                            (bare ? 0 : kControlStyle) | wxLI_HORIZONTAL, idName(name));
}

// The undo and redo pictures; a missing file leaves the button without one.
wxBitmap iconBitmap(const char* path) {
    wxImage image;
    // While this object lives, the toolkit's own error logging is silenced, so a missing or broken
    // icon file does not pop up an error.
    wxLogNull quiet;
    // The path is relative to the working directory. A failed load or an invalid image returns
    // wxNullBitmap, and the button is then created without a picture.
    if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY) || !image.IsOk()) return wxNullBitmap;
    // A depth of -1 makes a bitmap with the screen's depth.
    return wxBitmap(image, -1);
}
}  // namespace

// The window id argument is ignored, and the frame is always created with wxID_ANY.
CorvelFrame::CorvelFrame(wxWindow* parent, wxWindowID) {
    // On this desktop a frame without a border also loses its caption, so the
    // panel keeps the window manager's thin border to keep its title bar.
    Create(parent, wxID_ANY, _("Corvel Painter"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxCLIP_CHILDREN | wxTAB_TRAVERSAL | wxFRAME_NO_TASKBAR, wxT("wxID_ANY"));
    // Equal minimum and maximum sizes: the panel is always 194 by 720.
    SetMinSize(wxSize(194, 720));
    SetMaxSize(wxSize(194, 720));
    SetForegroundColour(wxColour(104, 100, 96));
    SetBackgroundColour(wxColour(104, 100, 96));
    // The y offset here, 6 * f_borderHeight - 2, is the same as the y that moveTo starts with
    // below. With an f_borderHeight of 20, for example, the call would be (80, 118).
    moveToPanelPosition(4 * f_borderHeight, 6 * f_borderHeight - 2);

    // This order is required: fitWithinMaximum calls GetSizer, which is only set at the end of
    // buildControls, and OnCharHook, bound in bindHandlers, reads the menuKeys that buildMenus
    // fills.
    buildControls();
    reserveTextRoom();
    buildMenus();
    fitWithinMaximum();
    bindHandlers();

    // The dialogs are created as children of the frame. This is what lets ShowPanel find the open
    // ones among its top-level children and keep them above the panel.
    gradientDialog = new GradientDialog(this, -1);
    newDial = new NewDial(this, -1);
    loadDial = new LoadDial(this, -1);
    exportDialog = new ExportDialog(this, -1);
    settingsDialog = new SettingsDialog(this, -1);
    aboutDialog = new AboutDialog(this, -1);

    // False means a single basic colour, which matches the Color button starting chosen and the
    // three colour sliders starting enabled.
    colourMode = false;
    // These match the Fill and Smooth buttons, which are both built as chosen.
    fillState = true;
    smoothState = true;
    activeColour = wxColour(245, 180, 110);
    inactiveColour = wxColour(240, 240, 240);
    // The starting swatch colour. It is separate from the start positions of the Hue, Sat and Lum
    // sliders.
    basicColour = wxColour(244, 78, 21);

    // 50 by 37 is the size of the colour swatch button built in buildControls, so the painted
    // picture fills it.
    BitmapButton1->SetBitmapLabel(paintOneColour(50, 37, basicColour));
    // Paints the background swatch from the engine's current f_bcgR, f_bcgG and f_bcgB.
    backgroundColorBitmap();

    mainLog = new Log("CorvelMain.log", gLogging);
    // Records whichever window had the focus while the panel was being built.
    focusWindow = wxWindow::FindFocus();

    // Every control, dialog, swatch and the log already exist when the starter receives the panel.
    baseApp = engineStarter ? engineStarter(this) : nullptr;

    bMove = false;
    closeEvent = false;
    moveTo[0] = 0;
    // The x of moveTo starts at 0, unlike the x passed to moveToPanelPosition above.
    moveTo[1] = 6 * f_borderHeight - 2;

    // The brush tool starts chosen, so both eraser sliders start greyed out, and so does Step.
    SliderStep->Disable();
    SliderEraserSizeCtrl->Disable();
    SliderEraserOpacity->Disable();
}

// BusyCursor tracks the panel's own flag, so this ends the busy cursor only if the panel started
// one and never ended it.
CorvelFrame::~CorvelFrame() {
    // An artwork's work cut short by the end of the program leaves no busy
    // cursor behind.
    BusyCursor(false);
}

// The result is always a frame of 194 by 720, whatever the sizers would ask for.
void CorvelFrame::fitWithinMaximum() {
    // The size the sizers need, but never beyond the panel's fixed maximum.
    wxSize need = GetSizer()->ComputeFittingWindowSize(this);
    // The panel is not resizable: it keeps its full size, the frame included.
    (void)need;
    wxSize size(194, 720);
    // With equal minimum and maximum hints, neither the user nor the window manager can resize the
    // frame.
    SetSizeHints(size, size);
    SetSize(size);
    plat::AllocateBeforeFirstShow(GetHandle(), size.x, size.y);
}

// Four vertical groups, Color, Tools, Brush and Eraser, are stacked in a root vertical sizer. Each
// slider row, whether made by hand or by the row helper, is a horizontal sizer holding a label, a
// slider and a value text.
void CorvelFrame::buildControls() {
    // The layout keeps some alignment flags that a box sizer ignores along
    // its own direction; the toolkit would stop to complain about each.
    wxSizerFlags::DisableConsistencyChecks();
    auto* root = new wxBoxSizer(wxVERTICAL);

    // ---- colour group ----
    auto* colourGroup = new wxBoxSizer(wxVERTICAL);
    StaticText17 = heading(this, ID_STATICTEXT17, "ID_STATICTEXT17", _("Color"));
    colourGroup->Add(StaticText17, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 6);
    auto* swatchRow = new wxBoxSizer(wxHORIZONTAL);
    auto* swatches = new wxBoxSizer(wxVERTICAL);
    BitmapButton1 = new wxBitmapButton(this, ID_BITMAPBUTTON1, wxNullBitmap, wxDefaultPosition, wxSize(50, 37),
                                       kControlStyle | wxBORDER_DOUBLE, wxDefaultValidator,
                                       idName("ID_BITMAPBUTTON1"));
    // Each SetDefault call makes that button the frame's default item and replaces the one set
    // before. The Redo button, set later, is therefore the default when buildControls ends.
    BitmapButton1->SetDefault();
    // The colour shows around the swatch picture, in the double border.
    BitmapButton1->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION));
    swatches->Add(BitmapButton1, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 3);
    BitmapButton2 = new wxBitmapButton(this, ID_BITMAPBUTTON2, wxNullBitmap, wxDefaultPosition, wxSize(50, 14),
                                       kControlStyle | wxBORDER_DOUBLE, wxDefaultValidator,
                                       idName("ID_BITMAPBUTTON2"));
    BitmapButton2->SetDefault();
    BitmapButton2->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION));
    swatches->Add(BitmapButton2, 0, wxALIGN_BOTTOM, 2);
    swatchRow->Add(swatches, 0, wxALIGN_CENTER, 5);
    auto* modeColumn = new wxBoxSizer(wxVERTICAL);
    auto* colourModes = new wxBoxSizer(wxHORIZONTAL);
    // Color starts chosen and Gradient does not, matching colourMode being false.
    Button2 = button(this, ID_BUTTON2, "ID_BUTTON2", _("Color"), 51, 23, true);
    colourModes->Add(Button2, 0, wxRIGHT | wxALIGN_RIGHT, 4);
    Button6 = button(this, ID_BUTTON6, "ID_BUTTON6", _("Gradient"), 51, 23, false);
    colourModes->Add(Button6, 0, wxBOTTOM | wxALIGN_RIGHT, 3);
    modeColumn->Add(colourModes, 0, wxALIGN_CENTER_HORIZONTAL, 11);
    StaticLine4 = line(this, ID_STATICLINE4, "ID_STATICLINE4", 104);
    modeColumn->Add(StaticLine4, 0, wxALIGN_CENTER, 5);
    auto* mixModes = new wxBoxSizer(wxHORIZONTAL);
    // Lighten starts chosen and Darken does not.
    Button5 = button(this, ID_BUTTON5, "ID_BUTTON5", _("Lighten"), 51, 23, true);
    mixModes->Add(Button5, 0, wxRIGHT | wxALIGN_RIGHT | wxALIGN_BOTTOM, 4);
    Button1 = button(this, ID_BUTTON1, "ID_BUTTON1", _("Darken"), 51, 23, false);
    mixModes->Add(Button1, 0, wxTOP, 3);
    modeColumn->Add(mixModes, 0, wxBOTTOM | wxALIGN_RIGHT, 0);
    swatchRow->Add(modeColumn, 0, wxLEFT | wxALIGN_RIGHT, 5);
    colourGroup->Add(swatchRow, 0, wxBOTTOM | wxALIGN_CENTER, 8);

    auto* hslRows = new wxBoxSizer(wxVERTICAL);
    auto* hueRow = new wxBoxSizer(wxHORIZONTAL);
    StaticText1 = label(this, ID_STATICTEXT1, "ID_STATICTEXT1", _("Hue"), 35, wxALIGN_RIGHT);
    hueRow->Add(StaticText1, 0, wxRIGHT | wxTOP, 1);
    // The Hue slider stops at 239 while Sat and Lum go to 240, because a hue of 240 is the same
    // red as 0. The colour picker clamps its hue to 239 for the same reason.
    SliderColor = slider(this, ID_SLIDERCOLOR, "ID_SLIDERCOLOR", 10, 0, 239, 124);
    hueRow->Add(SliderColor, 0, wxALIGN_CENTER_HORIZONTAL, 2);
    // This starting text is written out by hand, so it has to agree with the slider's start value
    // of 10. The same holds for the 218 and 125 below.
    StaticTextColor = label(this, ID_STATICTEXTCOLOR, "ID_STATICTEXTCOLOR", _("10"), -1, wxALIGN_RIGHT);
    hueRow->Add(StaticTextColor, 0, wxTOP | wxALIGN_RIGHT, 1);
    hslRows->Add(hueRow, 0, wxTOP, 2);
    auto* satRow = new wxBoxSizer(wxHORIZONTAL);
    StaticText3 = label(this, ID_STATICTEXT3, "ID_STATICTEXT3", _("Sat"), 35, wxALIGN_RIGHT);
    satRow->Add(StaticText3, 0, wxRIGHT | wxTOP, 1);
    SliderSaturation = slider(this, ID_SLIDERSATURATION, "ID_SLIDERSATURATION", 218, 0, 240, 124);
    satRow->Add(SliderSaturation, 0, wxALIGN_CENTER_HORIZONTAL, 2);
    StaticTextSaturation = label(this, ID_STATICTEXTSATURATION, "ID_STATICTEXTSATURATION", _("218"), -1, 0, true);
    satRow->Add(StaticTextSaturation, 0, wxTOP | wxALIGN_RIGHT, 1);
    hslRows->Add(satRow, 0, 0, 3);
    auto* lumRow = new wxBoxSizer(wxHORIZONTAL);
    StaticText2 = label(this, ID_STATICTEXT2, "ID_STATICTEXT2", _("Lum"), 35, wxALIGN_RIGHT);
    lumRow->Add(StaticText2, 0, wxRIGHT | wxTOP, 1);
    SliderLum = slider(this, ID_SLIDERLUM, "ID_SLIDERLUM", 125, 0, 240, 124);
    lumRow->Add(SliderLum, 0, wxALIGN_CENTER_VERTICAL, 6);
    StaticTextLum = label(this, ID_STATICTEXTLUM, "ID_STATICTEXTLUM", _("125"), -1, 0, true);
    lumRow->Add(StaticTextLum, 0, wxTOP | wxALIGN_RIGHT, 1);
    hslRows->Add(lumRow, 0, 0, 2);
    colourGroup->Add(hslRows, 0, wxALIGN_CENTER_HORIZONTAL, 14);

    auto* opacityRow = new wxBoxSizer(wxHORIZONTAL);
    StaticText16 = label(this, ID_STATICTEXT16, "ID_STATICTEXT16", _("Opacity"), 36, 0);
    opacityRow->Add(StaticText16, 0, wxTOP | wxALIGN_RIGHT, 1);
    // Opacity runs from 1 to 100 and starts at 30, and its text is again written out by hand.
    SliderOpacity = slider(this, ID_SLIDEROPACITY, "ID_SLIDEROPACITY", 30, 1, 100, 124);
    opacityRow->Add(SliderOpacity, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 1);
    StaticTextOpacity = label(this, ID_STATICTEXTOPACITY, "ID_STATICTEXTOPACITY", _("30"), -1, 0, true);
    opacityRow->Add(StaticTextOpacity, 0, wxTOP | wxALIGN_RIGHT, 1);
    colourGroup->Add(opacityRow, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 5);
    root->Add(colourGroup, 0, wxALIGN_CENTER_HORIZONTAL, 0);

    // ---- tools group ----
    auto* toolsGroup = new wxBoxSizer(wxVERTICAL);
    StaticLine1 = line(this, ID_STATICLINE1, "ID_STATICLINE1", 180);
    // A cyan line separates the colour group from the tools.
    StaticLine1->SetBackgroundColour(wxColour(0, 255, 255));
    toolsGroup->Add(StaticLine1, 0, wxTOP | wxALIGN_CENTER, 5);
    StaticText18 = heading(this, ID_STATICTEXT18, "ID_STATICTEXT18", _("Tools"));
    toolsGroup->Add(StaticText18, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 6);
    auto* toolRow = new wxBoxSizer(wxHORIZONTAL);
    ButtonBrush = button(this, ID_BUTTONBRUSH, "ID_BUTTONBRUSH", _("Brush"), 78, 30, true);
    toolRow->Add(ButtonBrush, 0, wxRIGHT | wxALIGN_CENTER, 9);
    ButtonEraser = button(this, ID_BUTTONERASER, "ID_BUTTONERASER", _("Eraser"), 78, 30, false);
    toolRow->Add(ButtonEraser, 0, wxALIGN_CENTER, 3);
    toolsGroup->Add(toolRow, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 6);
    auto* viewRow = new wxBoxSizer(wxHORIZONTAL);
    ButtonZoomMinus = button(this, ID_BUTTONZOOMMINUS, "ID_BUTTONZOOMMINUS", _("-"), 23, 23, false);
    viewRow->Add(ButtonZoomMinus, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM, 1);
    ButtonTextZoom = button(this, ID_BUTTONTEXTZOOM, "ID_BUTTONTEXTZOOM", _("100%"), 40, 23, false);
    viewRow->Add(ButtonTextZoom, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM, 1);
    ButtonZoomPlus = button(this, ID_BUTTONZOOMPLUS, "ID_BUTTONZOOMPLUS", _("+"), 23, 23, false);
    viewRow->Add(ButtonZoomPlus, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM, 5);
    // The icon paths are relative to the working directory, and iconBitmap leaves the button
    // without a picture when a file cannot be loaded.
    BitmapButtonUndo = new wxBitmapButton(this, ID_BITMAPBUTTONUNDO, iconBitmap("data/undo.ico"),
                                          wxDefaultPosition, wxSize(23, 23), kControlStyle | wxBU_AUTODRAW,
                                          wxDefaultValidator, idName("ID_BITMAPBUTTONUNDO"));
    BitmapButtonUndo->SetBackgroundColour(kNotChosen);
    viewRow->Add(BitmapButtonUndo, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM, 1);
    BitmapButtonRedo = new wxBitmapButton(this, ID_BITMAPBUTTONREDO, iconBitmap("data/redo.ico"),
                                          wxDefaultPosition, wxSize(23, 23), kControlStyle | wxBU_AUTODRAW,
                                          wxDefaultValidator, idName("ID_BITMAPBUTTONREDO"));
    BitmapButtonRedo->SetDefault();
    BitmapButtonRedo->SetBackgroundColour(kNotChosen);
    viewRow->Add(BitmapButtonRedo, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM, 5);
    // The Clr button is connected to the same handler as the Clear Artwork menu item.
    ButtonClear = button(this, ID_BUTTONCLEAR, "ID_BUTTONCLEAR", _("Clr"), 23, 23, false);
    viewRow->Add(ButtonClear, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM, 8);
    toolsGroup->Add(viewRow, 0, wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 6);
    root->Add(toolsGroup, 0, wxALIGN_CENTER_HORIZONTAL, 23);

    // ---- brush group ----
    auto* brushGroup = new wxBoxSizer(wxVERTICAL);
    StaticLine2 = line(this, ID_STATICLINE2, "ID_STATICLINE2", 180);
    StaticLine2->SetForegroundColour(wxColour(64, 128, 128));
    brushGroup->Add(StaticLine2, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 5);
    StaticText19 = heading(this, ID_STATICTEXT19, "ID_STATICTEXT19", _("Brush"));
    brushGroup->Add(StaticText19, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 6);
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    // Only this button among the three mode buttons is bare, and it starts chosen.
    ButtonCorvel = button(this, ID_BUTTONCORVEL, "ID_BUTTONCORVEL", _("Corvel"), 52, 23, true, true);
    modeRow->Add(ButtonCorvel, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 4);
    ButtonFollow = button(this, ID_BUTTONFOLLOW, "ID_BUTTONFOLLOW", _("Follow"), 52, 23, false);
    modeRow->Add(ButtonFollow, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 4);
    ButtonRibbon = button(this, ID_BUTTONRIBBON, "ID_BUTTONRIBBON", _("Ribbon"), 52, 23, false);
    modeRow->Add(ButtonRibbon, 0, wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 4);
    brushGroup->Add(modeRow, 0, wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 7);

    // A slider row: its label, the slider and the value text.
    auto row = [this](wxStaticText*& rowLabel, long labelId, const char* labelName, const wxString& text,
                      int labelWidth, long labelAlign, wxSlider*& s, long sliderId, const char* sliderName,
                      int value, int min, int max, int width, wxStaticText*& valueText, long valueId,
                      const char* valueName) {
        // The row helper assigns the created label, slider and value text through the references
        // it is given. Each member pointer is therefore set as soon as its row is built.
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        rowLabel = label(this, labelId, labelName, text, labelWidth, labelAlign);
        sizer->Add(rowLabel, 0, wxRIGHT | wxTOP, 1);
        s = slider(this, sliderId, sliderName, value, min, max, width);
        sizer->Add(s, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 1);
        // The value text is formatted from the same start value as the slider, so a row made here
        // always starts with its text and slider in agreement.
        valueText = label(this, valueId, valueName, wxString::Format("%i", value), -1, wxALIGN_RIGHT);
        sizer->Add(valueText, 0, wxTOP | wxALIGN_RIGHT, 1);
        return sizer;
    };
    // Size runs from 1 to 300 and starts at 100. SliderSize later moves both the slider and its
    // text together.
    brushGroup->Add(row(StaticText4, ID_STATICTEXT4, "ID_STATICTEXT4", _("Size"), 33, wxALIGN_RIGHT, SliderSizeCtrl,
                        ID_SLIDERSIZE, "ID_SLIDERSIZE", 100, 1, 300, 124, StaticTextSize, ID_STATICTEXTSIZE,
                        "ID_STATICTEXTSIZE"),
                    0, wxTOP, 0);
    auto* shortRows = new wxBoxSizer(wxHORIZONTAL);
    shortRows->Add(row(StaticText22, ID_STATICTEXT22, "ID_STATICTEXT22", _("Width"), 33, wxALIGN_RIGHT, SliderWidth,
                       ID_SLIDERWIDTH, "ID_SLIDERWIDTH", 4, 0, 10, 38, StaticTextWidth, ID_STATICTEXTWIDTH,
                       "ID_STATICTEXTWIDTH"),
                   0, wxRIGHT, 9);
    // Step runs from 1 to 20 and starts disabled in the constructor.
    shortRows->Add(row(StaticText23, ID_STATICTEXT23, "ID_STATICTEXT23", _("Step"), 31, wxALIGN_RIGHT, SliderStep,
                       ID_SLIDERSTEP, "ID_SLIDERSTEP", 1, 1, 20, 38, StaticTextStep, ID_STATICTEXTSTEP,
                       "ID_STATICTEXTSTEP"),
                   0, wxRIGHT, 10);
    brushGroup->Add(shortRows, 0, 0, 5);
    // A bare, 132 pixel separator, indented 30 pixels from the left.
    StaticLine8 = line(this, ID_STATICLINE8, "ID_STATICLINE8", 132, true);
    brushGroup->Add(StaticLine8, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 30);
    brushGroup->Add(row(StaticText5, ID_STATICTEXT5, "ID_STATICTEXT5", _("Soft"), 33, wxALIGN_RIGHT, SliderSoft,
                        ID_SLIDERSOFT, "ID_SLIDERSOFT", 85, 1, 100, 124, StaticText14, ID_STATICTEXT14,
                        "ID_STATICTEXT14"),
                    0, wxTOP, 4);
    brushGroup->Add(row(StaticText21, ID_STATICTEXT21, "ID_STATICTEXT21", _("Speed"), 33, wxALIGN_RIGHT, SliderSpeed,
                        ID_SLIDERSPEED, "ID_SLIDERSPEED", 90, 1, 100, 124, StaticTextSpeed, ID_STATICTEXTSPEED,
                        "ID_STATICTEXTSPEED"),
                    0, wxTOP, 0);
    brushGroup->Add(row(StaticText6, ID_STATICTEXT6, "ID_STATICTEXT6", _("Center"), 33, wxALIGN_RIGHT, SliderCenter,
                        ID_SLIDERCENTER, "ID_SLIDERCENTER", 20, 0, 100, 124, StaticText15, ID_STATICTEXT15,
                        "ID_STATICTEXT15"),
                    0, 0, 5);
    brushGroup->Add(row(StaticText7, ID_STATICTEXT7, "ID_STATICTEXT7", _("Focus"), 33, wxALIGN_RIGHT, SliderFocus,
                        ID_SLIDERFOCUS, "ID_SLIDERFOCUS", 25, 0, 100, 124, StaticTextFocus, ID_STATICTEXTFOCUS,
                        "ID_STATICTEXTFOCUS"),
                    0, wxTOP, 0);
    brushGroup->Add(row(StaticText8, ID_STATICTEXT8, "ID_STATICTEXT8", _("Chaos"), 33, wxALIGN_RIGHT, SliderChaos,
                        ID_SLIDERCHAOS, "ID_SLIDERCHAOS", 70, 0, 100, 124, StaticTextChaos, ID_STATICTEXTCHAOS,
                        "ID_STATICTEXTCHAOS"),
                    0, 0, 5);
    brushGroup->Add(row(StaticText9, ID_STATICTEXT9, "ID_STATICTEXT9", _("Noise"), 33, wxALIGN_RIGHT, SliderNoise,
                        ID_SLIDERNOISE, "ID_SLIDERNOISE", 0, 0, 100, 124, StaticTextNoise, ID_STATICTEXTNOISE,
                        "ID_STATICTEXTNOISE"),
                    0, wxTOP, 0);
    auto* lower = new wxBoxSizer(wxVERTICAL);
    StaticLine6 = line(this, ID_STATICLINE6, "ID_STATICLINE6", 132, true);
    lower->Add(StaticLine6, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 30);
    auto* detailFade = new wxBoxSizer(wxHORIZONTAL);
    // Detail runs from 1 to 4 and Fade from 0 to 10, both on short 38 pixel sliders.
    detailFade->Add(row(StaticText11, ID_STATICTEXT11, "ID_STATICTEXT11", _("Detail"), 33, wxALIGN_RIGHT,
                        SliderDetail, ID_SLIDERDETAIL, "ID_SLIDERDETAIL", 1, 1, 4, 38, StaticTextDetail,
                        ID_STATICTEXTDETAIL, "ID_STATICTEXTDETAIL"),
                    0, wxRIGHT, 8);
    detailFade->Add(row(StaticText10, ID_STATICTEXT10, "ID_STATICTEXT10", _("Fade"), 31, wxALIGN_RIGHT, SliderFade,
                        ID_SLIDERFADE, "ID_SLIDERFADE", 1, 0, 10, 38, StaticTextFade, ID_STATICTEXTFADE,
                        "ID_STATICTEXTFADE"),
                    0, 0, 5);
    lower->Add(detailFade, 0, wxTOP, 5);
    auto* switches = new wxBoxSizer(wxHORIZONTAL);
    // Fill and Smooth both start chosen, matching the fillState and smoothState set to true in the
    // constructor.
    ButtonFill = button(this, ID_BUTTONFILL, "ID_BUTTONFILL", _("Fill"), 78, 23, true);
    switches->Add(ButtonFill, 0, wxLEFT, 7);
    ButtonSmooth = button(this, ID_BUTTONSMOOTH, "ID_BUTTONSMOOTH", _("Smooth"), 78, 23, true);
    switches->Add(ButtonSmooth, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 9);
    lower->Add(switches, 0, wxBOTTOM | wxALIGN_CENTER_VERTICAL, 6);
    brushGroup->Add(lower, 0, wxALIGN_CENTER_VERTICAL, 3);
    root->Add(brushGroup, 0, wxLEFT | wxRIGHT, 6);

    // ---- eraser group ----
    auto* eraserGroup = new wxBoxSizer(wxVERTICAL);
    StaticLine3 = line(this, ID_STATICLINE3, "ID_STATICLINE3", 180);
    eraserGroup->Add(StaticLine3, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 5);
    StaticText20 = heading(this, ID_STATICTEXT20, "ID_STATICTEXT20", _("Eraser"));
    eraserGroup->Add(StaticText20, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 6);
    // Eraser Size runs from 1 to 200 and starts at 35. Like the eraser opacity slider, it starts
    // disabled.
    eraserGroup->Add(row(StaticText12, ID_STATICTEXT12, "ID_STATICTEXT12", _("Size"), 33, wxALIGN_RIGHT,
                         SliderEraserSizeCtrl, ID_SLIDERERASERSIZE, "ID_SLIDERERASERSIZE", 35, 1, 200, 124,
                         StaticTextEraserSize, ID_STATICTEXTERASERSIZE, "ID_STATICTEXTERASERSIZE"),
                     0, wxLEFT | wxALIGN_CENTER_VERTICAL, 2);
    auto* eraserOpacity = new wxBoxSizer(wxHORIZONTAL);
    StaticText13 = label(this, ID_STATICTEXT13, "ID_STATICTEXT13", _("Opacity"), 36, 0);
    eraserOpacity->Add(StaticText13, 0, wxTOP, 1);
    SliderEraserOpacity = slider(this, ID_SLIDERERASEROPACITY, "ID_SLIDERERASEROPACITY", 100, 1, 100, 124);
    eraserOpacity->Add(SliderEraserOpacity, 0, wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 1);
    StaticTextEraserOpacity =
        label(this, ID_STATICTEXTERASEROPACITY, "ID_STATICTEXTERASEROPACITY", _("100"), -1, wxALIGN_RIGHT);
    eraserOpacity->Add(StaticTextEraserOpacity, 0, wxTOP | wxALIGN_RIGHT, 1);
    eraserGroup->Add(eraserOpacity, 0, wxBOTTOM | wxALIGN_CENTER_VERTICAL, 12);
    root->Add(eraserGroup, 0, wxALIGN_CENTER_HORIZONTAL, 2);

    // The frame takes ownership of root, and with it every nested sizer built above.
    SetSizer(root);
}

void CorvelFrame::buildMenus() {
    auto* bar = new wxMenuBar();
    auto* file = new wxMenu();
    // The text after the tab is the item's accelerator. buildMenus reads these back below to fill
    // menuKeys.
    file->Append(new wxMenuItem(file, wxID_NEW, _("&New...\tCtrl-N"), _("New artwork"), wxITEM_NORMAL));
    file->Append(new wxMenuItem(file, idFileLoad, _("&Open...\tCtrl-O"), _("Open artwork"), wxITEM_NORMAL));
    file->Append(new wxMenuItem(file, idFileSave, _("&Save\tCtrl-S"), _("Save artwork"), wxITEM_NORMAL));
    file->Append(new wxMenuItem(file, idFileSaveAs, _("&Save as...\tCtrl-Shift-S"), _("Save artwork as"),
                                wxITEM_NORMAL));
    file->AppendSeparator();
    file->Append(new wxMenuItem(file, idFileExport, _("Export..."), _("Export..."), wxITEM_NORMAL));
    file->AppendSeparator();
    file->Append(new wxMenuItem(file, idFileQuit, _("Quit"), _("Quit the application"), wxITEM_NORMAL));
    bar->Append(file, _("&File"));

    auto* tools = new wxMenu();
    // Every Tools item is a plain item with its label, accelerator and help text.
    auto item = [tools](long id, const wxString& text, const wxString& help) {
        tools->Append(new wxMenuItem(tools, id, text, help, wxITEM_NORMAL));
    };
    item(ID_MENUBRUSH, _("Brush\tQ"), _("Brush Tool"));
    item(ID_MENUERASER, _("Eraser\tE"), _("Eraser Tool"));
    item(ID_MENUTOOLPLUS, _("Tool Size +\t]"), _("Tool Size +"));
    item(ID_MENUTOOLMINUS, _("Tool Size -\t["), _("Tool Size -"));
    tools->AppendSeparator();
    item(ID_MENUUNDO, _("Undo\tCtrl-Z"), _("Undo"));
    item(ID_MENUREDO, _("Redo\tCtrl-Shift-Z"), _("Redo"));
    tools->AppendSeparator();
    item(ID_MENUZOOMIN, _("Zoom In\t+"), _("Zoom In"));
    item(ID_MENUZOOMOUT, _("Zoom Out\t-"), _("Zoom Out"));
    item(ID_MENURESETZOOM, _("Reset Zoom\t0"), _("Reset Zoom"));
    tools->AppendSeparator();
    item(ID_MENUFULLRES, _("Full Res. Preview\t1"), _("Full Resolution"));
    item(ID_MENURES, _("Half Res. Preview\t2"), _("Half Resolution"));
    tools->AppendSeparator();
    item(ID_MENUITEMRESETBRUSH, _("Reset Brush\tCtrl-R"), _("Reset Brush"));
    // The Delete key clears the artwork, and so does the Clr button.
    item(ID_MENUITEMCLEARARTWORK, _("Clear Artwork\tDelete"), _("Clear Artwork"));
    bar->Append(tools, _("Tools"));

    auto* help = new wxMenu();
    help->Append(new wxMenuItem(help, wxID_HELP, _("&Help\tF1"), _("Help"), wxITEM_NORMAL));
    help->Append(new wxMenuItem(help, ID_MENUITEMSETUP, _("Settings..."), _("Settings..."), wxITEM_NORMAL));
    help->Append(new wxMenuItem(help, ID_MENUONLINE, _("Corvel Online..."), _("Corvel Online..."), wxITEM_NORMAL));
    help->Append(new wxMenuItem(help, idHelpAbout, _("About Corvel"), _("Show info about Corvel"), wxITEM_NORMAL));
    bar->Append(help, _("&Help"));
    SetMenuBar(bar);

    // Runs after SetMenuBar, over every item of every menu. Items without an accelerator return
    // null and are skipped.
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        for (wxMenuItem* it : bar->GetMenu(m)->GetMenuItems())
            if (wxAcceleratorEntry* key = it->GetAccel()) {
                // The entry is stored together with the item's id, in menu order, so a key that
                // matches two entries runs the first one.
                menuKeys.emplace_back(*key, it->GetId());
                // GetAccel returns a new copy owned by the caller. menuKeys keeps its own copy, so
                // this one is freed here.
                delete key;
            }
}

namespace {
// A key press matches a menu key when the key and Ctrl, Alt and Shift agree.
// A menu key that is a character other than a letter ("+", "-", "[", "0") is
// matched by the character typed, and Shift is not counted for it: it may
// need Shift to be typed at all ("+" is Shift and "=" here, and the toolkit
// reports that key as "="; the window system's own key symbol is "+").
bool matchesKey(const wxAcceleratorEntry& key, const wxKeyEvent& event) {
    // The menu key's code: a letter in upper case, a printable character, or a special key such as
    // F1 or Delete.
    const int code = key.GetKeyCode();
    // Printable ASCII from 33 to 126 other than letters. Delete is 127, so it falls outside this
    // range and is matched by the key code like F1 is.
    const bool character = code > 32 && code < 127 && !std::isalpha(code);
    const int symbol = int(event.GetRawKeyCode());  // printable symbols are their characters
    // When the raw symbol is not printable, the toolkit's key code is used instead.
    const int typed = symbol > 32 && symbol < 127 ? symbol : event.GetKeyCode();
    // For example, Tool Size + has the code 43 and no modifiers. Shift with "=" reports the raw
    // symbol 43, so typed is 43 and the key itself matches.
    if ((character ? typed : event.GetKeyCode()) != code) return false;
    const int mask = wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT;
    // Either the physical Control key or the platform's command modifier counts as Ctrl.
    int held = (event.RawControlDown() || event.ControlDown() ? wxACCEL_CTRL : 0) |
               (event.AltDown() ? wxACCEL_ALT : 0) | (event.ShiftDown() ? wxACCEL_SHIFT : 0);
    const int wanted = key.GetFlags() & mask;
    // In the "+" example, held is Shift and wanted is 0. Shift is cleared here, so 0 equals 0 and
    // the key matches.
    if (character && !(wanted & wxACCEL_SHIFT)) held &= ~wxACCEL_SHIFT;
    // For letters, Shift always counts. Ctrl and Z matches Undo, whose wanted flags are Ctrl only,
    // but not Redo, which wants Ctrl and Shift.
    return held == wanted;
}
}  // namespace

// A char hook sees each key pressed in the frame before the focused control does.
void CorvelFrame::OnCharHook(wxKeyEvent& event) {
    for (const auto& [key, id] : menuKeys)
        if (matchesKey(key, event)) {
            // Sends the menu command for that id, which reaches the handler bindHandlers
            // connected. The key is then consumed because Skip is not called.
            ProcessCommand(id);
            return;
        }
    // A key that matches no menu key goes on to the focused control as usual.
    event.Skip();
}

// The toolkit stores every handler as a handler of the base event type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
void CorvelFrame::bindHandlers() {
    // Button clicks from the child controls travel up to the frame, where Connect picks them out
    // by id.
    auto click = [this](long id, void (CorvelFrame::*fn)(wxCommandEvent&)) {
        Connect(id, wxEVT_COMMAND_BUTTON_CLICKED, (wxObjectEventFunction)(wxEventFunction)(wxCommandEventFunction)fn);
    };
    auto menu = [this](long id, void (CorvelFrame::*fn)(wxCommandEvent&)) {
        Connect(id, wxEVT_COMMAND_MENU_SELECTED, (wxObjectEventFunction)(wxEventFunction)(wxCommandEventFunction)fn);
    };
    // Page up and down, thumb track and release, and changed: the handler runs
    // while the thumb is dragged as well as when it is let go.
    auto scroll = [this](long id, void (CorvelFrame::*fn)(wxScrollEvent&)) {
        auto f = (wxObjectEventFunction)(wxEventFunction)(wxScrollEventFunction)fn;
        Connect(id, wxEVT_SCROLL_PAGEUP, f);
        Connect(id, wxEVT_SCROLL_PAGEDOWN, f);
        Connect(id, wxEVT_SCROLL_THUMBTRACK, f);
        Connect(id, wxEVT_SCROLL_THUMBRELEASE, f);
        Connect(id, wxEVT_SCROLL_CHANGED, f);
    };
    click(ID_BITMAPBUTTON1, &CorvelFrame::OnBitmapButton_colorClick);
    click(ID_BITMAPBUTTON2, &CorvelFrame::OnBitmapButton_bcgColorClick);
    click(ID_BUTTON2, &CorvelFrame::OnButton_colour_colorClick);
    click(ID_BUTTON6, &CorvelFrame::OnButton_gradientClick);
    click(ID_BUTTON5, &CorvelFrame::OnButton_ad_subClick);
    click(ID_BUTTON1, &CorvelFrame::OnButton_darkenClick);
    scroll(ID_SLIDERCOLOR, &CorvelFrame::OnSliderColorCmdScrollChanged);
    scroll(ID_SLIDERSATURATION, &CorvelFrame::OnSliderSaturationCmdScrollChanged);
    scroll(ID_SLIDERLUM, &CorvelFrame::OnSliderLumCmdScrollChanged);
    scroll(ID_SLIDEROPACITY, &CorvelFrame::OnSliderOpacityCmdScrollChanged);
    click(ID_BUTTONBRUSH, &CorvelFrame::OnButton_brushClick);
    click(ID_BUTTONERASER, &CorvelFrame::OnButtonEraserClick);
    click(ID_BUTTONZOOMMINUS, &CorvelFrame::OnButtonZoomMinusClick);
    click(ID_BUTTONTEXTZOOM, &CorvelFrame::OnButtonTextZoomClick);
    click(ID_BUTTONZOOMPLUS, &CorvelFrame::OnButtonZoomPlusClick);
    click(ID_BITMAPBUTTONUNDO, &CorvelFrame::OnBitmapButtonUndoClick);
    click(ID_BITMAPBUTTONREDO, &CorvelFrame::OnBitmapButtonRedoClick);
    // The Clr button and the Clear Artwork menu item run the same handler.
    click(ID_BUTTONCLEAR, &CorvelFrame::OnMenuItemClearArtworkSelected);
    click(ID_BUTTONCORVEL, &CorvelFrame::OnButtonCorvelClick);
    click(ID_BUTTONFOLLOW, &CorvelFrame::OnButtonFollowClick);
    click(ID_BUTTONRIBBON, &CorvelFrame::OnButtonRibbonClick);
    scroll(ID_SLIDERSIZE, &CorvelFrame::OnSliderSizeCmdScrollChanged);
    scroll(ID_SLIDERWIDTH, &CorvelFrame::OnSliderWidthCmdScrollChanged);
    scroll(ID_SLIDERSTEP, &CorvelFrame::OnSliderStepCmdScrollChanged);
    scroll(ID_SLIDERSOFT, &CorvelFrame::OnSliderSoftCmdScrollChanged);
    scroll(ID_SLIDERSPEED, &CorvelFrame::OnSliderSpeedCmdScrollChanged);
    scroll(ID_SLIDERCENTER, &CorvelFrame::OnSliderCenterCmdScrollChanged);
    scroll(ID_SLIDERFOCUS, &CorvelFrame::OnSliderFocusCmdScrollChanged);
    scroll(ID_SLIDERCHAOS, &CorvelFrame::OnSliderChaosCmdScrollChanged);
    scroll(ID_SLIDERNOISE, &CorvelFrame::OnSliderNoiseCmdScrollChanged);
    scroll(ID_SLIDERDETAIL, &CorvelFrame::OnSliderDetailCmdScrollChanged);
    scroll(ID_SLIDERFADE, &CorvelFrame::OnSliderFadeCmdScrollChanged);
    // Fill is handled by OnButton4Click and Smooth by OnButton3Click.
    click(ID_BUTTONFILL, &CorvelFrame::OnButton4Click);
    click(ID_BUTTONSMOOTH, &CorvelFrame::OnButton3Click);
    scroll(ID_SLIDERERASERSIZE, &CorvelFrame::OnSliderEraserSizeCmdScrollChanged);
    scroll(ID_SLIDERERASEROPACITY, &CorvelFrame::OnSliderEraserOpacityCmdScrollChanged);
    menu(wxID_NEW, &CorvelFrame::OnMenuItemNew);
    menu(idFileLoad, &CorvelFrame::OnMenuItemLoadSelected);
    menu(idFileSave, &CorvelFrame::OnMenuItemSaveSelected);
    menu(idFileSaveAs, &CorvelFrame::OnMenuItemSaveAsSelected);
    menu(idFileExport, &CorvelFrame::OnMenuItemExportSelected);
    menu(idFileQuit, &CorvelFrame::OnQuit);
    // The menu items for brush, eraser, undo, redo and zoom reuse the same handlers as their panel
    // buttons.
    menu(ID_MENUBRUSH, &CorvelFrame::OnButton_brushClick);
    menu(ID_MENUERASER, &CorvelFrame::OnButtonEraserClick);
    menu(ID_MENUTOOLPLUS, &CorvelFrame::OnMenuItemToolSizePlus);
    menu(ID_MENUTOOLMINUS, &CorvelFrame::OnMenuItemToolSizeMinus);
    menu(ID_MENUUNDO, &CorvelFrame::OnBitmapButtonUndoClick);
    menu(ID_MENUREDO, &CorvelFrame::OnBitmapButtonRedoClick);
    menu(ID_MENUZOOMIN, &CorvelFrame::OnButtonZoomPlusClick);
    menu(ID_MENUZOOMOUT, &CorvelFrame::OnButtonZoomMinusClick);
    menu(ID_MENURESETZOOM, &CorvelFrame::OnMenuItemZoomResetClick);
    menu(ID_MENUFULLRES, &CorvelFrame::OnMenuItemFullRes);
    menu(ID_MENURES, &CorvelFrame::OnMenuItemHalfRes);
    menu(ID_MENUITEMRESETBRUSH, &CorvelFrame::OnMenuItemResetBrushSelected);
    menu(ID_MENUITEMCLEARARTWORK, &CorvelFrame::OnMenuItemClearArtworkSelected);
    menu(wxID_HELP, &CorvelFrame::OnMenuItemHelpSelected);
    menu(ID_MENUITEMSETUP, &CorvelFrame::OnMenuItemSetupSelected);
    menu(ID_MENUONLINE, &CorvelFrame::OnMenuItemCorvelOnline);
    menu(idHelpAbout, &CorvelFrame::OnAbout);
    // Close requests with any id go to OnClose.
    Connect(wxID_ANY, wxEVT_CLOSE_WINDOW,
            (wxObjectEventFunction)(wxEventFunction)(wxCloseEventFunction)&CorvelFrame::OnClose);
    Bind(wxEVT_CHAR_HOOK, &CorvelFrame::OnCharHook, this);
    // ShowPanel stops this timer whenever it hides the panel.
    dropTimer.Bind(wxEVT_TIMER, &CorvelFrame::OnDropLook, this);
}
#pragma GCC diagnostic pop

// ---- quit, about and the engine's requests ----------------------------------

void CorvelFrame::OnQuit(wxCommandEvent&) { Close(false); }

// A modal dialog, so the panel waits here until the About box closes.
void CorvelFrame::OnAbout(wxCommandEvent&) { aboutDialog->ShowModal(); }

// Only stores the flag. Nothing in this file reads it.
void CorvelFrame::SetCloseEvent(bool close) { closeEvent = close; }

void CorvelFrame::BusyCursor(bool busy) {
    // The guard keeps the begin and end calls paired. wxBeginBusyCursor nests by count, so two
    // unguarded true calls would need two ends before the cursor returned to normal.
    if (busy == busyCursor) return;
    busyCursor = busy;
    if (busy) wxBeginBusyCursor();
    else if (wxIsBusy()) wxEndBusyCursor();
}

void CorvelFrame::ShowPanel(bool show) {
    // Brought up beside the canvas, which keeps the focus, the panel asks for
    // none. Otherwise it comes up with the focus; asked for from the canvas
    // (its key) it asks at the time of the person's last action there: a
    // window manager that prevents focus stealing otherwise leaves the focus
    // with the canvas, whose key came later than anything the panel saw.
    // Shown after the window manager maximised or restored the canvas, it
    // answers that action, which came after the canvas's last key: it asks
    // at the server's time now.
    const bool quiet = show && plat::panelBesideCanvas();
    // Stays 0 for a hide, for a quiet show, or when neither the canvas action nor a canvas key
    // applies, and then a plain Raise is used below.
    unsigned long fromCanvas = 0;
    if (show && !quiet) {
        if (plat::canvasWindowAction()) fromCanvas = plat::CarryServerTime(GetHandle());
        else if (plat::askedFromCanvas(false)) fromCanvas = plat::CarryCanvasUserTime(GetHandle());
    }
    plat::SetFocusOnShow(GetHandle(), !quiet);
    // Hidden, the panel is placed anew by the window manager when it is
    // shown again; until then a docking move waits (Docking.cpp).
    if (!show && IsShown()) {
        // Only hiding a panel that is shown resets the placement state. Hiding a panel that is
        // already hidden leaves it as it was.
        withdrawn = true;
        placed = false;
        placementWaitStarted = false;
        placeTimer.Stop();
        dropTimer.Stop();  // nobody drags a hidden window
    }
    // Any show clears withdrawn, including a quiet one.
    if (show) withdrawn = false;
    Show(show);
    if (show) {
        // A window mapped again is not always stacked on top by the window
        // manager; showing the panel is meant to bring it to the front.
        if (quiet) plat::RaiseWithoutFocus(GetHandle());
        else if (fromCanvas) plat::PresentAt(GetHandle(), fromCanvas);
        else Raise();
        // Its open dialogs (the About box among them) stay above it, and
        // leave the focus where it is.
        for (wxWindow* child : GetChildren()) {
            // Only top-level children that are shown, meaning the open dialogs, are restacked.
            if (!child->IsTopLevel() || !child->IsShown()) continue;
            // Ties each open dialog to the panel again so that the window manager keeps it above
            // the panel.
            plat::RelinkDialog(child->GetHandle(), GetHandle());
            plat::RaiseWithoutFocus(child->GetHandle());
        }
    }
    // The window manager has all of it before the caller goes on: after a
    // quiet show the engine gives the canvas the focus back, which must come
    // after the panel is up.
    plat::SyncToolkitDisplay();
    // A window manager that gives the focus to every window it maps does so
    // as it places the panel, which may be after the canvas took the focus
    // back: a quiet show returns once the panel is placed, or after a while
    // without a window manager that says so.
    if (quiet) {
        // Polls every 5 ms, so a quiet show waits at most quietShowWait and returns early as soon
        // as onScreen reports the panel placed.
        const auto deadline = std::chrono::steady_clock::now() + quietShowWait;
        while (!onScreen() && std::chrono::steady_clock::now() < deadline) plat::Sleep(5);
    }
}

// Moves the Size slider and its text together for a size set from elsewhere. SetValue sends no
// scroll event, so OnSliderSizeCmdScrollChanged does not run.
void CorvelFrame::SliderSize(int n) {
    SliderSizeCtrl->SetValue(n);
    StaticTextSize->SetLabel(wxString::Format("%i", n));
}

// Does the same for the eraser Size slider and its text, and again no scroll handler runs.
void CorvelFrame::SliderEraserSize(int n) {
    SliderEraserSizeCtrl->SetValue(n);
    StaticTextEraserSize->SetLabel(wxString::Format("%i", n));
}
