// The tool panel: a narrow fixed-size frame beside the canvas with every brush,
// colour, tool and eraser control and the File, Tools and Help menus. It owns
// the six dialogs and starts the engine thread.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "core/PanelLink.h"

class AboutDialog;
class BaseApp;
class ExportDialog;
class GradientDialog;
class LoadDial;
class Log;
class NewDial;
class SettingsDialog;

class CorvelFrame : public wxFrame, public PanelLink {
public:
    CorvelFrame(wxWindow* parent, wxWindowID id = -1);
    ~CorvelFrame() override;

    // How the constructor starts the engine. Tests replace it to build the
    // panel without an engine thread; the default starts the real one.
    static std::function<BaseApp*(CorvelFrame*)> engineStarter;

    // ---- called by the engine thread's forwarders (on the main thread) ----
    void NewDialog() override;
    void LoadDialog() override;
    void Save() override;
    void SaveDialog() override;
    void SliderSize(int n) override;
    void SliderEraserSize(int n) override;
    void ZoomPlusClick() override;
    void ZoomMinusClick() override;
    void ZoomResetClick() override;
    void BrushClick() override;
    void EraserClick() override;
    void HelpSelected() override;
    void OnTop() override;
    void ShowPanel(bool show) override;
    void SetCloseEvent(bool close) override;
    void BusyCursor(bool busy) override;

    // ---- construction, quit and about ----
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    // ---- docking and idle refresh ----
    void OnMove(wxMoveEvent& event);
    void OnIdle(wxIdleEvent& event);
    // The docking rules on a position in the panel's docking coordinates.
    void dockingMove(int x, int y);
    // Carries out a pending move and the refresh after a new artwork.
    void idleWork();
    // Conversions between the panel's outer position and the docking
    // coordinates, and a move to a docking position.
    int dockingX(int outerX) const;
    int dockingY(int outerY) const;
    void moveToPanelPosition(int x, int y);
    wxPoint outerOf(int x, int y) const;  // the outer position of a docking position

    // ---- brush controls ----
    void OnSliderSizeCmdScrollChanged(wxScrollEvent& event);
    void OnSliderWidthCmdScrollChanged(wxScrollEvent& event);
    void OnSliderStepCmdScrollChanged(wxScrollEvent& event);
    void OnSliderSoftCmdScrollChanged(wxScrollEvent& event);
    void OnSliderSpeedCmdScrollChanged(wxScrollEvent& event);
    void OnSliderCenterCmdScrollChanged(wxScrollEvent& event);
    void OnSliderFocusCmdScrollChanged(wxScrollEvent& event);
    void OnSliderChaosCmdScrollChanged(wxScrollEvent& event);
    void OnSliderNoiseCmdScrollChanged(wxScrollEvent& event);
    void OnSliderDetailCmdScrollChanged(wxScrollEvent& event);
    void OnSliderFadeCmdScrollChanged(wxScrollEvent& event);
    void OnSliderOpacityCmdScrollChanged(wxScrollEvent& event);
    void OnSliderEraserSizeCmdScrollChanged(wxScrollEvent& event);
    void OnSliderEraserOpacityCmdScrollChanged(wxScrollEvent& event);
    void OnButtonCorvelClick(wxCommandEvent& event);
    void OnButtonFollowClick(wxCommandEvent& event);
    void OnButtonRibbonClick(wxCommandEvent& event);
    void OnButton4Click(wxCommandEvent& event);   // Fill
    void OnButton3Click(wxCommandEvent& event);   // Smooth
    void OnMenuItemResetBrushSelected(wxCommandEvent& event);
    void OnMenuItemToolSizeMinus(wxCommandEvent& event);
    void OnMenuItemToolSizePlus(wxCommandEvent& event);

    // ---- colour controls ----
    void OnButton_colour_colorClick(wxCommandEvent& event);
    void OnButton_gradientClick(wxCommandEvent& event);
    void OnBitmapButton_colorClick(wxCommandEvent& event);
    void OnBitmapButton_bcgColorClick(wxCommandEvent& event);
    void OnButton_ad_subClick(wxCommandEvent& event);
    void OnButton_darkenClick(wxCommandEvent& event);
    void OnSliderColorCmdScrollChanged(wxScrollEvent& event);
    void OnSliderSaturationCmdScrollChanged(wxScrollEvent& event);
    void OnSliderLumCmdScrollChanged(wxScrollEvent& event);
    void basicColorBitmap();
    void backgroundColorBitmap();

    // ---- tool, zoom, undo and view commands ----
    void OnButton_brushClick(wxCommandEvent& event);
    void OnButtonEraserClick(wxCommandEvent& event);
    void OnButtonZoomMinusClick(wxCommandEvent& event);
    void OnButtonTextZoomClick(wxCommandEvent& event);
    void OnButtonZoomPlusClick(wxCommandEvent& event);
    void OnMenuItemZoomResetClick(wxCommandEvent& event);
    void OnMenuItemFullRes(wxCommandEvent& event);
    void OnMenuItemHalfRes(wxCommandEvent& event);
    void OnBitmapButtonUndoClick(wxCommandEvent& event);
    void OnBitmapButtonRedoClick(wxCommandEvent& event);
    void OnMenuItemClearArtworkSelected(wxCommandEvent& event);

    // ---- file commands, help and closing ----
    void OnMenuItemSaveAsDefaultSettings();
    void OnMenuItemNew(wxCommandEvent& event);
    void OnMenuItemLoadSelected(wxCommandEvent& event);
    void OnMenuItemSaveSelected(wxCommandEvent& event);
    void OnMenuItemSaveAsSelected(wxCommandEvent& event);
    void OnMenuItemExportSelected(wxCommandEvent& event);
    void OnMenuItemHelpSelected(wxCommandEvent& event);
    void OnMenuItemSetupSelected(wxCommandEvent& event);
    void OnMenuItemCorvelOnline(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    bool FileExists(const char* path);

    // ---- window ids ----
    static const long ID_STATICTEXT17, ID_BITMAPBUTTON1, ID_BITMAPBUTTON2, ID_BUTTON2, ID_BUTTON6,
        ID_STATICLINE4, ID_BUTTON5, ID_BUTTON1, ID_STATICTEXT1, ID_SLIDERCOLOR, ID_STATICTEXTCOLOR,
        ID_STATICTEXT3, ID_SLIDERSATURATION, ID_STATICTEXTSATURATION, ID_STATICTEXT2, ID_SLIDERLUM,
        ID_STATICTEXTLUM, ID_STATICTEXT16, ID_SLIDEROPACITY, ID_STATICTEXTOPACITY;
    static const long ID_STATICLINE1, ID_STATICTEXT18, ID_BUTTONBRUSH, ID_BUTTONERASER, ID_BUTTONZOOMMINUS,
        ID_BUTTONTEXTZOOM, ID_BUTTONZOOMPLUS, ID_BITMAPBUTTONUNDO, ID_BITMAPBUTTONREDO, ID_BUTTONCLEAR;
    static const long ID_STATICLINE2, ID_STATICTEXT19, ID_BUTTONCORVEL, ID_BUTTONFOLLOW, ID_BUTTONRIBBON,
        ID_STATICTEXT4, ID_SLIDERSIZE, ID_STATICTEXTSIZE, ID_STATICTEXT22, ID_SLIDERWIDTH, ID_STATICTEXTWIDTH,
        ID_STATICTEXT23, ID_SLIDERSTEP, ID_STATICTEXTSTEP, ID_STATICLINE8, ID_STATICTEXT5, ID_SLIDERSOFT,
        ID_STATICTEXT14, ID_STATICTEXT21, ID_SLIDERSPEED, ID_STATICTEXTSPEED, ID_STATICTEXT6, ID_SLIDERCENTER,
        ID_STATICTEXT15, ID_STATICTEXT7, ID_SLIDERFOCUS, ID_STATICTEXTFOCUS, ID_STATICTEXT8, ID_SLIDERCHAOS,
        ID_STATICTEXTCHAOS, ID_STATICTEXT9, ID_SLIDERNOISE, ID_STATICTEXTNOISE, ID_STATICLINE6, ID_STATICTEXT11,
        ID_SLIDERDETAIL, ID_STATICTEXTDETAIL, ID_STATICTEXT10, ID_SLIDERFADE, ID_STATICTEXTFADE, ID_BUTTONFILL,
        ID_BUTTONSMOOTH;
    static const long ID_STATICLINE3, ID_STATICTEXT20, ID_STATICTEXT12, ID_SLIDERERASERSIZE,
        ID_STATICTEXTERASERSIZE, ID_STATICTEXT13, ID_SLIDERERASEROPACITY, ID_STATICTEXTERASEROPACITY;
    static const long ID_MENUBRUSH, ID_MENUERASER, ID_MENUTOOLPLUS, ID_MENUTOOLMINUS, ID_MENUUNDO,
        ID_MENUREDO, ID_MENUZOOMIN, ID_MENUZOOMOUT, ID_MENURESETZOOM, ID_MENUFULLRES, ID_MENURES,
        ID_MENUITEMRESETBRUSH, ID_MENUITEMCLEARARTWORK, ID_MENUITEMSETUP, ID_MENUONLINE;
    static const long idFileLoad, idFileSave, idFileSaveAs, idFileExport, idFileQuit, idHelpAbout;

    // ---- controls, in layout order ----
    wxStaticText* StaticText17;
    wxBitmapButton* BitmapButton1;      // colour swatch
    wxBitmapButton* BitmapButton2;      // background swatch
    wxButton* Button2;                  // "Color"
    wxButton* Button6;                  // "Gradient"
    wxStaticLine* StaticLine4;
    wxButton* Button5;                  // "Lighten"
    wxButton* Button1;                  // "Darken"
    wxStaticText* StaticText1;
    wxSlider* SliderColor;
    wxStaticText* StaticTextColor;
    wxStaticText* StaticText3;
    wxSlider* SliderSaturation;
    wxStaticText* StaticTextSaturation;
    wxStaticText* StaticText2;
    wxSlider* SliderLum;
    wxStaticText* StaticTextLum;
    wxStaticText* StaticText16;
    wxSlider* SliderOpacity;
    wxStaticText* StaticTextOpacity;

    wxStaticLine* StaticLine1;
    wxStaticText* StaticText18;
    wxButton* ButtonBrush;
    wxButton* ButtonEraser;
    wxButton* ButtonZoomMinus;
    wxButton* ButtonTextZoom;
    wxButton* ButtonZoomPlus;
    wxBitmapButton* BitmapButtonUndo;
    wxBitmapButton* BitmapButtonRedo;
    wxButton* ButtonClear;

    wxStaticLine* StaticLine2;
    wxStaticText* StaticText19;
    wxButton* ButtonCorvel;
    wxButton* ButtonFollow;
    wxButton* ButtonRibbon;
    wxStaticText* StaticText4;
    wxSlider* SliderSizeCtrl;
    wxStaticText* StaticTextSize;
    wxStaticText* StaticText22;
    wxSlider* SliderWidth;
    wxStaticText* StaticTextWidth;
    wxStaticText* StaticText23;
    wxSlider* SliderStep;
    wxStaticText* StaticTextStep;
    wxStaticLine* StaticLine8;
    wxStaticText* StaticText5;
    wxSlider* SliderSoft;
    wxStaticText* StaticText14;
    wxStaticText* StaticText21;
    wxSlider* SliderSpeed;
    wxStaticText* StaticTextSpeed;
    wxStaticText* StaticText6;
    wxSlider* SliderCenter;
    wxStaticText* StaticText15;
    wxStaticText* StaticText7;
    wxSlider* SliderFocus;
    wxStaticText* StaticTextFocus;
    wxStaticText* StaticText8;
    wxSlider* SliderChaos;
    wxStaticText* StaticTextChaos;
    wxStaticText* StaticText9;
    wxSlider* SliderNoise;
    wxStaticText* StaticTextNoise;
    wxStaticLine* StaticLine6;
    wxStaticText* StaticText11;
    wxSlider* SliderDetail;
    wxStaticText* StaticTextDetail;
    wxStaticText* StaticText10;
    wxSlider* SliderFade;
    wxStaticText* StaticTextFade;
    wxButton* ButtonFill;
    wxButton* ButtonSmooth;

    wxStaticLine* StaticLine3;
    wxStaticText* StaticText20;
    wxStaticText* StaticText12;
    wxSlider* SliderEraserSizeCtrl;
    wxStaticText* StaticTextEraserSize;
    wxStaticText* StaticText13;
    wxSlider* SliderEraserOpacity;
    wxStaticText* StaticTextEraserOpacity;

    // ---- dialogs ----
    NewDial* newDial;
    LoadDial* loadDial;
    ExportDialog* exportDialog;
    SettingsDialog* settingsDialog;
    GradientDialog* gradientDialog;
    AboutDialog* aboutDialog;

    // ---- state ----
    wxColour basicColour;
    wxColour activeColour;
    wxColour inactiveColour;
    bool colourMode;
    bool fillState;
    bool smoothState;
    Log* mainLog;
    wxWindow* focusWindow;
    BaseApp* baseApp;
    bool closeEvent;
    bool busyCursor = false;  // the busy cursor shows while the engine works on an artwork
    // The window manager has placed the panel since it was last shown. Until
    // it has, what it reports are steps of its placing, not moves, and a
    // pending docking move waits: a window manager places a window that is
    // shown again where it stood before, whatever it was asked meanwhile.
    bool placed = false;
    // The first placement sends the panel home; later ones (the panel hidden
    // and shown again) carry out the move that waits, if any.
    bool homeWhenPlaced = true;
    // Hidden by the engine: nobody moves a hidden panel, and what the window
    // manager reports of it then is no place on the screen.
    bool withdrawn = false;
    wxTimer placeTimer;
    bool placeTimerBound = false;
    // How long the shown panel waits for the window manager to place it.
    // Past that (no window manager, or one that never marks its windows as
    // placed) it goes home and docks from the positions the toolkit reports.
    std::chrono::milliseconds placementWait{5000};
    std::chrono::steady_clock::time_point placementDeadline{};
    // How long a show beside the canvas waits for the window manager to
    // place the panel before the canvas takes the focus back.
    std::chrono::milliseconds quietShowWait{1000};
    bool placementWaitStarted = false;
    // Whether the window manager has put the shown panel on the screen; empty
    // asks the display server (tests put their own answer here).
    std::function<bool()> placedOnScreen;
    bool onScreen();
    void placedNow();
    void carryOutMove();  // a pending docking move, if any, now
    // The last docking move carried out, until the window manager has
    // answered it (it reports another place, or the panel is seen where it
    // was asked to go).
    bool answerDue = false;
    wxPoint askedFor;
    bool ownMove = false;  // inside the panel's own docking move
    // The panel dragged by the person: the last place reported while a mouse
    // button was held, and the timer that looks for the drop.
    wxPoint draggedTo;
    wxTimer dropTimer;
    void OnDropLook(wxTimerEvent& event);
    // Whether a mouse button is held down; empty asks the toolkit (tests put
    // their own answer here).
    std::function<bool()> buttonHeld;
    bool mouseButtonHeld();
    // A report of the window manager's, taken as where the panel stands.
    void windowManagerReport(wxPoint at);

    // ---- the room the texts need ----
    // A row of a slider: its label, the slider and its value text, the line
    // of the panel it stands on (two short rows share one), the slider's own
    // width, which it keeps where the client area has room, and the width of
    // the value text at the slider's widest value.
    struct SliderRow {
        wxStaticText* label;
        wxSlider* slider;
        wxStaticText* value;
        int line;
        int sliderWidth = 0;
        int widestValue = 0;
    };
    std::vector<SliderRow> sliderRows;
    // Gives every row label at least the width of its text, and notes the
    // room each value text needs at its widest.
    void reserveTextRoom();
    // Lays the panel out with the sliders at their own widths, then narrows
    // the sliders of the lines that do not fit the client area, and no
    // others.
    bool Layout() override;

private:
    void buildControls();
    void buildMenus();
    // The menus' keys act on the panel whatever control has the focus: a
    // focused slider would otherwise take "-", "+" and the like first.
    void OnCharHook(wxKeyEvent& event);
    std::vector<std::pair<wxAcceleratorEntry, int>> menuKeys;
    void bindHandlers();
    void fitWithinMaximum();

    wxDECLARE_EVENT_TABLE();
};

// Shows a modeless dialog and brings it to the front; a dialog shown already
// is only brought to the front (showing it again would refresh it and lose
// what the user has entered in it).
void showModeless(wxWindow* dialog);

// A copy of the text with every character lower-cased.
std::string StringToLower(std::string text);
