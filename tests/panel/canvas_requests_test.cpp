// What the panel opens for the canvas's keys belongs to the canvas: the save
// selector and the overwrite question after Ctrl+S or Ctrl+Shift+S on the
// canvas (forwarded from the engine thread) are asked for from the canvas,
// so that they come up in front of it; the panel's own commands open theirs
// for the panel.
#include "PanelTestSupport.h"

#include <fstream>
#include <functional>
#include <thread>

#include "core/BaseApp.h"

namespace {

const plat::WindowHandle kCanvas = 0x5a0002;
const plat::WindowHandle kPanelWindow = 0x5b0007;

class CanvasRequests : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        plat::setToolkitRunning(true);
        plat::setEngineDisplay(nullptr, kCanvas);
        // The panel is the window manager's active window throughout.
        plat::Services s = plat::currentServices();
        s.foregroundWindow = [] { return kPanelWindow; };
        plat::setServices(s);
        BaseApp::Instance()->frame = panel;
        // Each selector and box notes whether it is asked for from the canvas.
        choosers::Hooks hooks = choosers::setHooks({});
        auto file = hooks.file;
        hooks.file = [this, file](const choosers::FileRequest& r) {
            selectorFromCanvas.push_back(plat::askedFromCanvas(false));
            return file(r);
        };
        choosers::setHooks(hooks);
        auto box = plat::setMessageBoxHook({});
        plat::setMessageBoxHook([this, box](const std::string& t, const std::string& c, int s) {
            boxFromCanvas.push_back(plat::askedFromCanvas(false));
            return box(t, c, s);
        });
    }
    void TearDown() override {
        // The thread object was never started: it goes, leaving no panel.
        delete BaseApp::m_pInstance;
        BaseApp::m_pInstance = nullptr;
        plat::setEngineDisplay(nullptr, 0);
        plat::setToolkitRunning(false);
        PanelTest::TearDown();
    }

    std::vector<bool> selectorFromCanvas, boxFromCanvas;
};

// A command asked for from the canvas (through the engine thread's
// forwarder) or on the panel, and whether what it opens belongs to the canvas.
struct Command {
    const char* what;
    std::function<void(CorvelFrame*)> ask;
    bool fromCanvas;
};

TEST_F(CanvasRequests, TheSelectorAndTheOverwriteQuestionOfACanvasKeyBelongToTheCanvas) {
    const Command cases[] = {
        {"Ctrl+S on the canvas",
         [](CorvelFrame*) { std::thread([] { BaseApp::Instance()->Save(); }).join(); }, true},
        {"Ctrl+Shift+S on the canvas",
         [](CorvelFrame*) { std::thread([] { BaseApp::Instance()->SaveAsDialog(); }).join(); }, true},
        {"File > Save as on the panel",
         [](CorvelFrame* p) { selectMenu(p, CorvelFrame::idFileSaveAs); }, false},
    };
    const std::string existing = (dir / "there.png").string();
    std::ofstream(existing) << "x";
    for (const Command& c : cases) {
        SCOPED_TRACE(c.what);
        selectorFromCanvas.clear();
        boxFromCanvas.clear();
        gSaveAs = false;
        choosers::FileAnswer a;
        a.path = wxString::FromUTF8(existing);
        fileAnswers.push_back(a);
        boxAnswer = plat::ID_NO;  // the file stays as it is
        c.ask(panel);
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(selectorFromCanvas, std::vector<bool>{c.fromCanvas});
        EXPECT_EQ(boxFromCanvas, std::vector<bool>{c.fromCanvas});
        // Once the request is served, what the panel opens is its own again.
        EXPECT_FALSE(plat::askedFromCanvas(false));
    }
}

// The save question of Ctrl+N and Ctrl+O on the canvas belongs to the
// canvas, and so does the selector of its Yes; those of File > New and
// File > Open on the panel belong to the panel.
TEST_F(CanvasRequests, TheSaveQuestionOfACanvasKeyBeforeANewOrOpenedArtworkBelongsToTheCanvas) {
    const Command cases[] = {
        {"Ctrl+N on the canvas", [](CorvelFrame*) { std::thread([] { BaseApp::Instance()->NewDialog(); }).join(); },
         true},
        {"Ctrl+O on the canvas", [](CorvelFrame*) { std::thread([] { BaseApp::Instance()->LoadDialog(); }).join(); },
         true},
        {"File > New on the panel", [](CorvelFrame* p) { selectMenu(p, wxID_NEW); }, false},
        {"File > Open on the panel", [](CorvelFrame* p) { selectMenu(p, CorvelFrame::idFileLoad); }, false},
    };
    for (const Command& c : cases) {
        SCOPED_TRACE(c.what);
        selectorFromCanvas.clear();
        boxFromCanvas.clear();
        gSaveAs = false;
        f_changedPicture = true;
        boxAnswer = plat::ID_YES;  // the selector then comes, and is cancelled
        c.ask(panel);
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(boxFromCanvas, std::vector<bool>{c.fromCanvas});
        EXPECT_EQ(selectorFromCanvas, std::vector<bool>{c.fromCanvas});
        EXPECT_FALSE(plat::askedFromCanvas(false));
    }
}

}  // namespace
