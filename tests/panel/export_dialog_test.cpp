// The Export dialog: which formats and alpha choices it offers for opaque and
// transparent artworks, and the road from OK to the export request.
#include "PanelTestSupport.h"

#include <fstream>

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "dialogs/ExportDialog.h"

namespace {

// Every test works on the panel's single Export dialog and on shared globals such as f_alphaBCG
// and f_workState. A box ticked in one show can still be ticked in the next, so each test sets
// what it relies on before calling show().
class ExportDialogTest : public PanelTest {
protected:
    ExportDialog* dialog() { return panel->exportDialog; }
    void show() {
        // Show(true) on a window that is already visible does nothing. Hiding first makes every
        // call a real show, which is the point where the dialog sets its boxes again from the
        // artwork.
        dialog()->Hide();
        dialog()->Show(true);
    }
    // "alpha checked/enabled, straight checked/enabled, JPG enabled" as text.
    std::string state() {
        ExportDialog* d = dialog();
        auto flag = [](bool b) { return b ? '1' : '0'; };
        // For example, "11 01 0" means alpha is ticked and enabled, straight is unticked but
        // enabled, and JPG is disabled.
        return std::string{flag(d->CheckBoxSaveAlpha->GetValue()), flag(d->CheckBoxSaveAlpha->IsEnabled()), ' ',
                           flag(d->CheckBoxSaveAlphaStraight->GetValue()),
                           flag(d->CheckBoxSaveAlphaStraight->IsEnabled()), ' ',
                           flag(d->RadioButtonJPG->IsEnabled())};
    }
    void answerSelector(const std::string& path) {
        // Only the path is set, so the answer keeps the default filter. Each answer is queued in
        // fileAnswers for a later file selector to take.
        choosers::FileAnswer a;
        a.path = wxString::FromUTF8(path);
        fileAnswers.push_back(a);
    }
    std::string file(const std::string& name) { return (dir / name).string(); }
};

TEST_F(ExportDialogTest, IsBuiltWithItsTitleChoicesAndTexts) {
    ExportDialog* d = dialog();
    EXPECT_EQ(d->GetTitle(), "Export");
    EXPECT_FALSE(d->IsShown());
    EXPECT_TRUE(d->RadioButtonPNG->GetValue());
    EXPECT_EQ(d->CheckBoxSaveAlpha->GetLabel(), "Transparent background (alpha)");
    EXPECT_EQ(d->CheckBoxSaveAlphaStraight->GetLabel(), "Straight alpha (unpremultiplied)");
    EXPECT_EQ(d->StaticText1->GetLabel(),
              "Export is for exporting artwork to third party applications.\n"
              "- Straight alpha: Use for composing artwork with other\n"
              " pictures. Works best with black or white background color.\n");
    // This pins that the Cancel button carries the dialog's own id, and the next line shows that
    // this id differs from the stock wxID_CANCEL.
    EXPECT_EQ(d->ButtonCancle->GetId(), ExportDialog::wxID_CANCLE);
    EXPECT_NE(ExportDialog::wxID_CANCLE, wxID_CANCEL);
    EXPECT_EQ(state(), "00 00 1");  // an opaque artwork
}

TEST_F(ExportDialogTest, TheAlphaChoicesFollowTheArtworkAndTheFormat) {
    ExportDialog* d = dialog();
    // Transparent artwork: alpha on, JPG off; the straight box as the user left it.
    f_alphaBCG = 1;
    show();
    EXPECT_EQ(state(), "11 01 0");
    // The straight box is ticked while the dialog is visible. The hide and show that follow check
    // that this choice survives a new show, while the alpha box is set again.
    tick(d->CheckBoxSaveAlphaStraight, true);
    d->Hide();
    show();
    EXPECT_EQ(state(), "11 11 0");
    // Unticking alpha offers JPG again and withdraws the straight box.
    tick(d->CheckBoxSaveAlpha, false);
    EXPECT_EQ(state(), "01 00 1");
    tick(d->CheckBoxSaveAlpha, true);
    EXPECT_EQ(state(), "11 01 0");
    // JPG: both boxes off.
    tick(d->CheckBoxSaveAlpha, false);
    pick(d->RadioButtonJPG);
    EXPECT_EQ(state(), "00 00 1");
    // PNG after JPG on a transparent artwork: both boxes offered, unticked.
    pick(d->RadioButtonPNG);
    EXPECT_EQ(state(), "01 01 1");
    // Every show sets the alpha box again from the artwork.
    show();
    EXPECT_EQ(state(), "11 01 0");
    // An opaque artwork: nothing to keep transparent.
    f_alphaBCG = 0;
    show();
    EXPECT_EQ(state(), "00 00 1");
    // On an opaque artwork TIF changes nothing: both alpha boxes stay off and JPG stays enabled.
    pick(d->RadioButtonTIF);
    EXPECT_EQ(state(), "00 00 1");
}

TEST_F(ExportDialogTest, JpgChosenBeforeTheArtworkTurnedTransparentStaysWithoutAlpha) {
    ExportDialog* d = dialog();
    f_alphaBCG = 0;
    show();
    pick(d->RadioButtonJPG);
    d->Hide();
    f_alphaBCG = 1;
    // Showing the dialog again on a transparent artwork does not override a JPG choice. Alpha
    // stays off, so OK sends the export with both alpha flags at 0.
    show();
    EXPECT_TRUE(d->RadioButtonJPG->GetValue());
    EXPECT_EQ(state(), "00 00 1");
    answerSelector(file("flat.jpg"));
    clickButton(d->ButtonOk);
    EXPECT_EQ(f_alphaBCGsave.load(), 0);
    EXPECT_EQ(f_premultiAlpha.load(), 0);
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
}

TEST_F(ExportDialogTest, OkAsksForANameAndRequestsTheExport) {
    struct Case {
        // This is a pointer to member, so one loop can pick each format's radio button through
        // d->*c.format.
        wxRadioButton* ExportDialog::*format;
        bool transparent, straight, saveAs;
        // The proposed name is the opened picture without its extension while gSaveAs is false.
        // Once saved, the save name is used instead: for the BMP case, "/out/saved.png" gives
        // "/out/saved". A typed name without an extension takes the format's one, so "b" becomes
        // "b.tga", while "a.png" stays as typed.
        std::string typed, exported, proposed, wildcard;
    } cases[] = {
        {&ExportDialog::RadioButtonPNG, false, false, false, "a.png", "a.png", "/pics/photo", "*.png"},
        {&ExportDialog::RadioButtonTGA, false, false, false, "b", "b.tga", "/pics/photo", "*.tga"},
        {&ExportDialog::RadioButtonTIF, true, true, false, "c", "c.tif", "/pics/photo", "*.tif"},
        {&ExportDialog::RadioButtonBMP, true, false, true, "d", "d.bmp", "/out/saved", "*.bmp"},
        {&ExportDialog::RadioButtonJPG, false, false, true, "e", "e.jpg", "/out/saved", "*.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ExportDialog* d = dialog();
        f_workState = WORK_IDLE;
        f_showCursor = false;
        fileRequests.clear();
        gSaveAs = c.saveAs;
        writePath(f_loadFile, "/pics/photo.jpg");
        writePath(f_saveFile, "/out/saved.png");
        writePath(f_exportFile, "/out/saved.png");
        f_alphaBCG = c.transparent ? 1 : 0;
        show();
        pick(d->*c.format);
        // The straight box is only touched on transparent artworks, because on opaque ones it is
        // disabled ("00 00 1").
        if (c.transparent) tick(d->CheckBoxSaveAlphaStraight, c.straight);
        answerSelector(file(c.typed));
        clickButton(d->ButtonOk);
        ASSERT_EQ(fileRequests.size(), 1u);
        // The selector is offered only the chosen format's pattern, for example "*.tif" for TIF.
        EXPECT_EQ(fileRequests[0].name.ToStdString(), c.proposed);
        EXPECT_EQ(fileRequests[0].wildcard.ToStdString(), c.wildcard);
        EXPECT_EQ(fileRequests[0].parent, d);
        EXPECT_EQ(f_workState.load(), WORK_SAVE);
        EXPECT_TRUE(f_export);
        EXPECT_EQ(readPath(f_exportFile), file(c.exported));
        EXPECT_EQ(f_alphaBCGsave.load(), c.transparent ? 1 : 0);
        EXPECT_EQ(f_premultiAlpha.load(), c.straight ? 1 : 0);
        // An export gives the artwork no save name.
        EXPECT_EQ(gSaveAs.load(), c.saveAs);
        // Only f_exportFile receives the typed name; the save name is left as it was.
        EXPECT_EQ(readPath(f_saveFile), "/out/saved.png");
        EXPECT_FALSE(d->IsShown());
        EXPECT_TRUE(f_showCursor);
    }
}

TEST_F(ExportDialogTest, NoExportWithoutAnAcceptedName) {
    ExportDialog* d = dialog();
    std::ofstream(file("taken.png")) << "x";
    struct Case {
        bool cancel;
        int answer;
        bool staysOpen;
    } cases[] = {
        {true, 0, false},                // selector cancelled
        {false, plat::ID_NO, false},     // overwrite refused
        {false, plat::ID_CANCEL, true},  // an answer the question does not offer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        boxes.clear();
        f_showCursor = false;
        show();
        // In the cancel case nothing is queued, so the selector comes back cancelled and no
        // overwrite question is asked.
        if (!c.cancel) {
            answerSelector(file("taken.png"));
            boxAnswers = {c.answer};
        }
        clickButton(d->ButtonOk);
        EXPECT_EQ(f_workState.load(), WORK_IDLE);
        EXPECT_FALSE(f_export);
        EXPECT_EQ(d->IsShown(), c.staysOpen);
        EXPECT_EQ(f_showCursor.load(), !c.staysOpen);
        if (!c.cancel) {
            ASSERT_GE(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "File already exists. Do you want to overwrite it?");
            EXPECT_EQ(boxes[0].caption, "Info");
        }
        // ID_CANCEL is not one of the question's answers. It leads to a second box, keeps the
        // dialog open and leaves the cursor hidden.
        if (c.staysOpen) {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text, "Unexpected Dialog return code!");
            EXPECT_EQ(boxes[1].caption, "info");
        }
    }
    // Yes overwrites.
    boxAnswers = {plat::ID_YES};
    // The answers are queued, so queuing this one before show() still serves the selector that OK
    // opens.
    answerSelector(file("taken.png"));
    show();
    clickButton(d->ButtonOk);
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
    EXPECT_EQ(readPath(f_exportFile), file("taken.png"));
}

TEST_F(ExportDialogTest, CancelAndTheCloseBoxHideTheDialogAndBringTheCursorBack) {
    ExportDialog* d = dialog();
    show();
    f_showCursor = false;
    clickButton(d->ButtonCancle);
    EXPECT_FALSE(d->IsShown());
    EXPECT_TRUE(f_showCursor);

    show();
    f_showCursor = false;
    // Close() goes through the dialog's close handling and must end as Cancel does: hidden, cursor
    // back, no selector and no work requested.
    d->Close();
    EXPECT_FALSE(d->IsShown());
    EXPECT_TRUE(f_showCursor);
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_EQ(f_workState.load(), WORK_IDLE);
}

TEST_F(ExportDialogTest, AfterAnExportTheNextSaveStillAsksForAName) {
    // An export does not set gSaveAs. The later Save therefore still opens a selector, the second
    // file request, which finds no queued answer and is cancelled.
    gSaveAs = false;
    show();
    answerSelector(file("copy.png"));
    clickButton(dialog()->ButtonOk);
    ASSERT_EQ(f_workState.load(), WORK_SAVE);
    f_workState = WORK_IDLE;  // the engine wrote the export
    panel->Save();
    EXPECT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(f_workState.load(), WORK_IDLE);  // cancelled
}

}  // namespace
