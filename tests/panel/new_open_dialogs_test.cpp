// The New artwork and Open dialogs: their checks, the values and requests
// they hand to the engine, their colour buttons and where Browse starts.
#include "PanelTestSupport.h"

#include <cstdlib>
#include <optional>

#include <pwd.h>
#include <unistd.h>

#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include "dialogs/LoadDial.h"
#include "dialogs/NewDial.h"

namespace {

class NewOpenDialogs : public PanelTest {
protected:
    void SetUp() override {
        if (const char* home = std::getenv("HOME")) oldHome = home;
        PanelTest::SetUp();
    }
    void TearDown() override {
        if (oldHome) setenv("HOME", oldHome->c_str(), 1);
        else unsetenv("HOME");
        PanelTest::TearDown();
    }

    // The engine's state when a dialog's OK is pressed: idle, the start
    // values of the artwork, the graphics card's largest texture known.
    void engineReady(int maxTexture = 2048) {
        f_workState = WORK_IDLE;
        f_sx = 800;
        f_sy = 600;
        f_bcgR = f_bcgG = f_bcgB = 0;
        f_presetPreview = 0;
        f_alphaBCG = f_alphaBCGsave = 0;
        f_maxTextureSize = maxTexture;
        f_showCursor = false;  // cleared by whoever showed the dialog
    }

    // Lets the toolkit finish showing the dialog (the window manager answers
    // a first show a moment later), as it has when a person presses OK.
    static void settle() {
        for (int i = 0; i < 10; ++i) {
            wxMilliSleep(5);
            wxTheApp->Yield(true);
        }
    }

    void newArtwork(const char* width, const char* height, bool settled = false) {
        panel->newDial->Show(true);
        if (settled) settle();
        panel->newDial->TextCtrl1->SetValue(wxString::FromUTF8(width));
        panel->newDial->TextCtrl2->SetValue(wxString::FromUTF8(height));
        clickButton(panel->newDial->ButtonOk);
    }

    std::optional<std::string> oldHome;
};

const char* const kNotNumbers = "Only numbers are allowed as width and height parameter.";
const char* const kLowMemory = "Low graphic memory, switching to Half Resolution mode.   ";
const char* const kMemoryCaption = "Info: No enough graphic memory";

TEST_F(NewOpenDialogs, NewArtworkSizesFollowTheNumberEvenAndTextureRules) {
    const std::string exceeded4096 =
        "Maximum graphic memory exceeded, artwork size is changed to 4096 pixels and switching to Half "
        "Resolution mode.    ";
    struct Row {
        const char *width, *height;
        int sx, sy, preset;      // sx 0: refused, nothing written
        std::string box, caption;  // empty: no message
    } rows[] = {
        {"801", "601", 802, 602, 0, "", ""},
        {"5", "600", 10, 600, 0, "", ""},
        {"", "600", 10, 600, 0, "", ""},
        {"-7", "600", 10, 600, 0, "", ""},
        {"+20", "9", 20, 10, 0, "", ""},
        {"-", "+", 10, 10, 0, "", ""},
        {"12a", "600", 0, 0, 0, kNotNumbers, "Info"},
        {"800", "abc", 0, 0, 0, kNotNumbers, "Info"},
        {" 800", "600", 0, 0, 0, kNotNumbers, "Info"},
        {"8.5", "600", 0, 0, 0, kNotNumbers, "Info"},
        {"2048", "1000", 2048, 1000, 0, "", ""},
        {"2047", "2047", 2048, 2048, 0, "", ""},
        {"2050", "1000", 2050, 1000, 1, kLowMemory, kMemoryCaption},
        {"1000", "2049", 1000, 2050, 1, kLowMemory, kMemoryCaption},
        {"4096", "4096", 4096, 4096, 1, kLowMemory, kMemoryCaption},
        {"5000", "1000", 4096, 1000, 1, exceeded4096, kMemoryCaption},
        {"1000", "5000", 1000, 4096, 1, exceeded4096, kMemoryCaption},
        {"4097", "1000", 4096, 1000, 1, exceeded4096, kMemoryCaption},
        {"99999999999", "600", 4096, 600, 1, exceeded4096, kMemoryCaption},
        {"4294967297", "4294967296", 4096, 4096, 1, exceeded4096, kMemoryCaption},
        // 2^64, 2^64 + 1 and 2^65: over the limit, never wrapped to a small size.
        {"18446744073709551616", "600", 4096, 600, 1, exceeded4096, kMemoryCaption},
        {"800", "18446744073709551617", 800, 4096, 1, exceeded4096, kMemoryCaption},
        {"36893488147419103232", "36893488147419103232", 4096, 4096, 1, exceeded4096, kMemoryCaption},
        {"+18446744073709551616", "600", 4096, 600, 1, exceeded4096, kMemoryCaption},
        {"-18446744073709551616", "600", 10, 600, 0, "", ""},
        {"-99999999999", "600", 10, 600, 0, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.width) + " x " + row.height);
        engineReady();
        boxes.clear();
        newArtwork(row.width, row.height);
        if (row.box.empty()) {
            EXPECT_TRUE(boxes.empty()) << boxes[0].text;
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, row.box);
            EXPECT_EQ(boxes[0].caption, row.caption);
            EXPECT_TRUE(boxes[0].style & plat::MB_OK);
        }
        if (row.sx == 0) {
            EXPECT_TRUE(panel->newDial->IsShown());
            EXPECT_EQ(workState(), WORK_IDLE);
            EXPECT_EQ(f_sx.load(), 800);
            EXPECT_EQ(f_sy.load(), 600);
            EXPECT_FALSE(f_showCursor.load());
            continue;
        }
        EXPECT_FALSE(panel->newDial->IsShown());
        EXPECT_EQ(workState(), WORK_NEW);
        EXPECT_EQ(f_sx.load(), row.sx);
        EXPECT_EQ(f_sy.load(), row.sy);
        EXPECT_EQ(f_presetPreview.load(), row.preset);
        EXPECT_TRUE(f_showCursor.load());
    }
}

// The largest texture is unknown (0) until the engine's start-up has ended:
// an OK then waits for it instead of taking every size as too large.
TEST_F(NewOpenDialogs, NewArtworkOkWaitsForTheLargestTextureToBeKnown) {
    engineReady(0);
    newArtwork("1000", "500", true);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(panel->newDial->IsShown());
    EXPECT_TRUE(panel->newDial->okWaiting());
    EXPECT_EQ(workState(), WORK_IDLE);
    EXPECT_EQ(f_sx.load(), 800);

    f_maxTextureSize = 2048;
    for (int i = 0; i < 200 && workState() != WORK_NEW; ++i) {
        wxMilliSleep(5);
        wxTheApp->Yield(true);
    }
    EXPECT_EQ(workState(), WORK_NEW);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(f_sx.load(), 1000);
    EXPECT_EQ(f_sy.load(), 500);
    EXPECT_EQ(f_presetPreview.load(), 0);
    EXPECT_FALSE(panel->newDial->IsShown());
    EXPECT_FALSE(panel->newDial->okWaiting());

    // Cancel while waiting: nothing follows once the value arrives.
    engineReady(0);
    newArtwork("1000", "500", true);
    EXPECT_TRUE(panel->newDial->okWaiting());
    clickButton(panel->newDial->ButtonCancel);
    EXPECT_FALSE(panel->newDial->okWaiting());
    f_maxTextureSize = 2048;
    settle();
    EXPECT_EQ(workState(), WORK_IDLE);
    EXPECT_EQ(f_sx.load(), 800);
}

TEST_F(NewOpenDialogs, NewArtworkOkHandsOverColourSizeAndTransparencyAndCancelOnlyHides) {
    NewDial* dial = panel->newDial;
    engineReady();
    dial->Show(true);
    clickButton(dial->ButtonWhite);
    dial->TextCtrl1->SetValue("1000");
    dial->TextCtrl2->SetValue("500");
    dial->CheckBoxUseAlpha->SetValue(true);
    clickButton(dial->ButtonCancel);
    EXPECT_FALSE(dial->IsShown());
    EXPECT_TRUE(f_showCursor.load());
    EXPECT_EQ(workState(), WORK_IDLE);
    EXPECT_EQ(f_sx.load(), 800);
    EXPECT_EQ(f_bcgR.load(), 0);

    // Shown again it keeps what the user left in it.
    f_showCursor = false;
    dial->Show(true);
    EXPECT_EQ(dial->TextCtrl1->GetValue(), "1000");
    EXPECT_EQ(dial->TextCtrl2->GetValue(), "500");
    EXPECT_TRUE(dial->CheckBoxUseAlpha->GetValue());
    EXPECT_EQ(rgbOf(dial->bgColour), (std::vector<int>{255, 255, 255}));

    clickButton(dial->ButtonOk);
    EXPECT_EQ(workState(), WORK_NEW);
    EXPECT_EQ((std::vector<int>{f_bcgR, f_bcgG, f_bcgB}), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(f_sx.load(), 1000);
    EXPECT_EQ(f_sy.load(), 500);
    EXPECT_EQ(f_alphaBCG.load(), 1);
    EXPECT_EQ(f_alphaBCGsave.load(), 1);
    EXPECT_TRUE(f_showCursor.load());

    // The close box cancels.
    engineReady();
    dial->Show(true);
    dial->Close();
    EXPECT_FALSE(dial->IsShown());
    EXPECT_TRUE(f_showCursor.load());
    EXPECT_EQ(workState(), WORK_IDLE);
}

// A request made while the engine still serves another one (here a save)
// neither replaces that request nor changes the values it is using: both
// wait until the engine is idle again.
TEST_F(NewOpenDialogs, RequestsMadeWhileTheEngineIsBusyWaitWithTheirValues) {
    engineReady();
    f_workState = WORK_SAVE;
    clickButton(panel->newDial->ButtonWhite);
    newArtwork("1000", "500");
    EXPECT_FALSE(panel->newDial->IsShown());
    EXPECT_EQ(workState(), WORK_SAVE);
    EXPECT_EQ(f_bcgR.load(), 0);  // the save still writes the old background
    EXPECT_EQ(f_sx.load(), 800);
    EXPECT_TRUE(requestsWaiting());

    ASSERT_TRUE(finishWork(WORK_SAVE));
    serveRequests();
    EXPECT_EQ(workState(), WORK_NEW);
    EXPECT_EQ(f_bcgR.load(), 255);
    EXPECT_EQ(f_sx.load(), 1000);

    // The Open dialog's request waits the same way.
    ASSERT_TRUE(finishWork(WORK_NEW));
    f_workState = WORK_PAINTING;
    panel->loadDial->Show(true);
    panel->loadDial->TextCtrl1->SetValue("/pictures/a.png");
    clickButton(panel->loadDial->ButtonOk);
    EXPECT_EQ(workState(), WORK_PAINTING);
    EXPECT_EQ(readPath(f_loadFile), "corvelArtwork.png");
    ASSERT_TRUE(finishWork(WORK_PAINTING));
    serveRequests();
    EXPECT_EQ(workState(), WORK_LOAD);
    EXPECT_EQ(readPath(f_loadFile), "/pictures/a.png");
}

// White, Black and the colour picker, the same in both dialogs.
TEST_F(NewOpenDialogs, ColourButtonsPickWhiteAndBlack) {
    struct Dialog {
        const char* name;
        wxColour* colour;
        wxBitmapButton* button;
        wxButton *white, *black;
    } dialogs[] = {
        {"New", &panel->newDial->bgColour, panel->newDial->BitmapButtonBgColor, panel->newDial->ButtonWhite,
         panel->newDial->ButtonBlack},
        {"Open", &panel->loadDial->bgColour, panel->loadDial->BitmapButtonBgColor, panel->loadDial->ButtonWhite,
         panel->loadDial->ButtonBlack},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        colourRequests.clear();
        EXPECT_EQ(rgbOf(*d.colour), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(rgbOf(pictureColour(d.button)), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(d.button->GetBitmapLabel().GetWidth(), 25);
        EXPECT_EQ(d.button->GetSize(), wxSize(25, 25));

        colourAnswers = {wxColour(10, 200, 30), wxNullColour};
        clickButton(d.button);
        EXPECT_EQ(rgbOf(*d.colour), (std::vector<int>{10, 200, 30}));
        EXPECT_EQ(d.colour->Alpha(), 255);
        EXPECT_EQ(rgbOf(pictureColour(d.button)), (std::vector<int>{10, 200, 30}));
        EXPECT_EQ(d.button->GetBitmapLabel().GetWidth(), 30);
        EXPECT_EQ(d.button->GetBitmapLabel().GetHeight(), 30);

        // Cancelled: nothing changes; the picker started on the last choice
        // with the grey ramp again.
        clickButton(d.button);
        EXPECT_EQ(rgbOf(*d.colour), (std::vector<int>{10, 200, 30}));
        ASSERT_EQ(colourRequests.size(), 2u);
        EXPECT_EQ(rgbOf(colourRequests[0].GetColour()), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(rgbOf(colourRequests[1].GetColour()), (std::vector<int>{10, 200, 30}));
        for (const wxColourData& data : colourRequests) {
            EXPECT_TRUE(data.GetChooseFull());
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(rgbOf(data.GetCustomColour(i)), (std::vector<int>{16 * i, 16 * i, 16 * i}));
        }

        clickButton(d.white);
        EXPECT_EQ(rgbOf(*d.colour), (std::vector<int>{255, 255, 255}));
        EXPECT_EQ(rgbOf(pictureColour(d.button)), (std::vector<int>{255, 255, 255}));
        EXPECT_EQ(d.button->GetBitmapLabel().GetWidth(), 25);
        clickButton(d.black);
        EXPECT_EQ(rgbOf(*d.colour), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(rgbOf(pictureColour(d.button)), (std::vector<int>{0, 0, 0}));
    }
}

TEST_F(NewOpenDialogs, TheHomeFolderStandsForTheDriveRoot) {
    const std::string own = getpwuid(getuid())->pw_dir;
    struct Row {
        const char* home;  // nullptr: unset
        std::string want;
    } rows[] = {
        {"/tmp/somebody", "/tmp/somebody/"},
        {"/tmp/somebody/", "/tmp/somebody/"},
        {"/home/Jürgen Maler", "/home/Jürgen Maler/"},
        {"", own + (own.back() == '/' ? "" : "/")},
        {nullptr, own + (own.back() == '/' ? "" : "/")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.home ? row.home : "(unset)");
        if (row.home) setenv("HOME", row.home, 1);
        else unsetenv("HOME");
        EXPECT_EQ(std::string(LoadDial::homeFolder().ToUTF8()), row.want);
    }

    // A dialog built there starts its path field and Browse in it, and an OK
    // on the untouched field (or an empty one) opens nothing.
    setenv("HOME", "/tmp/somebody", 1);
    auto* dial = new LoadDial(panel, -1);
    EXPECT_EQ(dial->TextCtrl1->GetValue(), "/tmp/somebody/");
    EXPECT_TRUE(dial->CheckBoxAutoBaseColor->GetValue());
    EXPECT_FALSE(dial->CheckBoxUseAlpha->GetValue());
    dial->Show(true);
    clickButton(dial->ButtonBrowse1);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].folder, "/tmp/somebody/");
    EXPECT_EQ(fileRequests[0].message, "Choose a file");
    EXPECT_EQ(fileRequests[0].style, long(wxFD_OPEN));
    EXPECT_EQ(fileRequests[0].name, "");
    EXPECT_TRUE(fileRequests[0].wildcard.StartsWith("All files (*.*)|*.*|"));
    EXPECT_TRUE(fileRequests[0].wildcard.EndsWith("TGA files (*.tga)|*.tga|"));

    for (const char* text : {"/tmp/somebody/", ""}) {
        SCOPED_TRACE(text);
        engineReady();
        dial->Show(true);
        dial->TextCtrl1->SetValue(text);
        clickButton(dial->ButtonOk);
        EXPECT_FALSE(dial->IsShown());
        EXPECT_TRUE(f_showCursor.load());
        EXPECT_EQ(workState(), WORK_IDLE);
        EXPECT_EQ(readPath(f_loadFile), "corvelArtwork.png");
    }
    dial->Destroy();
}

TEST_F(NewOpenDialogs, BrowseStartsAtHomeThenTheSavedPathThenTheField) {
    setenv("HOME", dir.c_str(), 1);
    std::filesystem::create_directories(dir / "saved");
    std::filesystem::create_directories(dir / "typed folder");
    auto* dial = new LoadDial(panel, -1);
    const std::string home = dir.string() + "/";

    // Before any save name: the home folder; a cancelled Browse changes nothing.
    dial->Show(true);
    clickButton(dial->ButtonBrowse1);
    clickButton(dial->ButtonBrowse1);
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(std::string(fileRequests[1].folder.ToUTF8()), home);
    EXPECT_FALSE(dial->browsed);
    EXPECT_EQ(std::string(dial->TextCtrl1->GetValue().ToUTF8()), home);

    // A save name accepted in the panel: the next show puts it into the field
    // and Browse starts in its folder.
    const std::string saved = (dir / "saved" / "Ölbild Nr 1.png").string();
    writePath(f_saveFile, saved);
    gFileSaved = true;
    dial->Show(false);
    dial->Show(true);
    EXPECT_EQ(std::string(dial->TextCtrl1->GetValue().ToUTF8()), saved);
    fileAnswers.push_back({wxString::FromUTF8((dir / "typed folder" / "b.tga").c_str()), 0});
    clickButton(dial->ButtonBrowse1);
    EXPECT_EQ(std::string(fileRequests.back().folder.ToUTF8()), (dir / "saved").string() + "/");
    EXPECT_TRUE(dial->browsed);
    EXPECT_EQ(std::string(dial->TextCtrl1->GetValue().ToUTF8()), (dir / "typed folder" / "b.tga").string());

    // From now on Browse starts from the field: a file's folder, or a folder
    // typed into it.
    clickButton(dial->ButtonBrowse1);
    EXPECT_EQ(std::string(fileRequests.back().folder.ToUTF8()), (dir / "typed folder").string() + "/");
    dial->TextCtrl1->SetValue(wxString::FromUTF8((dir / "typed folder").c_str()));
    clickButton(dial->ButtonBrowse1);
    EXPECT_EQ(std::string(fileRequests.back().folder.ToUTF8()), (dir / "typed folder").string());
    EXPECT_TRUE(dial->browsed);
    dial->Destroy();
}

TEST_F(NewOpenDialogs, OpenOkHandsOverPathAndBackgroundChoicesInUtf8) {
    LoadDial* dial = panel->loadDial;
    engineReady();
    f_findAutoBcgColor = true;
    f_fixedLoadPic = false;
    dial->Show(true);
    colourAnswers = {wxColour(1, 2, 3)};
    clickButton(dial->BitmapButtonBgColor);
    dial->CheckBoxAutoBaseColor->SetValue(false);
    dial->CheckBoxUseAlpha->SetValue(true);
    const std::string path = "/tmp/Bilder/Ölbild Nr 1.png";
    dial->TextCtrl1->SetValue(wxString::FromUTF8(path.c_str()));
    clickButton(dial->ButtonOk);
    EXPECT_FALSE(dial->IsShown());
    EXPECT_TRUE(f_showCursor.load());
    EXPECT_EQ(workState(), WORK_LOAD);
    EXPECT_EQ(readPath(f_loadFile), path);
    EXPECT_EQ((std::vector<int>{f_bcgR_choose, f_bcgG_choose, f_bcgB_choose}), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(f_findAutoBcgColor.load());
    EXPECT_TRUE(f_fixedLoadPic.load());

    // Cancel and the close box hide it and let the brush paint again.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        engineReady();
        dial->Show(true);
        dial->TextCtrl1->SetValue("/tmp/other.png");
        if (closeBox) dial->Close();
        else clickButton(dial->ButtonCancle);
        EXPECT_FALSE(dial->IsShown());
        EXPECT_TRUE(f_showCursor.load());
        EXPECT_EQ(workState(), WORK_IDLE);
        EXPECT_EQ(readPath(f_loadFile), path);
    }
}

// The canvas's Ctrl+N and Ctrl+O reach the panel, which, with nothing to
// save, shows the dialogs at once; the Open dialog fills in the saved path when it is shown, and a
// dialog already open is only brought to the front, keeping what the user
// has typed into it.
TEST_F(NewOpenDialogs, ThePanelShowsTheDialogsForTheCanvasKeys) {
    panel->newDial->TextCtrl1->SetValue("1234");
    panel->NewDialog();
    EXPECT_TRUE(panel->newDial->IsShown());
    EXPECT_EQ(panel->newDial->TextCtrl1->GetValue(), "1234");

    writePath(f_saveFile, "/tmp/work/saved.png");
    gFileSaved = true;
    panel->LoadDialog();
    EXPECT_TRUE(panel->loadDial->IsShown());
    EXPECT_EQ(panel->loadDial->TextCtrl1->GetValue(), "/tmp/work/saved.png");
    panel->loadDial->TextCtrl1->SetValue("/tmp/elsewhere.png");
    panel->LoadDialog();  // already shown
    EXPECT_EQ(panel->loadDial->TextCtrl1->GetValue(), "/tmp/elsewhere.png");
    panel->loadDial->Show(false);
    panel->LoadDialog();  // shown anew: filled in again
    EXPECT_EQ(panel->loadDial->TextCtrl1->GetValue(), "/tmp/work/saved.png");
}

}  // namespace
