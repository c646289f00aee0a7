// Shared helpers for the panel and dialog tests. They run with a display
// (a private X server started by run_panel_tests.sh) but without the engine
// thread: the panel is built as the program builds it, with its engine start
// replaced, and handlers are driven with synthetic events. Message boxes,
// colour dialogs and file selectors are answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colourdata.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "core/GlobalState.h"
#include "dialogs/Choosers.h"
#include "dialogs/Requests.h"
#include "panel/CorvelFrame.h"
#include "platform/Platform.h"

// Sends a slider scroll event of the given type at a position, as a drag or
// a click on the track would (the slider's value is set first, like the
// toolkit does).
inline void scrollSlider(wxSlider* slider, int pos, wxEventType type = wxEVT_SCROLL_THUMBTRACK) {
    slider->SetValue(pos);
    wxScrollEvent event(type, slider->GetId(), pos, wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(event);
}

// A click on a button (a bitmap button too).
inline void clickButton(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// A radio button chosen, as a click on it does.
inline void pick(wxRadioButton* r) {
    r->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, r->GetId());
    event.SetEventObject(r);
    event.SetInt(1);
    r->GetEventHandler()->ProcessEvent(event);
}

// A check box ticked or unticked, as a click on it does.
inline void tick(wxCheckBox* box, bool on) {
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(on);
    box->GetEventHandler()->ProcessEvent(event);
}

// A menu command (or its accelerator) on a window.
inline void selectMenu(wxWindow* window, long id) {
    wxCommandEvent event(wxEVT_MENU, int(id));
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// The background colour of a control as (r, g, b).
inline std::vector<int> rgbOf(const wxColour& c) { return {c.Red(), c.Green(), c.Blue()}; }

// The colour of the centre pixel of a bitmap button's picture.
inline wxColour pictureColour(wxBitmapButton* button) {
    wxImage image = button->GetBitmapLabel().ConvertToImage();
    int x = image.GetWidth() / 2, y = image.GetHeight() / 2;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Each test: a fresh working directory, the shared state at its start values,
// a recording message box, recorded process exits, choosers answered from
// queues, and a new panel built without an engine thread.
class PanelTest : public ::testing::Test {
protected:
    struct Box {
        std::string text, caption;
        int style;
    };

    void SetUp() override {
        oldDir = std::filesystem::current_path();
        char tmpl[] = "/tmp/corvel-panel-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::create_directories(dir / "data");
        for (const char* icon : {"undo.ico", "redo.ico"}) {
            std::filesystem::path from = std::filesystem::path(CORVEL_SOURCE_DIR) / "data" / icon;
            std::error_code ec;
            std::filesystem::copy_file(from, dir / "data" / icon, ec);
        }
        std::filesystem::current_path(dir);
        resetGlobalState();
        dropWaitingRequests();
        oldHook = plat::setMessageBoxHook([this](const std::string& t, const std::string& c, int s) {
            boxes.push_back({t, c, s});
            if (boxAnswers.empty()) return boxAnswer;
            int a = boxAnswers.front();
            boxAnswers.pop_front();
            return a;
        });
        plat::Services s;
        s.exitProcess = [this](int code) { exits.push_back(code); };
        s.freePhysicalMemory = [] { return std::uint64_t(1) << 30; };
        s.frameMetric = [] { return 4; };
        s.openWithDesktop = [this](const std::string& what) { opened.push_back(what); };
        oldServices = plat::setServices(s);
        choosers::Hooks hooks;
        hooks.colour = [this](wxWindow*, wxColourData& data) {
            colourRequests.push_back(data);
            if (colourAnswers.empty()) return false;
            wxColour c = colourAnswers.front();
            colourAnswers.pop_front();
            if (!c.IsOk()) return false;  // wxNullColour: Cancel
            data.SetColour(c);
            return true;
        };
        hooks.file = [this](const choosers::FileRequest& r) {
            fileRequests.push_back(r);
            choosers::FileAnswer a;
            if (!fileAnswers.empty()) {
                a = fileAnswers.front();
                fileAnswers.pop_front();
            }
            return a;
        };
        oldChoosers = choosers::setHooks(hooks);
        CorvelFrame::engineStarter = nullptr;
        if (buildPanel) panel = new CorvelFrame(nullptr, -1);
    }

    void TearDown() override {
        delete panel;
        panel = nullptr;
        wxTheApp->ProcessPendingEvents();
        dropWaitingRequests();
        choosers::setHooks(oldChoosers);
        plat::setMessageBoxHook(oldHook);
        plat::setServices(oldServices);
        std::filesystem::current_path(oldDir);
        std::filesystem::remove_all(dir);
        resetGlobalState();
    }

    bool buildPanel = true;
    CorvelFrame* panel = nullptr;
    std::filesystem::path oldDir, dir;
    plat::MessageBoxFn oldHook;
    plat::Services oldServices;
    choosers::Hooks oldChoosers;
    std::vector<Box> boxes;
    int boxAnswer = plat::ID_OK;
    std::deque<int> boxAnswers;  // answered first, in order; then boxAnswer
    std::vector<int> exits;
    std::vector<std::string> opened;
    std::vector<wxColourData> colourRequests;
    std::deque<wxColour> colourAnswers;  // wxNullColour answers Cancel
    std::vector<choosers::FileRequest> fileRequests;
    std::deque<choosers::FileAnswer> fileAnswers;  // an empty path answers Cancel
};
