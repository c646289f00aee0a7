// The message box itself, shown for real and answered as a person answers it:
// Escape, the close box, Tab and Return. The keys are real key presses (the
// display's test extension), sent once the box has come up with the focus, so
// they take the whole way a person's keys take, the program's own handling of
// the keys no window took included.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "core/Corvel1_0App.h"
#include "platform/Platform.h"

namespace {

// The program's boxes of each kind.
struct Question {
    const char* text;
    int style;
};
const Question kSaveChanges{"Do you want to save changes before closing?", plat::MB_YESNOCANCEL};
const Question kOverwrite{"File already exists. Do you want to overwrite it?",
                          plat::MB_YESNO | plat::MB_NO_DEFAULT | plat::MB_ICONINFORMATION};
const Question kYesNo{"Do you want to go on?", plat::MB_YESNO};  // Yes the default
const Question kCouldNotSave{"Could not save the picture to /tmp/x.png", plat::MB_OK | plat::MB_CENTRE};

// The message box on the screen now: the modal dialog that is shown.
wxDialog* openBox() {
    for (wxWindow* w : wxTopLevelWindows) {
        auto* d = dynamic_cast<wxDialog*>(w);
        if (d && d->IsShown() && d->IsModal()) return d;
    }
    return nullptr;
}

// The id of the box's button that has the keyboard focus, wxID_NONE when no
// button of the box has it.
int focusedButton(wxDialog& box) {
    auto* b = dynamic_cast<wxButton*>(wxWindow::FindFocus());
    return b && wxGetTopLevelParent(b) == &box ? b->GetId() : wxID_NONE;
}

// A step of a script played against the open box. It is run on the main
// thread, while the box is up, again and again until it says it is done.
using Step = std::function<bool(wxDialog& box)>;

struct Outcome {
    int answer = 0;
    size_t stepsDone = 0;  // steps finished while the box was up
    bool timedOut = false;
};

// Asks the question through the program's message box: on the main thread,
// or as the engine asks, from another thread while the main thread runs its
// loop.
int show(const Question& q, bool fromEngine) {
    if (!fromEngine) return plat::MessageBox(q.text, "Info", q.style);
    int answer = 0;
    wxGUIEventLoop loop;
    std::thread engine([&] {
        answer = plat::MessageBox(q.text, "Info", q.style);
        wxTheApp->CallAfter([&loop] { loop.Exit(); });
    });
    loop.Run();
    engine.join();
    return answer;
}

// Asks, and plays the script once the box has come up with the focus on one
// of its buttons.
Outcome ask(const Question& q, const std::vector<Step>& steps, bool fromEngine = false) {
    Outcome out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool ready = false;
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* box = openBox();
        if (!box) return;
        if (std::chrono::steady_clock::now() > deadline) {
            // Ends a box the script could not answer, so that the test goes on.
            out.timedOut = true;
            driver.Stop();
            box->EndModal(wxID_ABORT);
            return;
        }
        if (!ready) ready = box->IsActive() && focusedButton(*box) != wxID_NONE;
        if (ready && out.stepsDone < steps.size() && steps[out.stepsDone](*box)) ++out.stepsDone;
    });
    driver.Start(20);
    out.answer = show(q, fromEngine);
    driver.Stop();
    return out;
}

// A key pressed and released.
Step press(int key, int modifiers = wxMOD_NONE) {
    return [key, modifiers](wxDialog&) {
        wxUIActionSimulator().Char(key, modifiers);
        return true;
    };
}
// Tab (or Shift+Tab) until the button with the id has the focus; each press
// waits until the focus has left the button it was on.
Step tabTo(int id, int modifiers = wxMOD_NONE) {
    auto left = std::make_shared<int>(wxID_NONE);  // the button the last press is to leave
    return [id, modifiers, left](wxDialog& box) {
        const int now = focusedButton(box);
        if (*left != wxID_NONE && now == *left) return false;  // still on its way
        if (now == id) return true;
        *left = now;
        wxUIActionSimulator().Char(WXK_TAB, modifiers);
        return false;
    };
}
// One Tab (or Shift+Tab): waits until the focus has left the button it was
// on, and records the button it went to.
Step tabOnce(std::vector<int>& reached, int modifiers = wxMOD_NONE) {
    auto from = std::make_shared<int>(wxID_NONE);  // the button the press is to leave, once pressed
    return [&reached, modifiers, from](wxDialog& box) {
        const int now = focusedButton(box);
        if (*from == wxID_NONE) {
            *from = now;
            wxUIActionSimulator().Char(WXK_TAB, modifiers);
            return false;
        }
        if (now == *from || now == wxID_NONE) return false;  // still on its way
        reached.push_back(now);
        return true;
    };
}
// The close box, as the window manager's close button asks: a close that
// may be refused. Records whether it was.
Step closeBox(bool& refused) {
    return [&refused](wxDialog& box) {
        refused = !box.Close(false);
        return true;
    };
}
// A click on one of the box's buttons.
Step click(int id) {
    return [id](wxDialog& box) {
        wxWindow* button = box.FindWindow(id);
        if (!button) return false;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        return true;
    };
}

const char* answerName(int a) {
    switch (a) {
        case plat::ID_OK: return "OK";
        case plat::ID_CANCEL: return "Cancel";
        case plat::ID_YES: return "Yes";
        case plat::ID_NO: return "No";
        default: return "none (the box was not answered)";
    }
}

// A question and what is done to its box, with the answer it must give.
struct Script {
    const char* what;
    Question q;
    std::vector<Step> steps;
    int answer;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldHook = plat::setMessageBoxHook({});  // the real box
        plat::setToolkitRunning(true);
        wxTheApp->Bind(wxEVT_KEY_DOWN, &MessageBoxTest::programKeys);
    }
    void TearDown() override {
        wxTheApp->Unbind(wxEVT_KEY_DOWN, &MessageBoxTest::programKeys);
        plat::setToolkitRunning(false);
        plat::setMessageBoxHook(oldHook);
    }
    // The keys no window took, handled as the program's application object
    // handles them (it swallows Tab and Return).
    static void programKeys(wxKeyEvent& e) {
        if (appKeyDown(e.GetKeyCode())) e.Skip();
    }

    // Plays the script and checks that every step ran while the box was up
    // and that the box gave the answer.
    void expectAnswer(const Question& q, const std::vector<Step>& steps, int answer, bool fromEngine = false) {
        const Outcome o = ask(q, steps, fromEngine);
        EXPECT_FALSE(o.timedOut) << "the box was still open after 10 s";
        EXPECT_EQ(o.stepsDone, steps.size()) << "the box closed after step " << o.stepsDone;
        EXPECT_STREQ(answerName(o.answer), answerName(answer));
    }

    void expectAnswers(const std::vector<Script>& scripts, bool fromEngine = false) {
        for (const Script& s : scripts) {
            SCOPED_TRACE(s.what);
            expectAnswer(s.q, s.steps, s.answer, fromEngine);
        }
    }

    plat::MessageBoxFn oldHook;
};

// Escape answers Cancel where there is a Cancel button and OK on a box with
// only OK. A Yes/No question is left open by it: the keys that follow still
// reach it (Tab moves on), and it waits for Yes or No, whichever its default.
TEST_F(MessageBoxTest, EscapeCancelsOrLeavesAYesNoQuestionOpen) {
    const std::vector<Script> cases = {
        {"save changes", kSaveChanges, {press(WXK_ESCAPE)}, plat::ID_CANCEL},
        {"an OK box", kCouldNotSave, {press(WXK_ESCAPE)}, plat::ID_OK},
        {"overwrite, No the default", kOverwrite, {press(WXK_ESCAPE), tabTo(wxID_YES), click(wxID_NO)}, plat::ID_NO},
        {"Yes/No, Yes the default", kYesNo, {press(WXK_ESCAPE), tabTo(wxID_NO), click(wxID_YES)}, plat::ID_YES},
        {"overwrite, twice", kOverwrite, {press(WXK_ESCAPE), press(WXK_ESCAPE), tabTo(wxID_YES), click(wxID_NO)},
         plat::ID_NO},
    };
    expectAnswers(cases);
}

// The close box answers Cancel where there is a Cancel button and OK on a box
// with only OK; on a Yes/No question it is refused and the box stays.
TEST_F(MessageBoxTest, TheCloseBoxCancelsOrIsRefusedOnAYesNoQuestion) {
    struct Case {
        const char* what;
        Question q;
        bool refused;
        int answer;  // with No clicked after a refused close
    };
    const Case cases[] = {
        {"save changes", kSaveChanges, false, plat::ID_CANCEL},
        {"an OK box", kCouldNotSave, false, plat::ID_OK},
        {"overwrite", kOverwrite, true, plat::ID_NO},
        {"Yes/No, Yes the default", kYesNo, true, plat::ID_NO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool refused = false;
        std::vector<Step> steps = {closeBox(refused)};
        if (c.refused) steps.push_back(click(wxID_NO));
        expectAnswer(c.q, steps, c.answer);
        EXPECT_EQ(refused, c.refused);
    }
}

// Return (and the keypad's Enter) answers with the button that has the focus:
// the default one when the box opens, the one Tab or Shift+Tab moved to after.
TEST_F(MessageBoxTest, ReturnAnswersWithTheFocusedButton) {
    const std::vector<Script> cases = {
        {"save changes", kSaveChanges, {press(WXK_RETURN)}, plat::ID_YES},
        {"save changes, Tab to No", kSaveChanges, {tabTo(wxID_NO), press(WXK_RETURN)}, plat::ID_NO},
        {"save changes, Tab to Cancel", kSaveChanges, {tabTo(wxID_CANCEL), press(WXK_RETURN)}, plat::ID_CANCEL},
        {"save changes, Tab to No, keypad Enter", kSaveChanges, {tabTo(wxID_NO), press(WXK_NUMPAD_ENTER)},
         plat::ID_NO},
        {"overwrite", kOverwrite, {press(WXK_RETURN)}, plat::ID_NO},
        {"overwrite, Tab to Yes", kOverwrite, {tabTo(wxID_YES), press(WXK_RETURN)}, plat::ID_YES},
        {"overwrite, Shift+Tab to Yes", kOverwrite, {tabTo(wxID_YES, wxMOD_SHIFT), press(WXK_RETURN)},
         plat::ID_YES},
        {"Yes/No, Tab to No", kYesNo, {tabTo(wxID_NO), press(WXK_RETURN)}, plat::ID_NO},
        {"an OK box", kCouldNotSave, {press(WXK_RETURN)}, plat::ID_OK},
    };
    expectAnswers(cases);
}

// Tab moves the focus on to the next button, round from the last to the
// first, and Shift+Tab back the same way, one button a press: on "save
// changes?" Yes, No, Cancel, from Yes, its default. Return then answers with
// the button reached.
TEST_F(MessageBoxTest, TabMovesToTheNextButtonAndShiftTabBack) {
    const int shift = wxMOD_SHIFT;
    struct Case {
        const char* what;
        Question q;
        std::vector<int> shifts;   // the modifiers of each press: 0 for Tab, Shift for Shift+Tab
        std::vector<int> reached;  // the button each press moves to
        int answer;                // Return after the last press
    } cases[] = {
        {"save changes, Tab", kSaveChanges, {0}, {wxID_NO}, plat::ID_NO},
        {"save changes, Shift+Tab", kSaveChanges, {shift}, {wxID_CANCEL}, plat::ID_CANCEL},
        {"save changes, Tab, then Shift+Tab back", kSaveChanges, {0, shift}, {wxID_NO, wxID_YES}, plat::ID_YES},
        {"save changes, round with Tab", kSaveChanges, {0, 0, 0}, {wxID_NO, wxID_CANCEL, wxID_YES}, plat::ID_YES},
        {"save changes, round with Shift+Tab", kSaveChanges, {shift, shift, shift},
         {wxID_CANCEL, wxID_NO, wxID_YES}, plat::ID_YES},
        {"overwrite, from No, Tab", kOverwrite, {0}, {wxID_YES}, plat::ID_YES},
        {"overwrite, Tab, then Shift+Tab back", kOverwrite, {0, shift}, {wxID_YES, wxID_NO}, plat::ID_NO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> reached;
        std::vector<Step> steps;
        for (int modifiers : c.shifts) steps.push_back(tabOnce(reached, modifiers));
        steps.push_back(press(WXK_RETURN));
        expectAnswer(c.q, steps, c.answer);
        EXPECT_EQ(reached, c.reached);
    }
}

// A box the engine thread asks for (the canvas's close question, its reports)
// is the same box: the engine waits for the answer the person gave.
TEST_F(MessageBoxTest, TheEngineGetsTheAnswerGivenOnTheMainThread) {
    bool refused = false;
    const std::vector<Script> cases = {
        {"save changes, the close box", kSaveChanges, {closeBox(refused)}, plat::ID_CANCEL},
        {"save changes, Escape", kSaveChanges, {press(WXK_ESCAPE)}, plat::ID_CANCEL},
        {"save changes, Tab to No", kSaveChanges, {tabTo(wxID_NO), press(WXK_RETURN)}, plat::ID_NO},
        {"could not save, Return", kCouldNotSave, {press(WXK_RETURN)}, plat::ID_OK},
    };
    expectAnswers(cases, true);
    EXPECT_FALSE(refused);
}

}  // namespace
