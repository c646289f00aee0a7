// The panel's Color group: the colour dialog and the Hue, Sat and Lum
// sliders, Color and Gradient, the background colour with its clear and its
// Lighten or Darken choice.
#include "PanelTestSupport.h"

#include "core/Colour.h"
#include "dialogs/GradientDialog.h"

namespace {

using ColourControls = PanelTest;

// The same two background triples as in the brush tests: chosen and not chosen.
const std::vector<int> kChosen{245, 180, 110}, kNotChosen{240, 240, 240};

// Colours from the dialog map to Hue, Sat and Lum on a 0 to 240 scale. Pure red gives 0, 240, 120.
// A trace of blue wraps the hue to 239, just below 240. White gives saturation 0 and lum 240.
TEST_F(ColourControls, AChosenColourSetsTheSlidersAndTheBasicColour) {
    struct Case {
        const char* name;
        int r, g, b;
        int hue, sat, lum;
    } cases[] = {
        {"red", 255, 0, 0, 0, 240, 120},
        {"red with a trace of blue", 255, 0, 1, 239, 240, 120},
        {"white", 255, 255, 255, 0, 0, 240},
        {"black", 0, 0, 0, 0, 0, 0},
        {"the start colour", 244, 78, 21, 10, 218, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f_setPalette = false;
        // Each case queues one answer for the colour dialog. The assert below proves the dialog
        // was opened and took that answer.
        colourAnswers.push_back(wxColour(c.r, c.g, c.b));
        clickButton(panel->BitmapButton1);
        ASSERT_TRUE(colourAnswers.empty());
        EXPECT_EQ(panel->SliderColor->GetValue(), c.hue);
        EXPECT_EQ(panel->SliderSaturation->GetValue(), c.sat);
        EXPECT_EQ(panel->SliderLum->GetValue(), c.lum);
        EXPECT_EQ(panel->StaticTextColor->GetLabel(), wxString::Format("%i", c.hue));
        EXPECT_EQ(panel->StaticTextSaturation->GetLabel(), wxString::Format("%i", c.sat));
        EXPECT_EQ(panel->StaticTextLum->GetLabel(), wxString::Format("%i", c.lum));
        // The chosen channels reach the engine's basic colour as whole numbers, together with a
        // palette refresh request.
        EXPECT_EQ(paletteBasicRadd.load(), c.r);
        EXPECT_EQ(paletteBasicGadd.load(), c.g);
        EXPECT_EQ(paletteBasicBadd.load(), c.b);
        EXPECT_TRUE(f_setPalette.load());
        EXPECT_EQ(rgbOf(panel->basicColour), (std::vector<int>{c.r, c.g, c.b}));
        // In basic mode the swatch picture is 50 by 37. Gradient mode changes it to 49 by 50.
        EXPECT_EQ(panel->BitmapButton1->GetBitmapLabel().GetSize(), wxSize(50, 37));
        EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton1)), (std::vector<int>{c.r, c.g, c.b}));
    }
    // The dialog starts on the current colour, full, with the grey ramp.
    ASSERT_EQ(colourRequests.size(), 5u);
    // The first request starts on the start colour 244,78,21. The second starts on red, the first
    // case's answer, so the dialog opens on the last chosen colour.
    EXPECT_EQ(rgbOf(colourRequests[0].GetColour()), (std::vector<int>{244, 78, 21}));
    EXPECT_EQ(rgbOf(colourRequests[1].GetColour()), (std::vector<int>{255, 0, 0}));
    EXPECT_TRUE(colourRequests[0].GetChooseFull());
    // The sixteen custom colours are a grey ramp of 16*i per channel: slot 3 is 48,48,48 and slot
    // 15 is 240,240,240.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(rgbOf(colourRequests[0].GetCustomColour(i)), (std::vector<int>{16 * i, 16 * i, 16 * i}));
}

TEST_F(ColourControls, CancellingEitherColourDialogChangesNothing) {
    // A wxNullColour answer stands for a cancelled dialog, one for the colour swatch and one for
    // the background swatch.
    colourAnswers = {wxNullColour, wxNullColour};
    clickButton(panel->BitmapButton1);
    clickButton(panel->BitmapButton2);
    EXPECT_EQ(colourRequests.size(), 2u);
    // The background dialog opens on black, the background at start.
    EXPECT_EQ(rgbOf(colourRequests[1].GetColour()), (std::vector<int>{0, 0, 0}));
    // The sliders keep 10, 218, 125, the positions of the start colour from the first test.
    EXPECT_EQ(panel->SliderColor->GetValue(), 10);
    EXPECT_EQ(panel->SliderSaturation->GetValue(), 218);
    EXPECT_EQ(panel->SliderLum->GetValue(), 125);
    EXPECT_EQ(rgbOf(panel->basicColour), (std::vector<int>{244, 78, 21}));
    EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton1)), (std::vector<int>{244, 78, 21}));
    EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton2)), (std::vector<int>{0, 0, 0}));
    // Nothing reaches the engine: no palette refresh, no clear, no changed mark, and the mixing
    // mode stays Lighten.
    EXPECT_EQ(paletteBasicRadd.load(), 0);
    EXPECT_FALSE(f_setPalette.load());
    EXPECT_EQ(f_workState.load(), WORK_IDLE);
    EXPECT_FALSE(f_changedPicture.load());
    EXPECT_TRUE(f_additive.load());
}

// Each slider stores its position divided by 240. For example, 239 stores 0.99583, 120 stores 0.5,
// and lum 125 stores 0.520833.
TEST_F(ColourControls, SlidersStoreTheirShareOfTwoHundredFortyAndRepaintTheSwatch) {
    struct Case {
        wxSlider* slider;
        wxStaticText* text;
        std::atomic<float>* value;
        int pos;
        float stored;
    } cases[] = {
        {panel->SliderColor, panel->StaticTextColor, &paletteBasicH, 239, 0.99583f},
        {panel->SliderColor, panel->StaticTextColor, &paletteBasicH, 0, 0.0f},
        {panel->SliderSaturation, panel->StaticTextSaturation, &paletteBasicS, 240, 1.0f},
        {panel->SliderSaturation, panel->StaticTextSaturation, &paletteBasicS, 120, 0.5f},
        {panel->SliderLum, panel->StaticTextLum, &paletteBasicL, 60, 0.25f},
        {panel->SliderLum, panel->StaticTextLum, &paletteBasicL, 125, 0.520833f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        f_setPaletteBasicHSV = false;
        scrollSlider(c.slider, c.pos);
        EXPECT_NEAR(c.value->load(), c.stored, 5e-6);
        EXPECT_EQ(c.text->GetLabel(), wxString::Format("%i", c.pos));
        EXPECT_TRUE(f_setPaletteBasicHSV.load());
        // The swatch and the basic colour are the engine's conversion of the
        // three values, each channel truncated.
        float r, g, b;
        // The expected colour comes from the engine's own HSL_2_RGB on the three current values,
        // not from a fixed table. Each channel is truncated by the int conversion.
        HSL_2_RGB(paletteBasicH, paletteBasicS, paletteBasicL, r, g, b);
        const std::vector<int> want{int(r), int(g), int(b)};
        EXPECT_EQ(rgbOf(panel->basicColour), want);
        EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton1)), want);
    }
    // Hue 0, saturation 1/2, lightness 125/240: a muted red.
    EXPECT_EQ(rgbOf(panel->basicColour), (std::vector<int>{193, 71, 71}));
}

// By the cases here, channel sums of 379 and below pick Lighten and sums of 380 and above pick
// Darken. Black is chosen twice to show the clear is forced even when the colour does not change.
TEST_F(ColourControls, TheBackgroundClearsTheArtworkAndPicksLightenOrDarken) {
    struct Case {
        const char* name;
        int r, g, b;
        bool lighten;
    } cases[] = {
        {"sum 381", 127, 127, 127, false},
        {"sum 379", 126, 126, 127, true},
        {"sum 380", 127, 126, 127, false},
        {"white", 255, 255, 255, false},
        {"black", 0, 0, 0, true},
        {"black again", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is reset per case, so each clear, changed mark and palette request belongs to
        // this choice alone.
        f_workState = WORK_IDLE;
        f_changedPicture = false;
        f_setPalette = false;
        colourAnswers.push_back(wxColour(c.r, c.g, c.b));
        clickButton(panel->BitmapButton2);
        EXPECT_EQ(f_bcgR.load(), c.r);
        EXPECT_EQ(f_bcgG.load(), c.g);
        EXPECT_EQ(f_bcgB.load(), c.b);
        // The clear is requested even when the colour is the one in use.
        EXPECT_EQ(f_workState.load(), WORK_CLEAR_FORCED);
        EXPECT_TRUE(f_changedPicture.load());
        EXPECT_EQ(f_additive.load(), c.lighten);
        EXPECT_TRUE(f_setPalette.load());
        // Button5 shows Lighten and Button1 shows Darken. Exactly one of them is chosen.
        EXPECT_EQ(rgbOf(panel->Button5->GetBackgroundColour()), c.lighten ? kChosen : kNotChosen);
        EXPECT_EQ(rgbOf(panel->Button1->GetBackgroundColour()), c.lighten ? kNotChosen : kChosen);
        // The background swatch is a 50 by 14 picture in the chosen colour.
        EXPECT_EQ(panel->BitmapButton2->GetBitmapLabel().GetSize(), wxSize(50, 14));
        EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton2)), (std::vector<int>{c.r, c.g, c.b}));
    }
}

TEST_F(ColourControls, ABackgroundChosenWhileTheEngineIsBusyWaitsWithItsClear) {
    // A save is running: it writes the background into the file and then
    // marks the picture saved, so neither the new colour nor the changed
    // mark may reach the engine before the save is done.
    f_workState = WORK_SAVE;
    colourAnswers.push_back(wxColour(255, 255, 255));
    clickButton(panel->BitmapButton2);
    // The background is still the black it started with, and the choice waits in the request
    // queue.
    EXPECT_EQ(f_bcgR.load(), 0);
    EXPECT_EQ(f_workState.load(), WORK_SAVE);
    EXPECT_TRUE(requestsWaiting());

    // The save ends: the picture on disk is the unchanged one.
    f_changedPicture = false;
    f_workState = WORK_IDLE;
    serveRequests();
    EXPECT_TRUE(f_changedPicture.load());
    EXPECT_FALSE(requestsWaiting());
    EXPECT_EQ(f_workState.load(), WORK_CLEAR_FORCED);
    EXPECT_EQ((std::vector<int>{f_bcgR, f_bcgG, f_bcgB}), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton2)), (std::vector<int>{255, 255, 255}));
    // White sums to 765, so the deferred choice picks Darken.
    EXPECT_FALSE(f_additive.load());
}

TEST_F(ColourControls, ABackgroundChosenWhileAnArtworkOpensEndsOnTheSwatchAndMixingMode) {
    // An open is running; the background chosen meanwhile waits for it.
    f_workState = WORK_LOAD;
    colourAnswers.push_back(wxColour(255, 255, 255));
    clickButton(panel->BitmapButton2);
    // The opened artwork arrives with its own (dark) background first.
    f_bcgR = 10;
    f_bcgG = 20;
    f_bcgB = 30;
    f_additive = true;
    f_newArtwork = true;
    f_workState = WORK_IDLE;
    panel->idleWork();  // the refresh after the open, then the waiting clear
    EXPECT_EQ(f_workState.load(), WORK_CLEAR_FORCED);
    EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton2)), (std::vector<int>{255, 255, 255}));
    // The waiting white background wins over the opened artwork's own: Darken is chosen despite
    // the loaded Lighten mode.
    EXPECT_FALSE(f_additive.load());
    EXPECT_EQ(rgbOf(panel->Button1->GetBackgroundColour()), kChosen);
}

TEST_F(ColourControls, LightenAndDarkenSwitchTheMixingMode) {
    // Button1 chooses Darken and Button5 chooses Lighten. Each click also asks for a palette
    // refresh.
    clickButton(panel->Button1);
    EXPECT_FALSE(f_additive.load());
    EXPECT_TRUE(f_setPalette.load());
    EXPECT_EQ(rgbOf(panel->Button5->GetBackgroundColour()), kNotChosen);
    EXPECT_EQ(rgbOf(panel->Button1->GetBackgroundColour()), kChosen);
    f_setPalette = false;
    clickButton(panel->Button5);
    EXPECT_TRUE(f_additive.load());
    EXPECT_TRUE(f_setPalette.load());
    EXPECT_EQ(rgbOf(panel->Button5->GetBackgroundColour()), kChosen);
    EXPECT_EQ(rgbOf(panel->Button1->GetBackgroundColour()), kNotChosen);
    // The swatch keeps the chosen colour in both modes.
    EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton1)), (std::vector<int>{244, 78, 21}));
}

TEST_F(ColourControls, GradientModeOpensTheGradientDialogAndColorComesBack) {
    // Button6 switches to gradient colouring, which disables the three sliders and turns the
    // swatch into a gradient strip.
    clickButton(panel->Button6);
    EXPECT_TRUE(panel->colourMode);
    EXPECT_EQ(f_perpixelz.load(), COLOR_MODE_GRADIENT);
    EXPECT_EQ(rgbOf(panel->Button2->GetBackgroundColour()), kNotChosen);
    EXPECT_EQ(rgbOf(panel->Button6->GetBackgroundColour()), kChosen);
    EXPECT_FALSE(panel->SliderColor->IsEnabled());
    EXPECT_FALSE(panel->SliderSaturation->IsEnabled());
    EXPECT_FALSE(panel->SliderLum->IsEnabled());
    wxBitmap swatch = panel->BitmapButton1->GetBitmapLabel();
    EXPECT_EQ(swatch.GetSize(), wxSize(49, 50));
    // The default gradient starts in stop 1's colour.
    EXPECT_NEAR(swatch.ConvertToImage().GetRed(0, 25), 213, 12);

    // In gradient mode the swatch opens the gradient dialog, not the colour dialog, so no colour
    // request is made.
    clickButton(panel->BitmapButton1);
    EXPECT_TRUE(panel->gradientDialog->IsShown());
    EXPECT_TRUE(colourRequests.empty());
    clickButton(panel->gradientDialog->ButtonCancel);

    // The answer is queued before Color is clicked, but it is used only by the later swatch click.
    // A single colour request at the end shows that Button2 itself opens no dialog.
    colourAnswers.push_back(wxColour(10, 200, 30));
    clickButton(panel->Button2);
    EXPECT_FALSE(panel->colourMode);
    EXPECT_EQ(f_perpixelz.load(), COLOR_MODE_BASIC);
    EXPECT_TRUE(panel->SliderColor->IsEnabled());
    EXPECT_TRUE(panel->SliderLum->IsEnabled());
    EXPECT_EQ(rgbOf(panel->Button2->GetBackgroundColour()), kChosen);
    EXPECT_EQ(panel->BitmapButton1->GetBitmapLabel().GetSize(), wxSize(50, 37));
    // Returning to Color brings back the basic swatch, still in the start colour that was in use
    // before Gradient.
    EXPECT_EQ(rgbOf(pictureColour(panel->BitmapButton1)), (std::vector<int>{244, 78, 21}));
    // Back in basic mode the swatch opens the colour dialog again.
    clickButton(panel->BitmapButton1);
    EXPECT_EQ(colourRequests.size(), 1u);
    EXPECT_EQ(rgbOf(panel->basicColour), (std::vector<int>{10, 200, 30}));
}

}  // namespace
