// The undo memory settings and the about box: what the settings show of the
// engine's figures, how OK and Cancel treat "prefs.cfg" and the next artwork,
// and the about box's picture, lines and modal showing.
#include "PanelTestSupport.h"

#include <fstream>
#include <sstream>

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/timer.h>

#include "core/corvelApp.h"
#include "core/files/SettingsHandler.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/SettingsDialog.h"
#include "ofw/ofImage.h"

namespace {

constexpr std::uint64_t MiB = 1ull << 20;
constexpr std::uint64_t GiB = 1ull << 30;

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the settings dialog shows: megabytes free and granted, the picture
// size, the undo steps, the chosen share on its text and on the slider.
struct Shown {
    std::string freeMb, useMb, width, height, steps, percent;
    int slider;
    bool operator==(const Shown& o) const {
        return freeMb == o.freeMb && useMb == o.useMb && width == o.width && height == o.height &&
               steps == o.steps && percent == o.percent && slider == o.slider;
    }
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "free " << s.freeMb << " MB, use " << s.useMb << " MB, " << s.width << "x" << s.height << ", "
              << s.steps << " steps, " << s.percent << " % (slider " << s.slider << ")";
}

// The panel is built after the test's files are in place: the settings
// dialog reads "prefs.cfg" once, when it is made.
class SettingsAboutTest : public PanelTest {
protected:
    SettingsAboutTest() { buildPanel = false; }

    void SetUp() override {
        PanelTest::SetUp();
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(CORVEL_SOURCE_DIR) / "data" / "corveldata.xpm",
                                   dir / "data" / "corveldata.xpm", ec);
        setFreeMemory(100 * MiB);
    }
    void TearDown() override {
        if (engine) {
            engine->clearMemory();
            delete engine->settings;
            engine.reset();
        }
        PanelTest::TearDown();
    }

    void build() {
        panel = new CorvelFrame(nullptr, -1);
        settings = panel->settingsDialog;
    }
    void setFreeMemory(std::uint64_t bytes) {
        plat::Services s = plat::currentServices();
        s.freePhysicalMemory = [bytes] { return bytes; };
        plat::setServices(s);
    }

    // The engine, headless, with its own preferences store as it keeps one.
    corvelApp& theEngine() {
        if (!engine) {
            engine = std::make_unique<corvelApp>();
            engine->settings = new SettingsHandler();
            f_maxTextureSize = 4096;
        }
        return *engine;
    }
    void newArtwork(int w, int h) {
        f_sx = w;
        f_sy = h;
        requestWork(WORK_NEW);
        theEngine().newArtwork();
        ASSERT_EQ(workState(), WORK_IDLE);
    }
    void openPicture(const std::string& file, int w, int h) {
        ofImage img;
        img.allocate(w, h, OF_IMAGE_COLOR);
        ASSERT_TRUE(img.saveImage((dir / file).string()));
        writePath(f_loadFile, (dir / file).string());
        requestWork(WORK_LOAD);
        theEngine().loadArtwork();
        ASSERT_EQ(workState(), WORK_IDLE);
    }

    Shown shown() const {
        return {settings->StaticTextFreeMem->GetLabel().ToStdString(),
                settings->StaticTextAvailMem->GetLabel().ToStdString(),
                settings->StaticTextSx->GetLabel().ToStdString(),
                settings->StaticTextSy->GetLabel().ToStdString(),
                settings->StaticTextUndoSteps->GetLabel().ToStdString(),
                settings->StaticTextUndo->GetLabel().ToStdString(),
                settings->SliderUndo->GetValue()};
    }
    // Shows the dialog as the menu does and returns what it shows.
    Shown open() {
        settings->Show(true);
        return shown();
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> t;
        for (const Box& b : boxes) t.push_back(b.text + " / " + b.caption);
        return t;
    }

    SettingsDialog* settings = nullptr;
    std::unique_ptr<corvelApp> engine;
};

const char* const kSavedLine45 = "UndoPercent = 45 #UndoPercent\n";
const char* const kDefaultFile = "#Corvel 1.0 configuration file\nUndoPercent = 30\n";

TEST_F(SettingsAboutTest, WithoutPreferencesTheDefaultFileIsMadeAndThirtyIsShown) {
    build();
    EXPECT_EQ(readFile(dir / "prefs.cfg"), kDefaultFile);
    EXPECT_FALSE(settings->IsShown());
    EXPECT_EQ(settings->GetTitle(), "Settings");
    Shown s = open();
    EXPECT_TRUE(settings->IsShown());
    EXPECT_EQ(s.percent, "30");
    EXPECT_EQ(s.slider, 30);
    EXPECT_EQ(newUndoPercent, 30);
    EXPECT_EQ(settings->SliderUndo->GetMin(), 10);
    EXPECT_EQ(settings->SliderUndo->GetMax(), 90);
    EXPECT_TRUE(boxes.empty());
}

// The engine's published figures, as the dialog turns them into whole
// megabytes and steps, read again on every showing.
TEST_F(SettingsAboutTest, ShowsTheEnginesFiguresAsTheyAreAtEachShowing) {
    build();
    struct Case {
        const char* what;
        int avail, use, undoMax, sx, sy;
        Shown want;
    } cases[] = {
        {"1 GiB free, 30 %", 1073741824, 322122547, 101, 800, 600, {"1024", "307", "800", "600", "100", "30", 30}},
        {"smallest ring: one step", 104857600, 10485760, 2, 800, 600, {"100", "10", "800", "600", "1", "30", 30}},
        {"fractions of a megabyte dropped", 2097151, 1048575, 7, 1920, 1080, {"1", "0", "1920", "1080", "6", "30", 30}},
        {"the largest count the engine holds", 2147483647, 1932735282, 101, 40, 30,
         {"2047", "1843", "40", "30", "100", "30", 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f_availPhysMem = c.avail;
        f_usePhysMem = c.use;
        f_undoMax = c.undoMax;
        f_sx = c.sx;
        f_sy = c.sy;
        EXPECT_EQ(open(), c.want);  // shown again while already shown: refreshed too
    }
}

TEST_F(SettingsAboutTest, OkWritesTheShareWhichTheNextNewArtworkUses) {
    build();
    newArtwork(800, 600);
    // 100 MiB free at 30 %: 31457280 bytes; (31457280 - 1440000 - 17280000 - 2400004) / 1440000 = 7 pictures
    const Shown before{"100", "30", "800", "600", "6", "30", 30};
    EXPECT_EQ(open(), before);

    f_showCursor = false;  // as the menu leaves it
    scrollSlider(settings->SliderUndo, 41, wxEVT_SCROLL_THUMBTRACK);
    EXPECT_EQ(settings->StaticTextUndo->GetLabel(), "41");
    scrollSlider(settings->SliderUndo, 45, wxEVT_SCROLL_CHANGED);
    EXPECT_EQ(settings->StaticTextUndo->GetLabel(), "45");
    // Moving the slider changes nothing of the current artwork's figures.
    Shown moving = shown();
    EXPECT_EQ(moving.steps, "6");
    EXPECT_EQ(moving.useMb, "30");
    EXPECT_EQ(readFile(dir / "prefs.cfg"), kDefaultFile);

    clickButton(settings->ButtonOk);
    EXPECT_EQ(readFile(dir / "prefs.cfg"), kSavedLine45);
    EXPECT_FALSE(settings->IsShown());
    EXPECT_TRUE(f_showCursor);
    EXPECT_TRUE(boxes.empty());

    // Until the next artwork the figures stay those of the current one.
    EXPECT_EQ(open(), (Shown{"100", "30", "800", "600", "6", "45", 45}));
    clickButton(settings->ButtonCancel);

    // 104857600 * 0.45 = 47185920; (47185920 - 21120004) / 1440000 = 18 pictures
    newArtwork(800, 600);
    EXPECT_EQ(f_undoPercent, 45);
    EXPECT_EQ(f_undoMax, 18);
    EXPECT_EQ(open(), (Shown{"100", "45", "800", "600", "17", "45", 45}));
}

TEST_F(SettingsAboutTest, CancelLeavesTheFileAndTheNextShowingHasTheStoredShare) {
    std::ofstream("prefs.cfg") << "# kept by hand\nUndoPercent = 55\nOther = 1\n";
    const std::string stored = readFile(dir / "prefs.cfg");
    build();
    EXPECT_EQ(open().percent, "55");
    f_showCursor = false;
    scrollSlider(settings->SliderUndo, 70, wxEVT_SCROLL_CHANGED);
    EXPECT_EQ(newUndoPercent, 70);
    clickButton(settings->ButtonCancel);
    EXPECT_FALSE(settings->IsShown());
    EXPECT_TRUE(f_showCursor);
    EXPECT_EQ(readFile(dir / "prefs.cfg"), stored);

    Shown again = open();
    EXPECT_EQ(again.percent, "55");
    EXPECT_EQ(again.slider, 55);
    EXPECT_EQ(newUndoPercent, 55);
}

// A share edited by hand outside 10..90 is shown as it is and, untouched,
// written back as it is; the engine limits it when it uses it.
TEST_F(SettingsAboutTest, AStoredShareOutsideTheRangeIsShownAndWrittenBack) {
    struct Case {
        const char* file;
        const char* shown;
        int engineUses;
        const char* written;
    } cases[] = {
        {"UndoPercent = 150\n", "150", 90, "UndoPercent = 150 #UndoPercent\n"},
        {"UndoPercent = 5\n", "5", 10, "UndoPercent = 5 #UndoPercent\n"},
        {"UndoPercent = 62percent\n", "62", 62, "UndoPercent = 62 #UndoPercent\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream("prefs.cfg") << c.file;
        delete panel;
        build();
        Shown s = open();
        EXPECT_EQ(s.percent, c.shown);
        clickButton(settings->ButtonOk);
        EXPECT_EQ(readFile(dir / "prefs.cfg"), c.written);
        newArtwork(80, 60);
        EXPECT_EQ(f_undoPercent, c.engineUses);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsAboutTest, AfterOpeningAPictureTheSizeRowKeepsTheNewArtworkSize) {
    build();
    newArtwork(800, 600);
    EXPECT_EQ(open(), (Shown{"100", "30", "800", "600", "6", "30", 30}));
    clickButton(settings->ButtonCancel);

    // A 1920 by 1080 step is 6220800 bytes: 30 % of 100 MiB holds fewer than
    // two, so the ring keeps its smallest size of 2 pictures.
    openPicture("wide.png", 1920, 1080);
    ASSERT_EQ(theEngine().artworkWidth, 1920);
    EXPECT_EQ(open(), (Shown{"100", "30", "800", "600", "1", "30", 30}));
}

// A preferences file that cannot be written: the store's messages, the file
// and the engine's share as they were, the dialog hidden all the same.
TEST_F(SettingsAboutTest, APreferencesFileThatCannotBeWrittenIsReportedAndNothingElseChanges) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
        std::vector<std::string> messages;
    } cases[] = {
        {"prefs.cfg is a folder",
         [](const std::filesystem::path& d) {
             std::filesystem::remove(d / "prefs.cfg");
             std::filesystem::create_directory(d / "prefs.cfg");
         },
         {"Setting could not be saved. / Info"}},
        {"the working folder is gone",
         [](const std::filesystem::path& d) { std::filesystem::remove_all(d); },
         {"Default configuration file could not be created. / Info", "Setting could not be saved. / Info"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path work = dir / "work";
        std::filesystem::create_directories(work);
        std::filesystem::current_path(work);
        std::ofstream("prefs.cfg") << "UndoPercent = 30\n";
        delete panel;
        build();
        newArtwork(800, 600);
        const int undoMax = f_undoMax;
        EXPECT_EQ(open().percent, "30");
        scrollSlider(settings->SliderUndo, 45, wxEVT_SCROLL_CHANGED);
        c.spoil(work);
        boxes.clear();
        f_showCursor = false;

        clickButton(settings->ButtonOk);
        EXPECT_EQ(boxTexts(), c.messages);
        EXPECT_FALSE(settings->IsShown());
        EXPECT_TRUE(f_showCursor);
        if (std::filesystem::exists(work / "prefs.cfg")) {
            EXPECT_TRUE(std::filesystem::is_directory(work / "prefs.cfg"));
        }
        // The dialog remembers what was chosen; the engine keeps its share.
        EXPECT_EQ(open().percent, "45");
        clickButton(settings->ButtonCancel);
        newArtwork(800, 600);
        EXPECT_EQ(f_undoPercent, 30);
        EXPECT_EQ(f_undoMax, undoMax);

        std::filesystem::current_path(dir);
        std::filesystem::remove_all(work);
    }
}

// ---- the about box ----

TEST_F(SettingsAboutTest, AboutShowsOurPictureVersionAndCredits) {
    build();
    AboutDialog* about = panel->aboutDialog;
    EXPECT_FALSE(about->IsShown());
    EXPECT_EQ(about->GetBackgroundColour(), wxColour(42, 40, 38));
    EXPECT_TRUE(about->GetWindowStyleFlag() & wxCLOSE_BOX);

    wxImage picture = about->StaticBitmap1->GetBitmap().ConvertToImage();
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetSize(), wxSize(300, 110));
    // Flowing coloured lines on the dark ground: some pixels far from it.
    int bright = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            if (picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) > 300) ++bright;
    EXPECT_GT(bright, 100);

    EXPECT_EQ(about->StaticText1->GetLabel(), "version 1.2");
    wxSizerItem* version = about->GetSizer()->GetItem(about->StaticText1);
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->GetFlag() & wxALIGN_RIGHT);
    EXPECT_TRUE(version->GetFlag() & wxRIGHT);
    EXPECT_EQ(version->GetBorder(), 35);
    for (wxStaticText* line : {about->StaticText2, about->StaticText3, about->StaticText4, about->StaticText5,
                               about->StaticText6, about->StaticText7}) {
        SCOPED_TRACE(line->GetName().ToStdString());
        EXPECT_FALSE(line->GetLabel().empty());
        EXPECT_TRUE(about->GetSizer()->GetItem(line)->GetFlag() & wxALIGN_CENTER_HORIZONTAL);
    }
    // The names and the ownership line are this project's.
    for (wxStaticText* line : {about->StaticText3, about->StaticText5, about->StaticText7})
        EXPECT_NE(line->GetLabel().Find("Corvel Painter"), wxNOT_FOUND) << line->GetLabel();
    EXPECT_NE(about->StaticText7->GetLabel().Find("contributors"), wxNOT_FOUND);
}

TEST_F(SettingsAboutTest, AboutWithoutAReadablePictureStillShowsItsLines) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"missing", [this] { std::filesystem::remove(dir / "data" / "corveldata.xpm"); }},
        {"not a picture", [this] { std::ofstream(dir / "data" / "corveldata.xpm") << "/* XPM */ garbage {"; }},
        {"a folder",
         [this] {
             std::filesystem::remove(dir / "data" / "corveldata.xpm");
             std::filesystem::create_directory(dir / "data" / "corveldata.xpm");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        AboutDialog about(nullptr);
        wxBitmap bitmap = about.StaticBitmap1->GetBitmap();
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetSize(), wxSize(300, 110));
        EXPECT_EQ(about.StaticText1->GetLabel(), "version 1.2");
        EXPECT_TRUE(boxes.empty());
        std::filesystem::remove_all(dir / "data" / "corveldata.xpm");
    }
}

// Shown modally from the Help menu: the menu command returns only once the
// box is closed through its close box (a close request, as the window
// manager sends it); showing it again shows the same box.
TEST_F(SettingsAboutTest, AboutIsModalAndClosesWithItsCloseBox) {
    build();
    panel->Show(true);
    AboutDialog* about = panel->aboutDialog;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bool sawModal = false;
        wxTimer closer;
        closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            sawModal = about->IsModal() && about->IsShown();
            about->Close();
        });
        closer.StartOnce(50);
        wxCommandEvent event(wxEVT_MENU, int(CorvelFrame::idHelpAbout));
        panel->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(sawModal);
        EXPECT_FALSE(about->IsShown());
        EXPECT_EQ(panel->aboutDialog, about);
    }
}

}  // namespace
