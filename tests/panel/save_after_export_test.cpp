// An export's transparency choices are for that export alone: a later save,
// whichever way the user asks for it, writes the artwork as it is, and the
// canvas title keeps showing the artwork's own transparency. The panel and
// the dialogs run as the user drives them; the engine, headless, serves each
// request they make.
#include "PanelTestSupport.h"

#include <memory>

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "core/MyOfAppGlutWindow.h"
#include "core/corvelApp.h"
#include "core/files/SettingsHandler.h"
#include "dialogs/ExportDialog.h"
#include "ofw/ofImage.h"

namespace {

class SaveAfterExport : public PanelTest {
protected:
    void SetUp() override {
        MyOfAppGlutWindow::bCloseEvent = false;
        PanelTest::SetUp();
        engine = std::make_unique<corvelApp>();
        engine->settings = new SettingsHandler();
        f_maxTextureSize = 4096;
    }
    void TearDown() override {
        engine->clearMemory();
        delete engine->settings;
        engine.reset();
        PanelTest::TearDown();
        MyOfAppGlutWindow::bCloseEvent = false;
    }

    // The engine's next frame as far as saving goes: a save or export
    // request is carried out.
    void serve() {
        serveRequests();
        if (workState() == WORK_SAVE) engine->saveArtwork();
        ASSERT_EQ(workState(), WORK_IDLE);
    }
    // A transparent 3 by 2 artwork on black whose pixels differ in colour
    // and transparency; changed, and saved once under a name as work.png.
    void makeTransparentArtwork() {
        f_sx = 3;
        f_sy = 2;
        f_alphaBCG = f_alphaBCGsave = 1;
        f_bcgR = f_bcgG = f_bcgB = 0;
        requestWork(WORK_NEW);
        engine->newArtwork();
        ASSERT_EQ(workState(), WORK_IDLE);
        unsigned char* p = engine->artworkImage.getPixels();
        const unsigned char pixels[6][4] = {{51, 25, 0, 60},  {200, 10, 90, 0},   {0, 0, 0, 255},
                                            {12, 34, 56, 128}, {255, 255, 255, 1}, {90, 60, 30, 200}};
        for (int i = 0; i < 6; ++i)
            for (int c = 0; c < 4; ++c) p[i * 4 + c] = pixels[i][c];
        artwork.assign(&pixels[0][0], &pixels[0][0] + 24);
        std::filesystem::remove(file("work.png"));  // no overwrite question
        answerSelector(file("work.png"));
        panel->SaveDialog();
        serve();
        ASSERT_EQ(readBack(file("work.png")), artwork);
        f_changedPicture = true;  // painted on since
    }
    // The export dialog, as the user fills it in: a format, the alpha box,
    // the straight box, a name.
    void exportAs(wxRadioButton* ExportDialog::*format, bool alpha, bool straight, const std::string& name) {
        ExportDialog* d = panel->exportDialog;
        std::filesystem::remove(file(name));  // no overwrite question
        selectMenu(panel, CorvelFrame::idFileExport);
        ASSERT_TRUE(d->IsShown());
        tick(d->CheckBoxSaveAlpha, alpha);
        pick(d->*format);
        if (alpha) tick(d->CheckBoxSaveAlphaStraight, straight);
        answerSelector(file(name));
        clickButton(d->ButtonOk);
        serve();
    }
    void answerSelector(const std::string& path) {
        choosers::FileAnswer a;
        a.path = wxString::FromUTF8(path);
        fileAnswers.push_back(a);
    }
    std::string file(const std::string& name) { return (dir / name).string(); }
    // A picture's pixels as R, G, B(, A) bytes, top row first; empty when
    // it cannot be read.
    static std::vector<int> readBack(const std::string& path) {
        ofImage img;
        if (!img.loadImage(path)) return {};
        const int n = img.bpp / 8;
        const unsigned char* p = img.getPixels();
        return std::vector<int>(p, p + std::size_t(img.getWidth()) * img.getHeight() * n);
    }

    // A save under the artwork's name, asked for in one of the ways a user
    // has: the canvas's Ctrl+S (and the Yes of the canvas's close question)
    // reach the panel's Save through the engine's forwarder.
    enum How { CanvasCtrlS, CloseQuestionYes, MenuSave };
    void saveBy(How how) {
        switch (how) {
            case CanvasCtrlS:
                panel->Save();
                break;
            case CloseQuestionYes: {
                boxAnswers.push_back(plat::ID_YES);
                wxCloseEvent event(wxEVT_CLOSE_WINDOW, panel->GetId());
                event.SetEventObject(panel);
                event.SetCanVeto(true);
                panel->GetEventHandler()->ProcessEvent(event);
                break;
            }
            case MenuSave:
                selectMenu(panel, CorvelFrame::idFileSave);
                break;
        }
    }

    std::unique_ptr<corvelApp> engine;
    std::vector<int> artwork;
};

}  // namespace

TEST_F(SaveAfterExport, TheNextSaveWritesTheArtworkWithItsOwnTransparency) {
    struct Export {
        const char* what;
        wxRadioButton* ExportDialog::*format;
        bool alpha, straight;
        const char* name;
    } exports[] = {
        {"JPG, which has no alpha", &ExportDialog::RadioButtonJPG, false, false, "flat.jpg"},
        {"PNG without alpha", &ExportDialog::RadioButtonPNG, false, false, "flat.png"},
        {"PNG with straight alpha", &ExportDialog::RadioButtonPNG, true, true, "straight.png"},
    };
    struct Road {
        const char* what;
        How how;
        bool closes;
    } roads[] = {
        {"Ctrl+S on the canvas", CanvasCtrlS, false},
        {"Yes to the panel's close question", CloseQuestionYes, true},
        {"File > Save", MenuSave, false},
    };
    for (const Export& e : exports) {
        for (const Road& r : roads) {
            SCOPED_TRACE(std::string(e.what) + ", then " + r.what);
            MyOfAppGlutWindow::bCloseEvent = false;
            panel->closeEvent = false;
            makeTransparentArtwork();
            exportAs(e.format, e.alpha, e.straight, e.name);
            EXPECT_TRUE(f_changedPicture) << "an export is not a save";
            const std::vector<int> exported = readBack(file(e.name));
            EXPECT_NE(exported, artwork) << "the export wrote its own choices";
            EXPECT_NE(engine->windowTitle.find("3x2 pixels with alpha"), std::string::npos) << engine->windowTitle;

            saveBy(r.how);
            serve();
            EXPECT_EQ(readBack(file("work.png")), artwork) << "the save wrote the export's choices";
            EXPECT_FALSE(f_changedPicture);
            EXPECT_EQ(MyOfAppGlutWindow::bCloseEvent.load(), r.closes);
            EXPECT_EQ(engine->windowTitle, "work.png | 3x2 pixels with alpha | FullRes | 100%");
            // The export itself was written as chosen.
            EXPECT_EQ(readBack(file(e.name)), exported);
        }
    }
}
