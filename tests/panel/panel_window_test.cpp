// The tool panel as it is built, its docking rules and its idle refresh.
#include "PanelTestSupport.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <functional>
#include <memory>

#include <wx/menu.h>

#include "dialogs/AboutDialog.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/GradientDialog.h"
#include "dialogs/LoadDial.h"
#include "dialogs/NewDial.h"
#include "dialogs/SettingsDialog.h"

namespace {

using Panel = PanelTest;

TEST_F(Panel, StartsWithTheTitleSizeStyleAndChoicesOfANewSession) {
    EXPECT_EQ(panel->GetTitle(), "Corvel Painter");
    EXPECT_EQ(panel->GetMinSize(), wxSize(194, 720));
    EXPECT_EQ(panel->GetMaxSize(), wxSize(194, 720));
    long style = panel->GetWindowStyleFlag();
    EXPECT_TRUE(style & wxCAPTION);
    EXPECT_TRUE(style & wxFRAME_NO_TASKBAR);
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxCLOSE_BOX);
    EXPECT_FALSE(style & wxSYSTEM_MENU);

    const std::vector<int> chosen{245, 180, 110}, notChosen{240, 240, 240};
    EXPECT_EQ(rgbOf(panel->Button2->GetBackgroundColour()), chosen);         // Color
    EXPECT_EQ(rgbOf(panel->Button6->GetBackgroundColour()), notChosen);      // Gradient
    EXPECT_EQ(rgbOf(panel->Button5->GetBackgroundColour()), chosen);         // Lighten
    EXPECT_EQ(rgbOf(panel->Button1->GetBackgroundColour()), notChosen);      // Darken
    EXPECT_EQ(rgbOf(panel->ButtonBrush->GetBackgroundColour()), chosen);
    EXPECT_EQ(rgbOf(panel->ButtonEraser->GetBackgroundColour()), notChosen);
    EXPECT_EQ(rgbOf(panel->ButtonCorvel->GetBackgroundColour()), chosen);
    EXPECT_EQ(rgbOf(panel->ButtonFill->GetBackgroundColour()), chosen);
    EXPECT_EQ(rgbOf(panel->ButtonSmooth->GetBackgroundColour()), chosen);
    EXPECT_EQ(panel->ButtonTextZoom->GetLabel(), "100%");

    EXPECT_FALSE(panel->SliderStep->IsEnabled());
    EXPECT_FALSE(panel->SliderEraserSizeCtrl->IsEnabled());
    EXPECT_FALSE(panel->SliderEraserOpacity->IsEnabled());
    EXPECT_TRUE(panel->SliderSizeCtrl->IsEnabled());

    EXPECT_FALSE(panel->colourMode);
    EXPECT_TRUE(panel->fillState);
    EXPECT_TRUE(panel->smoothState);
    EXPECT_EQ(rgbOf(panel->basicColour), (std::vector<int>{244, 78, 21}));
    EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton1)), (std::vector<int>{244, 78, 21}));
    EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton2)), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(bMove.load());
    EXPECT_EQ(moveTo[0].load(), 0);
    EXPECT_EQ(moveTo[1].load(), -2);
}

// Every slider: its start value, range and value text, as a table.
TEST_F(Panel, SlidersStartAtTheirValuesWithTheirTexts) {
    struct Row {
        wxSlider* slider;
        wxStaticText* text;
        int value, min, max;
        const char* name;
    } rows[] = {
        {panel->SliderColor, panel->StaticTextColor, 10, 0, 239, "ID_SLIDERCOLOR"},
        {panel->SliderSaturation, panel->StaticTextSaturation, 218, 0, 240, "ID_SLIDERSATURATION"},
        {panel->SliderLum, panel->StaticTextLum, 125, 0, 240, "ID_SLIDERLUM"},
        {panel->SliderOpacity, panel->StaticTextOpacity, 30, 1, 100, "ID_SLIDEROPACITY"},
        {panel->SliderSizeCtrl, panel->StaticTextSize, 100, 1, 300, "ID_SLIDERSIZE"},
        {panel->SliderWidth, panel->StaticTextWidth, 4, 0, 10, "ID_SLIDERWIDTH"},
        {panel->SliderStep, panel->StaticTextStep, 1, 1, 20, "ID_SLIDERSTEP"},
        {panel->SliderSoft, panel->StaticText14, 85, 1, 100, "ID_SLIDERSOFT"},
        {panel->SliderSpeed, panel->StaticTextSpeed, 90, 1, 100, "ID_SLIDERSPEED"},
        {panel->SliderCenter, panel->StaticText15, 20, 0, 100, "ID_SLIDERCENTER"},
        {panel->SliderFocus, panel->StaticTextFocus, 25, 0, 100, "ID_SLIDERFOCUS"},
        {panel->SliderChaos, panel->StaticTextChaos, 70, 0, 100, "ID_SLIDERCHAOS"},
        {panel->SliderNoise, panel->StaticTextNoise, 0, 0, 100, "ID_SLIDERNOISE"},
        {panel->SliderDetail, panel->StaticTextDetail, 1, 1, 4, "ID_SLIDERDETAIL"},
        {panel->SliderFade, panel->StaticTextFade, 1, 0, 10, "ID_SLIDERFADE"},
        {panel->SliderEraserSizeCtrl, panel->StaticTextEraserSize, 35, 1, 200, "ID_SLIDERERASERSIZE"},
        {panel->SliderEraserOpacity, panel->StaticTextEraserOpacity, 100, 1, 100, "ID_SLIDERERASEROPACITY"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.slider->GetValue(), r.value);
        EXPECT_EQ(r.slider->GetMin(), r.min);
        EXPECT_EQ(r.slider->GetMax(), r.max);
        EXPECT_EQ(r.text->GetLabel(), wxString::Format("%i", r.value));
        EXPECT_EQ(r.slider->GetName(), r.name);
    }
}

TEST_F(Panel, MenusCarryTheirCommandsAndAccelerators) {
    wxMenuBar* bar = panel->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "Tools");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    // Each menu's items in order, separators as empty rows.
    struct Item {
        long id;
        const char* label;
        const char* help;
    };
    const std::vector<std::vector<Item>> menus = {
        {{wxID_NEW, "&New...\tCtrl-N", "New artwork"},
         {CorvelFrame::idFileLoad, "&Open...\tCtrl-O", "Open artwork"},
         {CorvelFrame::idFileSave, "&Save\tCtrl-S", "Save artwork"},
         {CorvelFrame::idFileSaveAs, "&Save as...\tCtrl-Shift-S", "Save artwork as"},
         {wxID_SEPARATOR, "", ""},
         {CorvelFrame::idFileExport, "Export...", "Export..."},
         {wxID_SEPARATOR, "", ""},
         {CorvelFrame::idFileQuit, "Quit", "Quit the application"}},
        {{CorvelFrame::ID_MENUBRUSH, "Brush\tQ", "Brush Tool"},
         {CorvelFrame::ID_MENUERASER, "Eraser\tE", "Eraser Tool"},
         {CorvelFrame::ID_MENUTOOLPLUS, "Tool Size +\t]", "Tool Size +"},
         {CorvelFrame::ID_MENUTOOLMINUS, "Tool Size -\t[", "Tool Size -"},
         {wxID_SEPARATOR, "", ""},
         {CorvelFrame::ID_MENUUNDO, "Undo\tCtrl-Z", "Undo"},
         {CorvelFrame::ID_MENUREDO, "Redo\tCtrl-Shift-Z", "Redo"},
         {wxID_SEPARATOR, "", ""},
         {CorvelFrame::ID_MENUZOOMIN, "Zoom In\t+", "Zoom In"},
         {CorvelFrame::ID_MENUZOOMOUT, "Zoom Out\t-", "Zoom Out"},
         {CorvelFrame::ID_MENURESETZOOM, "Reset Zoom\t0", "Reset Zoom"},
         {wxID_SEPARATOR, "", ""},
         {CorvelFrame::ID_MENUFULLRES, "Full Res. Preview\t1", "Full Resolution"},
         {CorvelFrame::ID_MENURES, "Half Res. Preview\t2", "Half Resolution"},
         {wxID_SEPARATOR, "", ""},
         {CorvelFrame::ID_MENUITEMRESETBRUSH, "Reset Brush\tCtrl-R", "Reset Brush"},
         {CorvelFrame::ID_MENUITEMCLEARARTWORK, "Clear Artwork\tDelete", "Clear Artwork"}},
        {{wxID_HELP, "&Help\tF1", "Help"},
         {CorvelFrame::ID_MENUITEMSETUP, "Settings...", "Settings..."},
         {CorvelFrame::ID_MENUONLINE, "Corvel Online...", "Corvel Online..."},
         {CorvelFrame::idHelpAbout, "About Corvel", "Show info about Corvel"}},
    };
    for (size_t m = 0; m < menus.size(); ++m) {
        wxMenu* menu = bar->GetMenu(m);
        ASSERT_EQ(menu->GetMenuItemCount(), menus[m].size()) << "menu " << m;
        for (size_t i = 0; i < menus[m].size(); ++i) {
            const Item& want = menus[m][i];
            SCOPED_TRACE(::testing::Message() << "menu " << m << " item " << i << " " << want.label);
            wxMenuItem* item = menu->FindItemByPosition(i);
            if (want.id == wxID_SEPARATOR) {
                EXPECT_TRUE(item->IsSeparator());
                continue;
            }
            EXPECT_EQ(item->GetId(), want.id);
            EXPECT_EQ(item->GetItemLabel(), want.label);
            EXPECT_EQ(item->GetHelp(), want.help);
            EXPECT_FALSE(item->IsCheckable());
        }
    }
    // Two commands reach their handlers: Reset Zoom and Clear Artwork.
    f_scalezRangePos = 5;
    selectMenu(panel, CorvelFrame::ID_MENURESETZOOM);
    EXPECT_EQ(f_scalezRangePos.load(), 2);
    selectMenu(panel, CorvelFrame::ID_MENUITEMCLEARARTWORK);
    EXPECT_EQ(f_workState.load(), WORK_CLEAR);
}

TEST_F(Panel, TheSixDialogsExistHiddenAsChildrenOfThePanel) {
    wxWindow* dialogs[] = {panel->gradientDialog, panel->newDial,        panel->loadDial,
                           panel->exportDialog,   panel->settingsDialog, panel->aboutDialog};
    for (wxWindow* d : dialogs) {
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->IsShown());
        EXPECT_EQ(d->GetParent(), panel);
    }
}

TEST_F(Panel, EngineRequestsSetTheSizeSlidersWithoutRunningTheirHandlers) {
    int before = f_PartNum;
    panel->SliderSize(250);
    EXPECT_EQ(panel->SliderSizeCtrl->GetValue(), 250);
    EXPECT_EQ(panel->StaticTextSize->GetLabel(), "250");
    EXPECT_EQ(f_PartNum.load(), before);
    panel->SliderEraserSize(7);
    EXPECT_EQ(panel->SliderEraserSizeCtrl->GetValue(), 7);
    EXPECT_EQ(panel->StaticTextEraserSize->GetLabel(), "7");
}

// ---- docking ----------------------------------------------------------------

// Positions in the docking coordinates, no frame borders. Each case gives
// the canvas position it is tested against.
TEST_F(Panel, MoveZonesSnapHomeOrBesideTheCanvas) {
    struct Case {
        int baseX, baseY, x, y;
        bool snaps;
        int toX, toY;
    } cases[] = {
        {900, 600, 19, 69, true, 0, -2},    // home zone corners
        {900, 600, -19, 31, true, 0, -2},
        {201, 28, 0, 40, true, 0, -2},
        {201, 28, 10, 60, true, 0, -2},
        {900, 600, 20, 69, false, 0, 0},    // one right of the home zone
        {900, 600, 19, 70, false, 0, 0},    // one below
        {201, 28, -10, 30, true, 0, -3},    // misses home (y), lies beside the canvas
        {500, 300, 500 - 181, 300 + 1, true, 299, 269},   // dx 181, dy -1
        {500, 300, 500 - 219, 300 + 39, true, 299, 269},  // dx 219, dy -39
        {500, 300, 500 - 180, 300 + 20, false, 0, 0},     // dx 180
        {500, 300, 500 - 220, 300 + 20, false, 0, 0},     // dx 220
        {500, 300, 500 - 200, 300 + 0, false, 0, 0},      // dy 0
        {500, 300, 500 - 200, 300 + 40, false, 0, 0},     // dy -40
        {201, 28, -18, 67, true, 0, -2},    // dx 219, dy -39 and home: home wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        gBasePositionX = c.baseX;
        gBasePositionY = c.baseY;
        bMove = false;
        moveTo[0] = 1234;
        moveTo[1] = 1234;
        panel->dockingMove(c.x, c.y);
        EXPECT_EQ(gGuiPositionX.load(), c.x);
        EXPECT_EQ(gGuiPositionY.load(), c.y);
        EXPECT_EQ(bMove.load(), c.snaps);
        if (c.snaps) {
            EXPECT_EQ(moveTo[0].load(), c.toX);
            EXPECT_EQ(moveTo[1].load(), c.toY);
        }
    }
}

TEST_F(Panel, MoveZonesWithFrameBorders) {
    f_borderWidth = 1;
    f_borderHeight = 1;
    gBasePositionX = 300;
    gBasePositionY = 100;
    panel->dockingMove(0, 50);
    EXPECT_EQ(moveTo[0].load(), 4);
    EXPECT_EQ(moveTo[1].load(), 4);
    panel->dockingMove(100, 110);  // dx 200, dy -10
    EXPECT_TRUE(bMove.load());
    EXPECT_EQ(moveTo[0].load(), 300 - 3 + 3 - 201);
    EXPECT_EQ(moveTo[1].load(), 100 + 6 - 31);
}

TEST_F(Panel, AMoveOutsideBothZonesCancelsAPendingRequest) {
    gBasePositionX = 201;
    gBasePositionY = 28;
    moveTo[0] = 0;
    moveTo[1] = -2;
    bMove = true;  // asked for by the engine
    panel->dockingMove(600, 500);
    EXPECT_FALSE(bMove.load());
}

// The conversions make a panel docked by the rules stand flush left of the
// canvas: its reported position then lies in the canvas zone again, so the
// canvas side does not move it either.
TEST_F(Panel, ADockedPanelStandsFlushLeftOfTheCanvas) {
    int canvasX = 400, canvasY = 300;
    int targetX = canvasX - 201, targetY = canvasY - 31;  // the rule's place beside the canvas
    panel->moveToPanelPosition(targetX, targetY);
    wxPoint outer = panel->GetPosition();
    EXPECT_EQ(outer.x + 194, canvasX);
    EXPECT_EQ(outer.y, canvasY - 1);
    int x = panel->dockingX(outer.x), y = panel->dockingY(outer.y);
    int dx = canvasX - x, dy = canvasY - y;
    EXPECT_TRUE(dx >= 181 && dx <= 219 && dy >= -39 && dy <= -1) << dx << " " << dy;
    // The canvas side's place right of the panel is (x + 198, y - 19): the
    // same column, one pixel above where the panel's rule put the canvas
    // (the two rules differ by that pixel).
    EXPECT_EQ(x + 198, canvasX);
    EXPECT_EQ(y - 19, canvasY - 1);
    // Home: flush left of the canvas's start place (201, 28).
    panel->moveToPanelPosition(0, -2);
    EXPECT_EQ(panel->GetPosition(), wxPoint(201 - 194, 28));
}

// ---- idle refresh -----------------------------------------------------------

TEST_F(Panel, IdleCarriesOutAPendingMoveOnce) {
    moveTo[0] = 0;
    moveTo[1] = -2;
    bMove = true;
    panel->idleWork();
    EXPECT_FALSE(bMove.load());
    EXPECT_EQ(panel->GetPosition(), wxPoint(7, 28));
    panel->Move(300, 300);  // moved away by other means: no second move
    panel->idleWork();
    EXPECT_EQ(panel->GetPosition(), wxPoint(300, 300));
}

// A desktop whose top bar reserves the first rows puts the panel below it
// whatever it asks for: the panel stays where it is put instead of asking for
// the same move at every idle moment; a later drop near home still snaps.
TEST_F(Panel, ThePanelStaysWhereTheWindowManagerPutsItInsteadOfAskingAgain) {
    gBasePositionX = 900;
    gBasePositionY = 600;
    auto report = [&](int x, int y) {
        wxMoveEvent event(wxPoint(x, y));
        panel->OnMove(event);
    };
    panel->Move(300, 300);
    report(300, 300);
    ASSERT_FALSE(bMove.load());

    report(15, 40);  // dropped near home
    ASSERT_TRUE(bMove.load());
    panel->idleWork();
    EXPECT_EQ(panel->GetPosition(), wxPoint(7, 28));
    report(7, 40);  // the window manager's answer: below the top bar
    EXPECT_FALSE(bMove.load());
    EXPECT_EQ(gGuiPositionX.load(), panel->dockingX(7));
    EXPECT_EQ(gGuiPositionY.load(), panel->dockingY(40));

    report(15, 45);  // dropped near home again: it asks once more
    EXPECT_TRUE(bMove.load());
}

// Lets the toolkit run (the window manager's answers come in as events)
// until a condition holds or the time is up; whether it holds.
bool yieldFor(std::chrono::milliseconds span, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (!done() && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return done();
}

// The window manager's placement can report itself more than once. The
// first report that finds the panel on the screen sends it home at once; a
// later report of that same placement, which reads as a drop away from both
// zones, does not cancel the trip.
TEST_F(Panel, ALateReportOfThePlacementDoesNotCancelTheTripHome) {
    auto yieldUntil = [](const std::function<bool()>& done) { return yieldFor(std::chrono::seconds(10), done); };
    auto standsAt = [&](wxPoint want) {
        return [this, want] {
            int x = 0, y = 0;
            return plat::FramePosition(panel->GetHandle(), x, y) && wxPoint(x, y) == want;
        };
    };
    const wxPoint home(7, 28), away(300, 300);
    panel->Show();
    ASSERT_TRUE(yieldUntil([&] { return panel->placed && standsAt(home)(); })) << "the panel never went home";
    // Placed afresh, away from both zones, and reported twice.
    panel->Move(away);
    ASSERT_TRUE(yieldUntil(standsAt(away)));
    panel->placed = false;
    panel->homeWhenPlaced = true;
    for (int i = 0; i < 2; ++i) {
        wxMoveEvent report(away);
        panel->OnMove(report);
    }
    EXPECT_EQ(panel->GetPosition(), home);
    EXPECT_TRUE(yieldUntil(standsAt(home))) << "the panel stayed away from home";
}

// Without a window manager, or with one that never marks its windows as
// placed, the panel stops waiting for its placement at the end of its wait:
// it goes home and from then on docks from the positions the toolkit
// reports, instead of looking again for as long as it runs.
TEST_F(Panel, WithoutAPlacementFromTheWindowManagerThePanelDocksAfterItsWait) {
    gBasePositionX = 900;
    gBasePositionY = 600;
    panel->placedOnScreen = [] { return false; };
    panel->placementWait = std::chrono::milliseconds(600);
    panel->Move(300, 300);
    panel->Show();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!panel->placed && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    ASSERT_TRUE(panel->placed) << "the panel is still waiting for its placement";
    EXPECT_FALSE(panel->placeTimer.IsRunning()) << "the panel looks again";
    EXPECT_EQ(panel->GetPosition(), wxPoint(7, 28)) << "the panel did not go home";

    // Moves are docked from now on: a drop near the canvas snaps beside it.
    wxMoveEvent drop(wxPoint(900 - 200 - 194 + 198, 600 - 19 + 10));
    panel->OnMove(drop);
    EXPECT_TRUE(bMove.load());
    panel->idleWork();
    EXPECT_EQ(panel->GetPosition(), wxPoint(900 - 194, 600 - 1));
}

// Under a window manager that places a new window late (a second after it
// is shown, away from both docking places; run under such a window manager
// of the tests' own), the panel waits for that placement: it goes home only
// once it is on the screen, and from where it was placed.
using LatePlacement = PanelTest;
TEST_F(LatePlacement, ThePanelWaitsForItsPlacementAndGoesHomeFromIt) {
    gBasePositionX = 900;
    gBasePositionY = 600;
    panel->Show();
    bool wentHomeUnplaced = false;
    int x = 0, y = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        const bool onScreen = plat::ShownOnScreen(panel->GetHandle());
        if (panel->placed && !onScreen) wentHomeUnplaced = true;
        if (panel->placed && onScreen && plat::FramePosition(panel->GetHandle(), x, y) && wxPoint(x, y) == wxPoint(7, 28))
            break;
        wxMilliSleep(10);
    }
    EXPECT_FALSE(wentHomeUnplaced) << "the panel went home before the window manager had placed it";
    ASSERT_TRUE(panel->placed) << "the panel is still waiting for its placement";
    EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{7, 28})) << "the panel did not go home from its placement";
}

// Hidden by the engine and shown again (the canvas maximised, restored or
// brought up from another program), the panel is placed anew by the window
// manager, whatever the panel asked for while it was hidden: where it stood
// before (openbox) or a second late at a place of the window manager's own
// (the tests' late-placing one, whose place is given). A move the engine
// asked for before it hid the panel (home, for a maximised canvas) waits for
// that placement and is then carried out, whatever the window manager
// reported meanwhile; without one the panel stays where it was placed.
void expectAMoveAskedBeforeAHideToBeCarriedOutOncePlaced(CorvelFrame* panel, const wxPoint* placedByWm) {
    // The canvas, and the panel's place beside it, all of the panel on the
    // screen: a report of the panel's place there, taken for a drop, would
    // dock it there again.
    gBasePositionX = 600;
    gBasePositionY = 200;
    const wxPoint home(7, 28), beside(600 - 194, 200 - 1);
    auto placedAt = [&](wxPoint want) {
        int x = 0, y = 0;
        return panel->placed && plat::ShownOnScreen(panel->GetHandle()) &&
               plat::FramePosition(panel->GetHandle(), x, y) && wxPoint(x, y) == want;
    };
    panel->Show();
    ASSERT_TRUE(yieldFor(std::chrono::seconds(10), [&] { return placedAt(home); })) << "the panel never went home";
    panel->Move(beside);
    ASSERT_TRUE(yieldFor(std::chrono::seconds(10), [&] { return placedAt(beside); }));

    const wxPoint stays = placedByWm ? *placedByWm : beside;
    struct Case {
        const char* what;
        bool moveAsked;
        wxPoint at;
    } cases[] = {
        {"nothing asked for", false, stays},
        {"home asked for", true, home},
        {"nothing asked for, from home", false, placedByWm ? stays : home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        moveTo[0] = 0;
        moveTo[1] = -2;
        bMove = c.moveAsked;
        panel->ShowPanel(false);
        // What the window manager reports of the hidden panel moves nothing.
        wxMoveEvent report(wxPoint(500, 500));
        panel->OnMove(report);
        panel->idleWork();
        EXPECT_EQ(bMove.load(), c.moveAsked);
        panel->ShowPanel(true);
        EXPECT_TRUE(yieldFor(std::chrono::seconds(10), [&] { return placedAt(c.at); }))
            << "the panel is not at " << c.at.x << "," << c.at.y;
        EXPECT_FALSE(yieldFor(std::chrono::milliseconds(500), [&] { return !placedAt(c.at); }))
            << "the panel moved on from " << c.at.x << "," << c.at.y;
        EXPECT_FALSE(bMove.load());
    }
    // A late report of the panel's place beside the canvas, which it has
    // left, is no drop there.
    const wxPoint at = cases[2].at;
    wxMoveEvent late(beside);
    panel->OnMove(late);
    panel->idleWork();
    EXPECT_FALSE(bMove.load());
    EXPECT_FALSE(yieldFor(std::chrono::milliseconds(500), [&] { return !placedAt(at); }))
        << "the panel moved on from " << at.x << "," << at.y << " after a late report";
}

TEST_F(Panel, AMoveAskedForBeforeThePanelIsHiddenIsCarriedOutOnceItIsPlacedAgain) {
    expectAMoveAskedBeforeAHideToBeCarriedOutOncePlaced(panel, nullptr);
}

// The window manager's state of a window, as xprop prints it.
std::string windowStateOf(wxWindow* w) {
    const std::string command =
        "xprop -id " + std::to_string(plat::ToolkitWindowHandle(w->GetHandle())) + " _NET_WM_STATE 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// A window manager that handles the panel's hide only as the panel is shown
// again drops the mark the toolkit had just set to keep it off the taskbar
// (the late-placing window manager of the tests' own does so): the panel,
// placed again, asks for the mark again, and keeps it.
TEST_F(LatePlacement, ThePanelHiddenAndShownAgainStaysOffTheTaskbar) {
    auto skipsTaskbar = [&] { return windowStateOf(panel).find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos; };
    auto placed = [&] { return panel->placed && plat::ShownOnScreen(panel->GetHandle()); };
    panel->Show();
    ASSERT_TRUE(yieldFor(std::chrono::seconds(10), placed)) << "the panel was never placed";
    EXPECT_TRUE(yieldFor(std::chrono::seconds(5), skipsTaskbar)) << "the panel started on the taskbar";
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(testing::Message() << "hidden and shown " << round << " times");
        panel->ShowPanel(false);
        panel->ShowPanel(true);
        ASSERT_TRUE(yieldFor(std::chrono::seconds(10), placed)) << "the panel was not placed again";
        EXPECT_TRUE(yieldFor(std::chrono::seconds(5), skipsTaskbar)) << "state: " << windowStateOf(panel);
        EXPECT_FALSE(yieldFor(std::chrono::milliseconds(500), [&] { return !skipsTaskbar(); }))
            << "the panel lost its mark again";
    }
}

TEST_F(LatePlacement, AMoveAskedForBeforeThePanelIsHiddenIsCarriedOutOnceItIsPlacedAgain) {
    const wxPoint placedByWm(300, 300);
    expectAMoveAskedBeforeAHideToBeCarriedOutOncePlaced(panel, &placedByWm);
}

// A docking move carried out as asked raises no report; a later drop that
// would ask for the same place is the user's and snaps.
TEST_F(Panel, ADropAfterADockingMoveCarriedOutAsAskedStillSnaps) {
    gBasePositionX = 900;
    gBasePositionY = 600;
    panel->Move(300, 300);
    moveTo[0] = 0;
    moveTo[1] = -2;
    bMove = true;
    panel->idleWork();
    ASSERT_EQ(panel->GetPosition(), wxPoint(7, 28));
    panel->idleWork();  // the panel stands where it was asked to go
    wxMoveEvent drop(wxPoint(15, 40));
    panel->OnMove(drop);
    EXPECT_TRUE(bMove.load());
}

// Some window managers move a dragged panel along with the mouse, report
// every step and hold the panel under the mouse until the button is released.
// The steps move nothing, even through a docking zone; the panel docks from
// where it is dropped, once the button is up.
TEST_F(Panel, ADraggedPanelDocksFromWhereItIsDropped) {
    struct Case {
        const char* what;
        std::vector<wxPoint> steps;  // outer positions reported while the button is held
        wxPoint at;                  // where the panel stands once dropped
    } cases[] = {
        {"dropped near home", {{200, 200}, {17, 38}}, {7, 28}},
        {"dropped near the canvas", {{17, 38}, {900 - 194 + 10, 600 + 5}}, {900 - 194, 600 - 1}},
        {"dropped away, after passing home", {{17, 38}, {57, 78}}, {300, 300}},
    };
    gBasePositionX = 900;
    gBasePositionY = 600;
    auto held = std::make_shared<bool>(true);
    panel->buttonHeld = [held] { return *held; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->Move(300, 300);
        bMove = false;
        const int guiX = gGuiPositionX, guiY = gGuiPositionY;
        *held = true;
        for (wxPoint step : c.steps) {
            wxMoveEvent report(step);
            panel->OnMove(report);
            panel->idleWork();
        }
        EXPECT_FALSE(bMove.load()) << "a step of the drag asked for a move";
        EXPECT_EQ(panel->GetPosition(), wxPoint(300, 300)) << "the panel moved during the drag";
        EXPECT_EQ((std::vector<int>{gGuiPositionX, gGuiPositionY}), (std::vector<int>{guiX, guiY}));

        *held = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (panel->dropTimer.IsRunning() && std::chrono::steady_clock::now() < end) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        ASSERT_FALSE(panel->dropTimer.IsRunning()) << "the drop was never looked at";
        EXPECT_EQ(panel->GetPosition(), c.at);
        if (c.at == wxPoint(300, 300)) {
            EXPECT_EQ((std::vector<int>{gGuiPositionX, gGuiPositionY}),
                      (std::vector<int>{panel->dockingX(c.steps.back().x), panel->dockingY(c.steps.back().y)}))
                << "the rules did not see where the panel was dropped";
        }
    }
}

TEST_F(Panel, IdleRefreshAfterANewArtwork) {
    struct Case {
        int preset;
        int r, g, b;
        const char* zoom;
        bool lighten;
    } cases[] = {
        {0, 0, 0, 0, "100%", true},
        {1, 255, 255, 255, "50%", false},
        {0, 200, 100, 79, "100%", true},  // the engine's choice is shown as it is
        {0, 200, 100, 80, "100%", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        f_presetPreview = c.preset;
        f_bcgR = c.r;
        f_bcgG = c.g;
        f_bcgB = c.b;
        f_additive = c.lighten;
        f_setPalette = false;
        f_newArtwork = true;
        panel->idleWork();
        EXPECT_FALSE(f_newArtwork.load());
        EXPECT_TRUE(f_setPalette.load());
        EXPECT_EQ(panel->ButtonTextZoom->GetLabel(), c.zoom);
        EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton2)), (std::vector<int>{c.r, c.g, c.b}));
        const std::vector<int> chosen{245, 180, 110}, notChosen{240, 240, 240};
        EXPECT_EQ(rgbOf(panel->Button5->GetBackgroundColour()), c.lighten ? chosen : notChosen);
        EXPECT_EQ(rgbOf(panel->Button1->GetBackgroundColour()), c.lighten ? notChosen : chosen);
    }
}

TEST_F(Panel, IdleWithNothingPendingChangesNothing) {
    f_setPalette = false;
    wxPoint before = panel->GetPosition();
    panel->idleWork();
    EXPECT_FALSE(f_setPalette.load());
    EXPECT_EQ(panel->GetPosition(), before);
    EXPECT_EQ(panel->ButtonTextZoom->GetLabel(), "100%");
}

// ---- requests ---------------------------------------------------------------

TEST_F(Panel, ARequestMadeWhileAnotherIsPendingWaitsForIt) {
    f_workState = WORK_SAVE;  // a save not yet served
    int stored = 0;
    postRequest(WORK_UNDO, [&] { stored = 1; });
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
    EXPECT_EQ(stored, 0);
    EXPECT_TRUE(requestsWaiting());
    panel->idleWork();
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
    f_workState = WORK_IDLE;  // the engine served the save
    panel->idleWork();
    EXPECT_EQ(f_workState.load(), WORK_UNDO);
    EXPECT_EQ(stored, 1);
    EXPECT_FALSE(requestsWaiting());
}

TEST_F(Panel, QuitAsksThePanelToClose) {
    f_changedPicture = false;
    selectMenu(panel, CorvelFrame::idFileQuit);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0], 0);
}

// Without the undo picture the panel still opens, with an empty button.
class PanelWithoutIcons : public PanelTest {
protected:
    void SetUp() override {
        buildPanel = false;
        PanelTest::SetUp();
        std::filesystem::remove(dir / "data" / "undo.ico");
        panel = new CorvelFrame(nullptr, -1);
    }
};

TEST_F(PanelWithoutIcons, TheUndoButtonIsEmptyAndTheRedoButtonHasItsPicture) {
    EXPECT_FALSE(panel->BitmapButtonUndo->GetBitmapLabel().IsOk());
    EXPECT_TRUE(panel->BitmapButtonRedo->GetBitmapLabel().IsOk());
}

}  // namespace

namespace {
// The assertion sink of the test runner: restored after each use here.
struct AssertLogScope {
    explicit AssertLogScope(std::function<void(const std::string&)> sink) { plat::logToolkitAssertions(std::move(sink)); }
    ~AssertLogScope() { plat::logToolkitAssertions(); }
};
}  // namespace

TEST(ToolkitAssertions, AreWrittenDownInsteadOfShown) {
    std::vector<std::string> logged;
    std::string err;
    {
        AssertLogScope scope([&](const std::string& line) { logged.push_back(line); });
        testing::internal::CaptureStderr();
        wxFAIL_MSG("a test of the assertion log");
        err = testing::internal::GetCapturedStderr();
    }
    // Nothing was shown (a box would stop this test until someone answered
    // it); the line names the place and the message, in the form the test
    // runners look for.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(err.find(logged[0]), std::string::npos);
    EXPECT_NE(logged[0].find("panel_window_test.cpp("), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("): assert \""), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("\" failed in TestBody(): "), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("a test of the assertion log"), std::string::npos) << logged[0];
}
