// While the engine works on a new, opened or saved artwork both windows show
// that it is busy: the canvas its wait cursor, the panel its busy cursor.
// Whatever the outcome, the busy cursor ends with the work, and the canvas
// gets back the cursor it had.
#include <functional>

#include "CanvasTestSupport.h"
#include "undo_artwork_support.h"

namespace {

// Cursor codes as the canvas window records them. Each case expects kWait first and then the
// cursor the canvas had before; only the pan-key case expects kHand.
constexpr int kArrow = 0, kHand = 2, kWait = 7;

// Records every setCursor call in order, so a case can check that the wait cursor came first and
// which cursor followed it.
class CursorWindow : public FakeCanvasWindow {
public:
    std::vector<int> cursors;
    void setCursor(int c) override { cursors.push_back(c); }
};

// Turns each BusyCursor call into "busy" or "done" in the inherited calls list, so the order of on
// and off can be compared as a whole.
class BusyPanel : public RecordingForwarders {
public:
    void BusyCursor(bool busy) override { calls.push_back(busy ? "busy" : "done"); }
};

class ArtworkBusyTest : public EngineBuffersTest {
protected:
    // Installs the recording window as the framework's window and makes the panel the engine's
    // baseApp, so both cursor kinds reach the recorders; 4096 texels and 100 MiB of free memory
    // let the ordinary cases succeed.
    void SetUp() override {
        EngineBuffersTest::SetUp();
        ofSetupOpenGL(&window, window.width, window.height, OF_WINDOW);
        app->baseApp = &panel;
        f_maxTextureSize = 4096;
        setFreeMemory(100ull << 20);
    }
    void TearDown() override {
        // The fixture's window is destroyed with the fixture, so the framework is pointed at a
        // window that outlives it before the base teardown runs.
        static ofAppBaseWindow noWindow;  // answers like no window at all
        ofSetupOpenGL(&noWindow, 0, 0, OF_WINDOW);
        EngineBuffersTest::TearDown();
    }
    // Each helper posts its work request before it calls the engine, and the test expects the
    // state to be back at WORK_IDLE afterwards.
    void newArtwork(int w, int h) {
        f_sx = w;
        f_sy = h;
        requestWork(WORK_NEW);
        app->newArtwork();
    }
    void open(const std::string& file) {
        writePath(f_loadFile, file);
        requestWork(WORK_LOAD);
        app->loadArtwork();
    }
    // The exporting flag chooses which path field receives the name, and f_export tells the engine
    // which of the two to write.
    void save(const std::string& file, bool exporting) {
        f_export = exporting;
        writePath(exporting ? f_exportFile : f_saveFile, file);
        requestWork(WORK_SAVE);
        app->saveArtwork();
    }
    // Allocates a colour picture of w by h without setting its pixels, writes it into the test
    // directory and fails the test if it cannot be saved.
    std::string picture(const std::string& name, int w, int h) {
        ofImage img;
        img.allocate(w, h, OF_IMAGE_COLOR);
        EXPECT_TRUE(img.saveImage((dir / name).string()));
        return (dir / name).string();
    }

    CursorWindow window;
    BusyPanel panel;
};

TEST_F(ArtworkBusyTest, BusyCursorOnBothWindowsForExactlyTheWorkWhateverItsOutcome) {
    struct Case {
        const char* what;
        std::function<void()> work;
        // The canvas cursor expected after the work; it stays kArrow unless a case names another.
        int cursorAfter = kArrow;
    };
    const Case cases[] = {
        {"new artwork", [&] { newArtwork(640, 480); }},
        {"new artwork without memory for its buffers (the default artwork instead)",
         [&] {
             // With calls counted from zero, failAt = 1 makes the next counted allocation fail;
             // failAt goes back to 0 so later cases allocate normally.
             app->calls = 0;
             app->failAt = 1;
             newArtwork(640, 480);
             app->failAt = 0;
         }},
        {"open", [&] { open(picture("p.png", 64, 48)); }},
        {"open a file that is no picture",
         [&] {
             // The file has a picture's extension but holds text, so the decoder fails.
             std::ofstream((dir / "notes.png").string()) << "not a picture";
             open((dir / "notes.png").string());
         }},
        {"open a picture too large to show",
         [&] {
             // Width 64 is more than twice the 16-texel limit, so the open is refused rather than
             // switched to half resolution.
             const std::string big = picture("big.png", 64, 8);
             f_maxTextureSize = 16;
             open(big);
             f_maxTextureSize = 4096;
         }},
        {"open with the buffers out of memory (the default artwork instead)",
         [&] {
             const std::string file = picture("q.png", 64, 48);
             app->calls = 0;
             app->failAt = 1;
             open(file);
             app->failAt = 0;
         }},
        {"save", [&] { save((dir / "s.png").string(), false); }},
        {"export", [&] { save((dir / "e.tga").string(), true); }},
        {"save that cannot be written", [&] { save((dir / "missing" / "s.png").string(), false); }},
        {"save with the pan key held", [&] {
             // While the pan key is down, the canvas returns to the hand cursor instead of the
             // arrow.
             app->spaceDown = true;
             save((dir / "h.png").string(), false);
         }, kHand},
    };
    // A first artwork gives every case something to replace, and its own cursor calls are cleared
    // before each case.
    newArtwork(320, 240);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.cursors.clear();
        panel.calls.clear();
        c.work();
        // Exactly two canvas calls: the wait cursor when the work starts, then the cursor the
        // canvas is restored to.
        EXPECT_EQ(window.cursors, (std::vector<int>{kWait, c.cursorAfter})) << "the canvas cursor";
        EXPECT_EQ(panel.calls, (Calls{"busy", "done"})) << "the panel's busy cursor";
        EXPECT_EQ(workState(), WORK_IDLE);
        // The pan key is released after each case so that it only affects the case that set it.
        app->spaceDown = false;
    }
}

TEST_F(ArtworkBusyTest, TheBusyCursorIsOnWhileMessagesOfTheWorkAreShown) {
    // The engine waits for the box: it is still at work.
    std::vector<int> cursorAtBox;
    // Called when a message box would be shown. It records the canvas cursor at that moment, or -1
    // if none was set yet, and answers OK so the open can go on.
    plat::setMessageBoxHook([&](const std::string&, const std::string&, int) {
        cursorAtBox.push_back(window.cursors.empty() ? -1 : window.cursors.back());
        return plat::ID_OK;
    });
    std::ofstream((dir / "notes.png").string()) << "not a picture";
    open((dir / "notes.png").string());
    // One box, the refusal, and the canvas showed the wait cursor while it was up.
    EXPECT_EQ(cursorAtBox, std::vector<int>{kWait});
    EXPECT_EQ(window.cursors.back(), kArrow);
}

}  // namespace
