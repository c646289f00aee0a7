// The File and Help menus and the panel's close: the save selector's default
// name and filters, the extension a typed name receives, the overwrite
// question, the save-changes questions and the close paths.
#include "PanelTestSupport.h"

#include <fstream>
#include <sstream>
#include <thread>

#include <wx/filedlg.h>

#include "core/MyOfAppGlutWindow.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/LoadDial.h"
#include "dialogs/NewDial.h"
#include "dialogs/SettingsDialog.h"
#include "panel/FileCommands.h"

namespace {

const char* const kPlainOrder =
    "PNG files - Corvel native format (*.png)|*.png|TGA files (*.tga)|*.tga|TIFF files (*.tif)|*.tif|"
    "BMP files (*.bmp)|*.bmp|JPG files (*.jpg)|*.jpg|All files (*.*)|*.*";

class FileCommands : public PanelTest {
protected:
    void SetUp() override {
        MyOfAppGlutWindow::bCloseEvent = false;
        PanelTest::SetUp();
    }
    void TearDown() override {
        PanelTest::TearDown();
        MyOfAppGlutWindow::bCloseEvent = false;
    }

    void setPaths(bool saveAs, const std::string& load, const std::string& save) {
        gSaveAs = saveAs;
        writePath(f_loadFile, load);
        writePath(f_saveFile, save);
    }
    // Answers the next save selector with a path and a filter.
    void answerSelector(const std::string& path, int filter = 0) {
        choosers::FileAnswer a;
        a.path = wxString::FromUTF8(path);
        a.filterIndex = filter;
        fileAnswers.push_back(a);
    }
    std::string file(const std::string& name) { return (dir / name).string(); }
    void touch(const std::string& path) { std::ofstream(path) << "x"; }
    // Sends a close event to the panel; true when it was vetoed.
    bool closePanel(bool canVeto = true) {
        wxCloseEvent event(wxEVT_CLOSE_WINDOW, panel->GetId());
        event.SetEventObject(panel);
        event.SetCanVeto(canVeto);
        panel->GetEventHandler()->ProcessEvent(event);
        return event.GetVeto();
    }
};

TEST_F(FileCommands, SaveAsProposesTheNameAndOrdersTheFiltersByItsExtension) {
    struct Case {
        bool saveAs;
        std::string load, save, name, wildcard;
    } cases[] = {
        // a new artwork
        {false, "corvelArtwork.png", "corvelArtwork.png", "corvelArtwork", kPlainOrder},
        // an opened picture with an upper-case extension: JPG first
        {false, "/pics/photo.JPG", "/pics/photo.JPG", "/pics/photo",
         "JPG files (*.jpg)|*.jpg|PNG files - Corvel native format (*.png)|*.png|TGA files (*.tga)|*.tga|"
         "TIFF files (*.tif)|*.tif|BMP files (*.bmp)|*.bmp|All files (*.*)|*.*"},
        // four letters after the dot match nothing and keep the dot
        {false, "/pics/scan.tiff", "x", "/pics/scan.", kPlainOrder},
        // no dot at all: no proposed name
        {false, "/pics/noextension", "x", "", kPlainOrder},
        // once saved, the save name counts, not the opened picture's
        {true, "/pics/photo.jpg", "/out/work.tga", "/out/work",
         "TGA files (*.tga)|*.tga|PNG files - Corvel native format (*.png)|*.png|TIFF files (*.tif)|*.tif|"
         "BMP files (*.bmp)|*.bmp|JPG files (*.jpg)|*.jpg|All files (*.*)|*.*"},
        {true, "a.png", "/out/w.Tif", "/out/w",
         "TIFF files (*.tif)|*.tif|PNG files - Corvel native format (*.png)|*.png|TGA files (*.tga)|*.tga|"
         "BMP files (*.bmp)|*.bmp|JPG files (*.jpg)|*.jpg|All files (*.*)|*.*"},
        {false, "/p/a.bmp", "x", "/p/a",
         "BMP files (*.bmp)|*.bmp|PNG files - Corvel native format (*.png)|*.png|TGA files (*.tga)|*.tga|"
         "TIFF files (*.tif)|*.tif|JPG files (*.jpg)|*.jpg|All files (*.*)|*.*"},
        // shorter than four characters: the whole name
        {false, ".j", "x", ".j", kPlainOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load + " / " + c.save);
        setPaths(c.saveAs, c.load, c.save);
        fileRequests.clear();
        f_showCursor = false;
        panel->SaveDialog();  // cancelled
        ASSERT_EQ(fileRequests.size(), 1u);
        const choosers::FileRequest& r = fileRequests[0];
        EXPECT_EQ(r.name.ToStdString(), c.name);
        EXPECT_EQ(r.wildcard.ToStdString(), c.wildcard);
        EXPECT_EQ(r.parent, panel);
        EXPECT_TRUE(r.style & wxFD_SAVE);
        EXPECT_FALSE(r.style & wxFD_OVERWRITE_PROMPT);  // only our own question is asked
        // Cancelled: nothing requested, nothing asked, the cursor back.
        EXPECT_EQ(f_workState.load(), WORK_IDLE);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(f_showCursor);
        EXPECT_EQ(gSaveAs.load(), c.saveAs);
    }
}

TEST_F(FileCommands, ATypedNameWithoutExtensionTakesTheChosenFilters) {
    struct Case {
        std::string opened, typed;
        int filter;
        std::string saved;
    } cases[] = {
        {"corvelArtwork.png", "sunset", 4, "sunset.jpg"},
        {"corvelArtwork.png", "sunset", 0, "sunset.png"},
        {"corvelArtwork.png", "sunset", 2, "sunset.tif"},
        {"corvelArtwork.png", "sunset", 5, "sunset"},          // all files: as typed
        {"corvelArtwork.png", "sunset.png", 4, "sunset.png"},  // an extension of its own stays
        {"corvelArtwork.png", "my.folder/sunset", 3, "my.folder/sunset.bmp"},
        // the filters are reordered: the index counts in the shown order
        {"/pics/photo.JPG", "sunset", 0, "sunset.jpg"},
        {"/pics/photo.JPG", "sunset", 1, "sunset.png"},
        {"/pics/photo.tga", "sunset", 3, "sunset.bmp"},
    };
    std::filesystem::create_directories(dir / "my.folder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " filter " + std::to_string(c.filter) + " after " + c.opened);
        setPaths(false, c.opened, c.opened);
        f_workState = WORK_IDLE;
        answerSelector(file(c.typed), c.filter);
        panel->SaveDialog();
        EXPECT_EQ(f_workState.load(), WORK_SAVE);
        EXPECT_EQ(readPath(f_saveFile), file(c.saved));
        EXPECT_TRUE(gSaveAs);
        EXPECT_TRUE(gFileSaved);
        EXPECT_FALSE(f_export);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(FileCommands, AnExistingFileIsOverwrittenOnlyOnYes) {
    struct Case {
        int answer;
        bool saved;
        bool unexpected;
    } cases[] = {
        {plat::ID_YES, true, false},
        {plat::ID_NO, false, false},
        {plat::ID_CANCEL, false, true},  // an answer the question does not offer
    };
    // The file exists only with the extension the filter adds.
    touch(file("sunset.jpg"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        boxes.clear();
        f_workState = WORK_IDLE;
        f_showCursor = false;
        setPaths(false, "corvelArtwork.png", "corvelArtwork.png");
        boxAnswers = {c.answer};
        answerSelector(file("sunset"), 4);
        panel->SaveDialog();
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "File already exists. Do you want to overwrite it?");
        EXPECT_EQ(boxes[0].caption, "Info");
        EXPECT_EQ(boxes[0].style & (plat::MB_YESNOCANCEL | plat::MB_NO_DEFAULT), plat::MB_YESNO | plat::MB_NO_DEFAULT);
        EXPECT_EQ(f_workState.load(), c.saved ? WORK_SAVE : WORK_IDLE);
        EXPECT_EQ(gSaveAs.load(), c.saved);
        EXPECT_EQ(readPath(f_saveFile), c.saved ? file("sunset.jpg") : "corvelArtwork.png");
        if (c.unexpected) {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text, "Unexpected wxMessageDialog return code!");
            EXPECT_EQ(boxes[1].caption, "Unexpected wxMessageDialog return code!");
            EXPECT_FALSE(f_showCursor);
        } else {
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(f_showCursor);
        }
    }
}

TEST_F(FileCommands, ANameWithLettersBeyondAsciiAndBlanksComesBackAsTheNextDefault) {
    const std::string name = file("Größe été — Ωmega bild.png");
    answerSelector(name, 0);
    panel->SaveDialog();
    EXPECT_EQ(readPath(f_saveFile), name);  // stored as UTF-8
    f_workState = WORK_IDLE;
    panel->SaveDialog();  // cancelled
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests[1].name, wxString::FromUTF8(name.substr(0, name.size() - 4)));
    const wxScopedCharBuffer back = fileRequests[1].name.ToUTF8();
    EXPECT_EQ(std::string(back.data()) + ".png", name);
}

TEST_F(FileCommands, SaveWithANameAsksNothingAndKeepsTheLastOptions) {
    setPaths(true, "/pics/a.png", file("work.png"));
    f_export = true;
    f_alphaBCG = 1;
    f_alphaBCGsave = 0;
    f_premultiAlpha = 1;
    panel->Save();
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
    EXPECT_FALSE(f_export);
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(f_premultiAlpha.load(), 1);  // as the last export left them
    EXPECT_EQ(f_alphaBCGsave.load(), 0);

    // The menu's Save resets the options first.
    f_workState = WORK_IDLE;
    selectMenu(panel, CorvelFrame::idFileSave);
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
    EXPECT_EQ(f_premultiAlpha.load(), 0);
    EXPECT_EQ(f_alphaBCGsave.load(), 1);
    EXPECT_TRUE(fileRequests.empty());

    // Without a name, the menu's Save asks for one.
    f_workState = WORK_IDLE;
    gSaveAs = false;
    selectMenu(panel, CorvelFrame::idFileSave);
    EXPECT_EQ(fileRequests.size(), 1u);
    selectMenu(panel, CorvelFrame::idFileSaveAs);
    EXPECT_EQ(fileRequests.size(), 2u);
}

TEST_F(FileCommands, ASaveAskedForDuringAStrokeOrBeforeAnotherRequestIsNotLost) {
    setPaths(true, "a.png", file("work.png"));
    // During a stroke: the save waits for the stroke to end.
    f_workState = WORK_PAINTING;
    panel->Save();
    EXPECT_EQ(f_workState.load(), WORK_PAINTING);
    EXPECT_TRUE(requestsWaiting());
    f_workState = WORK_IDLE;  // the stroke ended
    serveRequests();
    EXPECT_EQ(f_workState.load(), WORK_SAVE);

    // A save as followed in the same frame by a clear: the clear waits for
    // the save instead of replacing it.
    f_workState = WORK_IDLE;
    gSaveAs = false;
    answerSelector(file("other"), 0);
    panel->SaveDialog();
    postRequest(WORK_CLEAR);
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
    EXPECT_EQ(readPath(f_saveFile), file("other.png"));
    f_workState = WORK_IDLE;
    serveRequests();
    EXPECT_EQ(f_workState.load(), WORK_CLEAR);
}

// File > New and File > Open, and the canvas's keys for them, ask to save a
// changed picture first: Yes only saves (through the selector when the
// artwork has no name yet), No goes on to the dialog, Cancel does nothing.
TEST_F(FileCommands, NewAndOpenAskToSaveChangesFirst) {
    struct Case {
        long menu;
        const char* question;
        int answer;
        bool named;
        bool dialogShown, saveRequested, selectorShown;
    } cases[] = {
        {wxID_NEW, "Do you want to save changes?", plat::ID_YES, true, false, true, false},
        {wxID_NEW, "Do you want to save changes?", plat::ID_YES, false, false, false, true},
        {wxID_NEW, "Do you want to save changes?", plat::ID_NO, true, true, false, false},
        {wxID_NEW, "Do you want to save changes?", plat::ID_CANCEL, true, false, false, false},
        {CorvelFrame::idFileLoad, "Do you want to save changes before opening artwork?", plat::ID_YES, true, false,
         true, false},
        {CorvelFrame::idFileLoad, "Do you want to save changes before opening artwork?", plat::ID_YES, false, false,
         false, true},
        {CorvelFrame::idFileLoad, "Do you want to save changes before opening artwork?", plat::ID_NO, false, true,
         false, false},
        {CorvelFrame::idFileLoad, "Do you want to save changes before opening artwork?", plat::ID_CANCEL, false,
         false, false, false},
    };
    // The menu command, or the canvas's key (Ctrl+N, Ctrl+O) as the panel
    // receives it: the canvas has stopped the brush before.
    auto command = [this](long menu, bool fromCanvas) {
        if (!fromCanvas) selectMenu(panel, menu);
        else if (menu == wxID_NEW) panel->NewDialog();
        else panel->LoadDialog();
    };
    for (bool fromCanvas : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fromCanvas ? "the canvas key, " : "the menu, ") + c.question + " answer " +
                         std::to_string(c.answer));
            wxDialog* dialog = c.menu == wxID_NEW ? static_cast<wxDialog*>(panel->newDial)
                                                  : static_cast<wxDialog*>(panel->loadDial);
            dialog->Hide();
            boxes.clear();
            fileRequests.clear();
            f_workState = WORK_IDLE;
            f_showCursor = !fromCanvas;
            f_changedPicture = true;
            setPaths(c.named, "a.png", file("work.png"));
            boxAnswers = {c.answer};
            command(c.menu, fromCanvas);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.question);
            EXPECT_EQ(boxes[0].caption, "Info");
            EXPECT_EQ(boxes[0].style & plat::MB_YESNOCANCEL, plat::MB_YESNOCANCEL);
            EXPECT_EQ(dialog->IsShown(), c.dialogShown);
            // The brush stops for the dialog, and only for it.
            EXPECT_EQ(f_showCursor.load(), !c.dialogShown);
            EXPECT_EQ(f_workState.load(), c.saveRequested ? WORK_SAVE : WORK_IDLE);
            EXPECT_EQ(fileRequests.size(), c.selectorShown ? 1u : 0u);
        }
        // An unchanged picture: the dialog at once, no question.
        for (long menu : {long(wxID_NEW), CorvelFrame::idFileLoad}) {
            SCOPED_TRACE(std::string(fromCanvas ? "the canvas key, " : "the menu, ") + "unchanged");
            wxDialog* dialog = menu == wxID_NEW ? static_cast<wxDialog*>(panel->newDial)
                                                : static_cast<wxDialog*>(panel->loadDial);
            dialog->Hide();
            boxes.clear();
            f_changedPicture = false;
            f_showCursor = !fromCanvas;
            command(menu, fromCanvas);
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(dialog->IsShown());
            EXPECT_FALSE(f_showCursor);
            dialog->Hide();
        }
    }
}

TEST_F(FileCommands, ExportAndSettingsShowTheirDialogs) {
    f_showCursor = true;
    selectMenu(panel, CorvelFrame::idFileExport);
    EXPECT_TRUE(panel->exportDialog->IsShown());
    EXPECT_FALSE(f_showCursor);
    panel->exportDialog->Hide();

    f_showCursor = true;
    selectMenu(panel, CorvelFrame::ID_MENUITEMSETUP);
    EXPECT_TRUE(panel->settingsDialog->IsShown());
    EXPECT_TRUE(f_showCursor);  // untouched
    panel->settingsDialog->Hide();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileCommands, ClosingAsksOnlyForAChangedPicture) {
    struct Case {
        bool changed;
        bool named;
        int answer;
        bool canVeto;
        bool exits, vetoed, saveRequested, closePending;
    } cases[] = {
        {false, false, plat::ID_CANCEL, true, true, false, false, false},   // unchanged: ends, no question
        {true, true, plat::ID_YES, true, false, true, true, true},          // saves, ends after the save
        {true, false, plat::ID_YES, true, false, true, false, false},       // selector cancelled: close dropped
        {true, true, plat::ID_NO, true, true, false, false, false},
        {true, true, plat::ID_CANCEL, true, false, true, false, false},     // both windows stay
        {true, true, plat::ID_CANCEL, false, true, false, false, false},    // a close that cannot wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.changed) + std::to_string(c.named) + " answer " + std::to_string(c.answer) +
                     " veto " + std::to_string(c.canVeto));
        exits.clear();
        boxes.clear();
        fileRequests.clear();
        f_workState = WORK_IDLE;
        MyOfAppGlutWindow::bCloseEvent = false;
        f_changedPicture = c.changed;
        setPaths(c.named, "a.png", file("work.png"));
        boxAnswers = {c.answer};
        const bool vetoed = closePanel(c.canVeto);
        if (c.changed) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Do you want to save changes before closing?");
            EXPECT_EQ(boxes[0].caption, "Info");
            EXPECT_EQ(boxes[0].style & plat::MB_YESNOCANCEL, plat::MB_YESNOCANCEL);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(exits, c.exits ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(vetoed, c.vetoed);
        EXPECT_EQ(f_workState.load(), c.saveRequested ? WORK_SAVE : WORK_IDLE);
        EXPECT_EQ(MyOfAppGlutWindow::bCloseEvent.load(), c.closePending);
        EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(panel));  // the panel stays
    }
}

TEST_F(FileCommands, YesThroughTheSelectorSavesAndLeavesTheCloseToTheSave) {
    f_changedPicture = true;
    boxAnswers = {plat::ID_YES};
    answerSelector(file("closing"), 0);
    EXPECT_TRUE(closePanel());
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
    EXPECT_EQ(readPath(f_saveFile), file("closing.png"));
    EXPECT_TRUE(MyOfAppGlutWindow::bCloseEvent);
    EXPECT_TRUE(exits.empty());
}

TEST_F(FileCommands, ARefusedOverwriteOrCancelledSelectorGivesUpAPendingClose) {
    // The canvas's close question marks the close and then asks for a save.
    touch(file("taken.png"));
    for (int overwrite : {0, int(plat::ID_NO)}) {
        SCOPED_TRACE(overwrite);
        MyOfAppGlutWindow::bCloseEvent = true;
        panel->SetCloseEvent(true);
        if (overwrite) {
            answerSelector(file("taken.png"), 0);
            boxAnswers = {overwrite};
        }
        panel->Save();
        EXPECT_FALSE(MyOfAppGlutWindow::bCloseEvent);
        EXPECT_FALSE(panel->closeEvent);
        EXPECT_EQ(f_workState.load(), WORK_IDLE);
    }
    // A later save no longer ends the program: nothing is pending.
    answerSelector(file("later"), 0);
    panel->Save();
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
    EXPECT_FALSE(MyOfAppGlutWindow::bCloseEvent);
}

TEST_F(FileCommands, HelpOpensTheManualAndTheWebPage) {
    panel->HelpSelected();
    selectMenu(panel, wxID_HELP);
    const std::string manual = (std::filesystem::current_path() / "Documents/CorvelManual.pdf").string();
    EXPECT_EQ(opened, (std::vector<std::string>{manual, manual}));
    opened.clear();
    selectMenu(panel, CorvelFrame::ID_MENUONLINE);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kCorvelOnlineAddress);
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
}

// The real opener: the desktop's xdg-open, started without a shell, gets the
// manual's path as one argument even with blanks and quotes in it.
TEST_F(FileCommands, TheManualsPathReachesTheDesktopOpenerAsOneArgument) {
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path record = dir / "args";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".tmp'\nmv '"
               << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::filesystem::path odd = dir / "my \"art\" $HOME; room";
    std::filesystem::create_directories(odd);
    std::filesystem::current_path(odd);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    plat::Services s = plat::currentServices();
    s.openWithDesktop = nullptr;
    plat::setServices(s);

    panel->HelpSelected();
    for (int i = 0; i < 100 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    setenv("PATH", oldPath.c_str(), 1);
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + (odd / "Documents/CorvelManual.pdf").string() + "\n");
}

TEST(Manual, IsAPdfThatPdfinfoAccepts) {
    const std::string pdf = std::string(CORVEL_SOURCE_DIR) + "/Documents/CorvelManual.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string command = "pdfinfo '" + pdf + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(pclose(p), 0) << out;
    EXPECT_NE(out.find("Pages:"), std::string::npos) << out;
}

}  // namespace

TEST_F(FileCommands, ACancelledSaveAsLeavesNoExportOptionsForTheNextSave) {
    // A transparent artwork was exported with straight alpha; then Save as is
    // cancelled and the canvas's Ctrl+S saves under the name it has.
    setPaths(true, "/pics/a.png", file("work.png"));
    f_alphaBCG = 1;
    f_alphaBCGsave = 0;
    f_premultiAlpha = 1;
    for (const char* road : {"cancelled selector", "refused overwrite"}) {
        SCOPED_TRACE(road);
        f_alphaBCGsave = 0;
        f_premultiAlpha = 1;
        if (std::string(road) == "refused overwrite") {
            touch(file("taken.png"));
            answerSelector(file("taken.png"));
            boxAnswers.push_back(plat::ID_NO);
        }
        panel->SaveDialog();
        EXPECT_EQ(f_workState.load(), WORK_IDLE);
        EXPECT_EQ(f_premultiAlpha.load(), 0);
        EXPECT_EQ(f_alphaBCGsave.load(), 1);
    }

    // An export still waiting for the engine keeps its own options: the
    // reset takes its turn behind it.
    f_workState = WORK_PAINTING;
    postRequest(WORK_SAVE, [] {
        f_alphaBCGsave = 0;
        f_premultiAlpha = 1;
        f_export = true;
    });
    panel->SaveDialog();  // cancelled
    f_workState = WORK_IDLE;  // the stroke ended
    serveRequests();
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
    EXPECT_EQ(f_premultiAlpha.load(), 1);  // the export goes out as chosen
    f_workState = WORK_IDLE;  // the export is written
    serveRequests();
    EXPECT_FALSE(requestsWaiting());
    EXPECT_EQ(f_premultiAlpha.load(), 0);  // and then the options are reset
    EXPECT_EQ(f_alphaBCGsave.load(), 1);
    EXPECT_EQ(f_workState.load(), WORK_IDLE);
}

TEST_F(FileCommands, TheOpenDialogsFilterReachesTheFileSelectorInAFormItTakes) {
    // The Open dialog's filter list ends in "|"; the toolkit's selector stops
    // with an assertion on that and must be given the list without it.
    static int failures;
    failures = 0;
    wxAssertHandler_t old = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++failures; });
    struct Case {
        const char* given;
        const char* toolkit;
    } cases[] = {
        {"A (*.a)|*.a|", "A (*.a)|*.a"},
        {"A (*.a)|*.a|B (*.b)|*.b||", "A (*.a)|*.a|B (*.b)|*.b"},
        {"A (*.a)|*.a", "A (*.a)|*.a"},
    };
    for (const Case& c : cases) EXPECT_EQ(choosers::toolkitWildcard(c.given), c.toolkit) << c.given;

    const wxString wildcard = choosers::toolkitWildcard(panel->loadDial->fileFilter);
    wxArrayString descriptions, patterns;
    EXPECT_EQ(wxParseCommonDialogsFilter(wildcard, descriptions, patterns), 6);
    {
        wxFileDialog selector(panel->loadDial, "Choose a file", dir.string(), "", wildcard, wxFD_OPEN);
    }
    wxSetAssertHandler(old);
    EXPECT_EQ(failures, 0);
}
