// Tab and Shift+Tab, pressed for real (the display's test extension), so
// that they take the whole way a person's keys take, the program's own
// handling of the keys no window took included: in each dialog they move the
// focus to the next control and back, before the program's handler sees
// them; on the panel, which has no such navigation, the handler swallows Tab
// and the focus stays.
#include "PanelTestSupport.h"

#include <chrono>
#include <functional>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "core/Corvel1_0App.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/GradientDialog.h"
#include "dialogs/LoadDial.h"
#include "dialogs/NewDial.h"
#include "dialogs/SettingsDialog.h"

namespace {

class DialogTab : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        tabsSeen = 0;
        wxTheApp->Bind(wxEVT_KEY_DOWN, &DialogTab::programKeyDown);
        wxTheApp->Bind(wxEVT_KEY_UP, &DialogTab::programKeyUp);
    }
    void TearDown() override {
        wxTheApp->Unbind(wxEVT_KEY_DOWN, &DialogTab::programKeyDown);
        wxTheApp->Unbind(wxEVT_KEY_UP, &DialogTab::programKeyUp);
        PanelTest::TearDown();
    }
    // The keys no window took, handled as the program's application object
    // handles them; the Tabs that reach it are counted, pressed and released.
    static void programKeyDown(wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_TAB) ++tabsSeen;
        if (appKeyDown(e.GetKeyCode())) e.Skip();
    }
    static void programKeyUp(wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_TAB) ++tabsReleased;
        if (appKeyUp(e.GetKeyCode())) e.Skip();
    }

    static bool yieldUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        return done();
    }
    // Brings a window up with the focus on one of its controls, as a click
    // on the control leaves it.
    static void focusIn(wxTopLevelWindow* window, wxWindow* control) {
        window->Show(true);
        window->Raise();
        ASSERT_TRUE(yieldUntil([&] { return window->IsActive(); })) << "the window never took the focus";
        control->SetFocus();
        ASSERT_TRUE(yieldUntil([&] { return wxWindow::FindFocus() == control; }));
    }
    static void pressTab(int modifiers) {
        tabsReleased = 0;
        wxUIActionSimulator().Char(WXK_TAB, modifiers);
    }

    static int tabsSeen, tabsReleased;
};
int DialogTab::tabsSeen = 0;
int DialogTab::tabsReleased = 0;

TEST_F(DialogTab, TabAndShiftTabMoveBetweenTheControlsOfEveryDialog) {
    struct Case {
        const char* what;
        wxDialog* dialog;
        wxWindow* from;
        wxWindow* next;  // the control after it
    } cases[] = {
        {"New: Width, then Height", panel->newDial, panel->newDial->TextCtrl1, panel->newDial->TextCtrl2},
        {"Open: the path, then Browse", panel->loadDial, panel->loadDial->TextCtrl1, panel->loadDial->ButtonBrowse1},
        {"Export: OK, then Cancel", panel->exportDialog, panel->exportDialog->ButtonOk,
         panel->exportDialog->ButtonCancle},
        {"Settings: the slider, then OK", panel->settingsDialog, panel->settingsDialog->SliderUndo,
         panel->settingsDialog->ButtonOk},
        {"Gradient: OK, then Cancel", panel->gradientDialog, panel->gradientDialog->ButtonOk,
         panel->gradientDialog->ButtonCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        focusIn(c.dialog, c.from);
        tabsSeen = 0;
        pressTab(wxMOD_NONE);
        EXPECT_TRUE(yieldUntil([&] { return wxWindow::FindFocus() == c.next; })) << "Tab did not move on";
        pressTab(wxMOD_SHIFT);
        EXPECT_TRUE(yieldUntil([&] { return wxWindow::FindFocus() == c.from; })) << "Shift+Tab did not move back";
        EXPECT_EQ(tabsSeen, 0) << "the dialog left its Tab to the program's handler";
        c.dialog->Show(false);
    }
}

// In the New dialog's fields the numbers typed before and after Tab land in
// Width and Height, and Return in a field does nothing.
TEST_F(DialogTab, NumbersTypedAroundTabGoIntoWidthAndHeight) {
    NewDial* d = panel->newDial;
    d->TextCtrl1->SetValue("");
    focusIn(d, d->TextCtrl1);
    wxUIActionSimulator keys;
    keys.Text("123");
    pressTab(wxMOD_NONE);
    ASSERT_TRUE(yieldUntil([&] { return wxWindow::FindFocus() == d->TextCtrl2; }));
    keys.Text("456");
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(yieldUntil([&] { return d->TextCtrl2->GetValue() == "456"; })) << d->TextCtrl2->GetValue();
    EXPECT_EQ(d->TextCtrl1->GetValue(), "123");
    EXPECT_TRUE(d->IsShown()) << "Return closed the dialog";
    EXPECT_EQ(f_workState.load(), WORK_IDLE);
    d->Show(false);
}

// On the panel Tab reaches the program's handler, which swallows it: the
// focus stays where it was.
TEST_F(DialogTab, TabOnThePanelIsSwallowed) {
    wxWindow* from = panel->FindWindowByName("ID_BUTTONCORVEL", panel);
    ASSERT_NE(from, nullptr);
    focusIn(panel, from);
    tabsSeen = 0;
    pressTab(wxMOD_NONE);
    ASSERT_TRUE(yieldUntil([] { return tabsReleased > 0; })) << "the key never reached the program's handler";
    wxTheApp->Yield(true);
    EXPECT_EQ(tabsSeen, 1);
    EXPECT_EQ(wxWindow::FindFocus(), from);
}

}  // namespace
