// The Gradient dialog: its preview picture, the colour stack behind it, the
// stops and their check boxes, the timing slider, and what OK and Cancel
// hand over or put back.
#include "PanelTestSupport.h"

#include <wx/checkbox.h>
#include <wx/statbmp.h>

#include "dialogs/ColorStack.h"
#include "dialogs/GradientDialog.h"

namespace {

using GradientDialogTest = PanelTest;

// Nine colours far apart from each other, one per stop.
const wxColour kStopColours[9] = {
    wxColour(255, 0, 0), wxColour(0, 255, 0),   wxColour(0, 0, 255),
    wxColour(255, 255, 0), wxColour(0, 255, 255), wxColour(255, 0, 255),
    wxColour(128, 0, 0), wxColour(0, 128, 0),   wxColour(0, 0, 128),
};

// Only the listed stops (1..9) enabled, each in its colour above.
void useStops(GradientDialog* d, std::initializer_list<int> stops) {
    for (int i = 0; i < 9; ++i) {
        d->gradientArray[i] = kStopColours[i];
        d->checkBoxStateArray[i] = false;
    }
    for (int s : stops) d->checkBoxStateArray[s - 1] = true;
}

// A check box clicked by the user: its new state, then the event.
void clickCheckBox(wxCheckBox* box, bool checked) {
    box->SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(checked ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

std::vector<int> pixel(const wxImage& image, int x) {
    int y = image.GetHeight() / 2;
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

std::string imageBytes(const wxBitmap& bitmap) {
    wxImage image = bitmap.ConvertToImage();
    return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetWidth() * image.GetHeight() * 3);
}

// What a run of columns shows: from the colour of stop `from` at `left` to
// that of stop `to` over `width` columns (a solid run when both are equal);
// only the columns [left, end) are visible.
struct Span {
    int left, end;
    int from, to;
    int width;
};

struct Layout {
    const char* name;
    int w, h;
    std::vector<int> stops;
    std::vector<Span> runs;
    int freshColumn;  // -1: every column is covered
};

// The runs of every stop set, at the dialog's preview size and at the
// panel's swatch size; later rectangles cover earlier ones, and what lies
// beyond the right edge is clipped.
const Layout kLayouts[] = {
    {"defaults 1 5 9", 305, 30, {1, 5, 9}, {{0, 152, 1, 5, 152}, {152, 304, 5, 9, 152}}, 304},
    {"all nine", 305, 30, {1, 2, 3, 4, 5, 6, 7, 8, 9},
     {{0, 38, 1, 2, 38}, {38, 76, 2, 3, 38}, {76, 114, 3, 4, 38}, {114, 152, 4, 5, 38}, {152, 190, 5, 6, 38},
      {190, 228, 6, 7, 38}, {228, 266, 7, 8, 38}, {266, 304, 8, 9, 38}},
     304},
    {"2 5 8", 305, 30, {2, 5, 8},
     {{0, 38, 2, 2, 0}, {38, 152, 2, 5, 114}, {152, 266, 5, 8, 114}, {266, 304, 8, 8, 0}}, 304},
    {"1 9 clipped", 305, 30, {1, 9}, {{0, 19, 1, 1, 0}, {19, 305, 1, 9, 305}}, -1},
    {"3 6", 305, 30, {3, 6}, {{0, 95, 3, 3, 0}, {95, 209, 3, 6, 114}, {209, 305, 6, 6, 0}}, -1},
    {"4 5", 305, 30, {4, 5}, {{0, 133, 4, 4, 0}, {133, 171, 4, 5, 38}, {171, 305, 5, 5, 0}}, -1},
    {"only 5", 305, 30, {5}, {{0, 305, 5, 5, 0}}, -1},
    {"swatch 1 5 9", 49, 50, {1, 5, 9}, {{0, 24, 1, 5, 24}, {24, 48, 5, 9, 24}}, 48},
    {"swatch 1 9", 49, 50, {1, 9}, {{0, 3, 1, 1, 0}, {3, 49, 1, 9, 49}}, -1},
};

TEST_F(GradientDialogTest, PictureLaysTheEnabledStopsOutInTheirRuns) {
    GradientDialog* d = panel->gradientDialog;
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        useStops(d, {});
        for (int s : layout.stops) d->checkBoxStateArray[s - 1] = true;
        wxBitmap bitmap = d->GradientBitmap(layout.w, layout.h);
        ASSERT_EQ(bitmap.GetWidth(), layout.w);
        ASSERT_EQ(bitmap.GetHeight(), layout.h);
        wxImage image = bitmap.ConvertToImage();
        // Every row is the same.
        for (int x : {0, layout.w / 2, layout.w - 1}) {
            const int y0 = 0, y1 = layout.h - 1;
            EXPECT_EQ(image.GetRed(x, y0), image.GetRed(x, y1));
            EXPECT_EQ(image.GetBlue(x, y0), image.GetBlue(x, y1));
        }
        for (const Span& run : layout.runs) {
            const wxColour& a = kStopColours[run.from - 1];
            const wxColour& b = kStopColours[run.to - 1];
            for (int x = run.left; x < run.end; ++x) {
                std::vector<int> got = pixel(image, x);
                if (run.from == run.to) {
                    ASSERT_EQ(got, rgbOf(a)) << "column " << x;
                    continue;
                }
                // Linear from a at the run's left edge to b at its right edge.
                const double f = (x + 0.5 - run.left) / run.width;
                const int want[3] = {int(a.Red() + f * (b.Red() - a.Red())),
                                     int(a.Green() + f * (b.Green() - a.Green())),
                                     int(a.Blue() + f * (b.Blue() - a.Blue()))};
                const int tolerance = 2 + 255 / run.width;
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(got[c], want[c], tolerance) << "column " << x << " channel " << c;
            }
        }
        // The column no rectangle reaches shows the fresh picture, which
        // starts in the last enabled stop's colour.
        if (layout.freshColumn >= 0) {
            EXPECT_EQ(pixel(image, layout.freshColumn), rgbOf(kStopColours[layout.stops.back() - 1]));
        }
    }
}

TEST(ColorStack, PushPopAndTextFromTheBottomUp) {
    wxColorStack stack(3);
    EXPECT_TRUE(stack.is_empty());
    EXPECT_EQ(stack.toString(), "");
    // Empty: white, and it stays empty.
    wxColour white = stack.pop();
    EXPECT_EQ(rgbOf(white), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(white.Alpha(), 255);
    EXPECT_TRUE(stack.is_empty());

    stack.push(wxColour(213, 25, 32));
    EXPECT_EQ(stack.toString(), "0. element of the array -> rgb(213, 25, 32)\n");
    stack.push(wxColour(4, 167, 225));
    stack.push(wxColour(1, 2, 3));
    EXPECT_EQ(stack.toString(),
              "0. element of the array -> rgb(213, 25, 32)\n"
              "1. element of the array -> rgb(4, 167, 225)\n"
              "2. element of the array -> rgb(1, 2, 3)\n");
    EXPECT_EQ(rgbOf(stack.pop()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rgbOf(stack.pop()), (std::vector<int>{4, 167, 225}));
    EXPECT_EQ(rgbOf(stack.pop()), (std::vector<int>{213, 25, 32}));
    EXPECT_TRUE(stack.is_empty());
    EXPECT_EQ(rgbOf(stack.pop()), (std::vector<int>{255, 255, 255}));
}

TEST(ColorStackDeathTest, PushOntoAFullStackStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            wxColorStack stack(1);
            stack.push(wxColour(1, 1, 1));
            stack.push(wxColour(2, 2, 2));
        },
        "counter < max_size");
}

// Shown as the panel shows it: gradient mode, then the swatch.
void showFromPanel(CorvelFrame* panel) {
    clickButton(panel->Button6);
    clickButton(panel->BitmapButton1);
}

TEST_F(GradientDialogTest, FirstOkHandsTheDefaultStopsToTheEngine) {
    GradientDialog* d = panel->gradientDialog;
    showFromPanel(panel);
    ASSERT_TRUE(d->IsShown());
    f_setPalette = false;
    f_showCursor = false;
    clickButton(d->ButtonOk);

    EXPECT_FALSE(d->IsShown());
    EXPECT_TRUE(f_setPalette.load());
    EXPECT_TRUE(f_showCursor.load());
    EXPECT_FLOAT_EQ(f_perpixelzTime.load(), 3.0f);
    struct Key {
        int at, r, g, b;
    } keys[] = {{0, 213, 25, 32}, {1600, 4, 167, 225}, {3200, 213, 25, 32}};
    int marked = 0, coloured = 0;
    for (int k = 0; k < PALETTE_SIZE; ++k) {
        marked += paletteSet[k];
        coloured += (paletteRadd[k] | paletteGadd[k] | paletteBadd[k]) != 0;
    }
    EXPECT_EQ(marked, 3);
    EXPECT_EQ(coloured, 3);
    for (const Key& key : keys) {
        SCOPED_TRACE(key.at);
        EXPECT_EQ(paletteSet[key.at], 1);
        EXPECT_EQ(paletteRadd[key.at], key.r);
        EXPECT_EQ(paletteGadd[key.at], key.g);
        EXPECT_EQ(paletteBadd[key.at], key.b);
    }
    // The palette lock is free again for the engine.
    EXPECT_TRUE(gPaletteLock.try_lock());
    gPaletteLock.unlock();
    // The panel's swatch shows the three-stop gradient at 49 by 50.
    wxBitmap swatch = panel->BitmapButton1->GetBitmapLabel();
    EXPECT_EQ(swatch.GetSize(), wxSize(49, 50));
    EXPECT_EQ(imageBytes(swatch), imageBytes(d->GradientBitmap(49, 50)));
}

TEST_F(GradientDialogTest, OkOverwritesEarlierKeysAndSkipsDisabledStops) {
    GradientDialog* d = panel->gradientDialog;
    {
        std::lock_guard<std::mutex> lock(gPaletteLock);
        for (int k = 0; k < PALETTE_SIZE; ++k) paletteSet[k] = paletteRadd[k] = 7;
    }
    showFromPanel(panel);
    clickCheckBox(d->stopCheckBoxes[1], true);   // stop 2 at 400
    clickCheckBox(d->stopCheckBoxes[4], false);  // stop 5 off
    clickButton(d->ButtonOk);
    std::vector<int> keys;
    for (int k = 0; k < PALETTE_SIZE; ++k)
        if (paletteSet[k]) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int>{0, 400, 3200}));
    EXPECT_EQ(paletteRadd[400], 222);
    EXPECT_EQ(paletteRadd[1600], 0);
    EXPECT_EQ(paletteRadd[1], 0);
}

TEST_F(GradientDialogTest, TimingFollowsTheBoxAndTheSliderSurvivesCancel) {
    GradientDialog* d = panel->gradientDialog;
    // Box cleared: no timing, whatever the slider shows.
    showFromPanel(panel);
    scrollSlider(d->SliderTime, 9);
    d->CheckBoxUseTime->SetValue(false);
    clickButton(d->ButtonOk);
    EXPECT_FLOAT_EQ(f_perpixelzTime.load(), 0.0f);

    // Slider at 7, Cancel: the controls go back, the value stays for the next OK.
    d->CheckBoxUseTime->SetValue(true);
    scrollSlider(d->SliderTime, 3, wxEVT_SCROLL_CHANGED);
    clickButton(panel->BitmapButton1);
    scrollSlider(d->SliderTime, 7);
    EXPECT_EQ(d->StaticTextTimeValue->GetLabel(), "7");
    EXPECT_FLOAT_EQ(f_perpixelzTimeVal.load(), 7.0f);
    clickButton(d->ButtonCancel);
    EXPECT_FALSE(d->IsShown());
    EXPECT_EQ(d->SliderTime->GetValue(), 3);
    EXPECT_EQ(d->StaticTextTimeValue->GetLabel(), "3");
    clickButton(panel->BitmapButton1);
    clickButton(d->ButtonOk);
    EXPECT_EQ(d->SliderTime->GetValue(), 3);
    EXPECT_FLOAT_EQ(f_perpixelzTime.load(), 7.0f);
}

TEST_F(GradientDialogTest, TheLastEnabledStopCannotBeCleared) {
    GradientDialog* d = panel->gradientDialog;
    showFromPanel(panel);
    clickCheckBox(d->stopCheckBoxes[0], false);
    clickCheckBox(d->stopCheckBoxes[8], false);
    EXPECT_FALSE(d->checkBoxStateArray[0]);
    EXPECT_FALSE(d->checkBoxStateArray[8]);
    EXPECT_TRUE(d->isLastCheckBox());
    const std::string before = imageBytes(d->StaticBitmap1->GetBitmap());
    clickCheckBox(d->stopCheckBoxes[4], false);
    EXPECT_TRUE(d->stopCheckBoxes[4]->GetValue());
    EXPECT_TRUE(d->checkBoxStateArray[4]);
    EXPECT_EQ(imageBytes(d->StaticBitmap1->GetBitmap()), before);
    // The preview is the one colour of stop 5 from edge to edge.
    wxImage preview = d->StaticBitmap1->GetBitmap().ConvertToImage();
    for (int x : {0, 152, 304}) EXPECT_EQ(pixel(preview, x), (std::vector<int>{4, 167, 225})) << x;
}

TEST_F(GradientDialogTest, PickingAColourEnablesItsStopAndCancelPutsEverythingBack) {
    GradientDialog* d = panel->gradientDialog;
    showFromPanel(panel);
    const std::string shownPreview = imageBytes(d->StaticBitmap1->GetBitmap());

    // A cancelled colour dialog changes nothing.
    colourAnswers.push_back(wxNullColour);
    clickButton(d->stopButtons[2]);
    EXPECT_FALSE(d->checkBoxStateArray[2]);
    EXPECT_FALSE(d->stopCheckBoxes[2]->GetValue());
    EXPECT_EQ(imageBytes(d->StaticBitmap1->GetBitmap()), shownPreview);

    // OK on the colour the stop already has still enables it.
    colourAnswers.push_back(wxColour(222, 197, 26));
    clickButton(d->stopButtons[2]);
    ASSERT_EQ(colourRequests.size(), 2u);
    EXPECT_EQ(rgbOf(colourRequests[1].GetColour()), (std::vector<int>{222, 197, 26}));
    EXPECT_TRUE(colourRequests[1].GetChooseFull());
    EXPECT_EQ(rgbOf(colourRequests[1].GetCustomColour(15)), (std::vector<int>{240, 240, 240}));
    EXPECT_TRUE(d->checkBoxStateArray[2]);
    EXPECT_TRUE(d->stopCheckBoxes[2]->GetValue());
    EXPECT_NE(imageBytes(d->StaticBitmap1->GetBitmap()), shownPreview);

    colourAnswers.push_back(wxColour(10, 20, 30));
    clickButton(d->stopButtons[0]);
    EXPECT_EQ(rgbOf(d->gradientArray[0]), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(d->stopButtons[0]->GetBitmapLabel().GetSize(), wxSize(20, 20));
    EXPECT_EQ(rgbOf(pictureColour(d->stopButtons[0])), (std::vector<int>{10, 20, 30}));
    clickCheckBox(d->stopCheckBoxes[4], false);
    d->CheckBoxUseTime->SetValue(false);
    scrollSlider(d->SliderTime, 8);

    // Showing it again while it is up takes no new copy.
    clickButton(panel->BitmapButton1);
    clickButton(d->ButtonCancel);

    const bool enabled[9] = {true, false, false, false, true, false, false, false, true};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d->checkBoxStateArray[i], enabled[i]);
        EXPECT_EQ(d->stopCheckBoxes[i]->GetValue(), enabled[i]);
        EXPECT_EQ(d->stopButtons[i]->GetBitmapLabel().GetSize(), wxSize(25, 25));
        EXPECT_EQ(rgbOf(pictureColour(d->stopButtons[i])), rgbOf(d->gradientArray[i]));
    }
    EXPECT_EQ(rgbOf(d->gradientArray[0]), (std::vector<int>{213, 25, 32}));
    EXPECT_EQ(imageBytes(d->StaticBitmap1->GetBitmap()), shownPreview);
    EXPECT_TRUE(d->CheckBoxUseTime->GetValue());
    EXPECT_EQ(d->SliderTime->GetValue(), 3);
    EXPECT_TRUE(f_showCursor.load());
    // Cancel hands nothing to the engine.
    EXPECT_FALSE(f_setPalette.load());
    EXPECT_EQ(paletteSet[0], 0);
}

TEST_F(GradientDialogTest, TheCloseBoxActsAsCancel) {
    GradientDialog* d = panel->gradientDialog;
    showFromPanel(panel);
    clickCheckBox(d->stopCheckBoxes[3], true);
    d->Close();
    EXPECT_FALSE(d->IsShown());
    EXPECT_FALSE(d->checkBoxStateArray[3]);
    EXPECT_FALSE(f_setPalette.load());
    // The next show takes a fresh copy.
    showFromPanel(panel);
    clickCheckBox(d->stopCheckBoxes[3], true);
    clickButton(d->ButtonOk);
    showFromPanel(panel);
    clickButton(d->ButtonCancel);
    EXPECT_TRUE(d->checkBoxStateArray[3]);
}

TEST_F(GradientDialogTest, IsAModelessStayOnTopDialogWithItsTitleAndTiming) {
    GradientDialog* d = panel->gradientDialog;
    EXPECT_EQ(d->GetTitle(), "Gradient tool");
    EXPECT_TRUE(d->GetWindowStyleFlag() & wxSTAY_ON_TOP);
    EXPECT_FALSE(d->IsShown());
    EXPECT_FALSE(d->IsModal());
    EXPECT_EQ(d->StaticBitmap1->GetBitmap().GetSize(), wxSize(305, 30));
    EXPECT_EQ(d->SliderTime->GetMin(), 1);
    EXPECT_EQ(d->SliderTime->GetMax(), 10);
    EXPECT_EQ(d->SliderTime->GetValue(), 3);
}

}  // namespace
