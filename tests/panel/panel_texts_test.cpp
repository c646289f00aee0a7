// Every text on the panel reads in full, whatever room the window manager's
// frame leaves of the panel's fixed outer size. Run under a window manager of
// the tests' own that tells each window it has frame sides of the width
// CORVEL_TEST_FRAME_SIDES names (test_wm frames SIDES).
#include "PanelTestSupport.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// What the toolkit's own text widget needs and is given, in pixels (its
// natural width: a label given less is cut, with no warning).
struct TextRoom {
    int needs = 0, given = 0;
};
TextRoom roomOf(void* labelWidget) {
    using PreferredFn = void (*)(void*, int*, int*);
    using WidthFn = int (*)(void*);
    static auto preferred = (PreferredFn)dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width");
    static auto allocated = (WidthFn)dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width");
    TextRoom room;
    int minimum = 0;
    if (preferred && allocated && labelWidget) {
        preferred(labelWidget, &minimum, &room.needs);
        room.given = allocated(labelWidget);
    }
    return room;
}
// The text widget inside a push button.
void* buttonLabel(wxButton* button) {
    using ChildFn = void* (*)(void*);
    static auto child = (ChildFn)dlsym(RTLD_DEFAULT, "gtk_bin_get_child");
    return child ? child(button->GetHandle()) : nullptr;
}

class FrameSides : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        const char* given = std::getenv("CORVEL_TEST_FRAME_SIDES");
        ASSERT_NE(given, nullptr) << "run under test_wm frames SIDES, with CORVEL_TEST_FRAME_SIDES=SIDES";
        sides = std::atoi(given);
        show();
    }

    // The panel shown, once the client area has taken its width from the
    // frame and the panel has been laid out.
    void show() {
        panel->Show();
        const int width = 194 - 2 * sides;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((panel->GetClientSize().x != width || !plat::ShownOnScreen(panel->GetHandle())) &&
               std::chrono::steady_clock::now() < end) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        ASSERT_EQ(panel->GetClientSize().x, width) << "the frame did not take its sides from the panel";
        settle();
    }
    // Lets the toolkit lay out what changed.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
    }
    // A static text (a label, a value text, a heading) or a push button's
    // text has the room it needs and lies inside the client area.
    void expectTextReads(wxWindow* control, const std::string& when) {
        void* widget = nullptr;
        if (auto* text = dynamic_cast<wxStaticText*>(control)) widget = text->GetHandle();
        else if (auto* button = dynamic_cast<wxButton*>(control); button && !dynamic_cast<wxBitmapButton*>(control))
            widget = buttonLabel(button);
        if (!widget) return;
        const std::string what = std::string(control->GetName().utf8_str()) + " '" +
                                 std::string(control->GetLabel().utf8_str()) + "' " + when;
        const TextRoom room = roomOf(widget);
        EXPECT_GT(room.needs, 0) << what;
        EXPECT_GE(room.given, room.needs) << what << ": cut";
        const wxRect at = control->GetRect();
        EXPECT_GE(at.x, 0) << what << ": past the client area's left edge";
        EXPECT_LE(at.GetRight() + 1, panel->GetClientSize().x) << what << ": past the client area's right edge";
    }
    void expectEveryTextReads(const std::string& when) {
        for (wxWindow* child : panel->GetChildren()) expectTextReads(child, when);
    }

    int sides = 0;
};

TEST_F(FrameSides, EveryTextOfThePanelReadsInFull) {
    if (HasFatalFailure()) return;
    expectEveryTextReads("at the start values");

    // Every slider at its widest value, as dragged there.
    for (wxWindow* child : panel->GetChildren())
        if (auto* slider = dynamic_cast<wxSlider*>(child)) scrollSlider(slider, slider->GetMax());
    settle();
    EXPECT_EQ(panel->StaticTextSize->GetLabel(), "300");
    EXPECT_EQ(panel->StaticTextSaturation->GetLabel(), "240");
    EXPECT_EQ(panel->StaticTextWidth->GetLabel(), "10");
    EXPECT_EQ(panel->StaticTextStep->GetLabel(), "20");
    EXPECT_EQ(panel->StaticTextEraserSize->GetLabel(), "200");
    expectEveryTextReads("at the widest values");
    // Laid out again as they are (the panel shown again, say).
    panel->Layout();
    settle();
    expectEveryTextReads("at the widest values laid out again");

    // Every zoom level's text.
    panel->ZoomResetClick();
    panel->ZoomPlusClick();
    panel->ZoomPlusClick();
    for (int level = 0; level < 10; ++level) {
        settle();
        expectTextReads(panel->ButtonTextZoom, "at its zoom");
        panel->ZoomMinusClick();
    }
}

// Where the frame leaves room, the sliders keep their own widths; where it
// does not, the rows short of room give up slider width (and no slider
// becomes too narrow to drag), and get it back when the room comes back.
TEST_F(FrameSides, SlidersGiveWayOnlyWhereTheFrameTakesTheirRoom) {
    if (HasFatalFailure()) return;
    const int lineWidth = panel->SliderWidth->GetSize().x + panel->SliderStep->GetSize().x;
    const std::vector<wxSlider*> shortOnes{panel->SliderWidth, panel->SliderStep, panel->SliderDetail,
                                           panel->SliderFade};
    std::vector<wxSlider*> sliders;
    for (wxWindow* child : panel->GetChildren())
        if (auto* slider = dynamic_cast<wxSlider*>(child)) sliders.push_back(slider);
    ASSERT_EQ(sliders.size(), 17u);
    if (sides <= 1) {
        for (wxSlider* slider : sliders) {
            const bool isShort = std::find(shortOnes.begin(), shortOnes.end(), slider) != shortOnes.end();
            EXPECT_EQ(slider->GetSize().x, isShort ? 38 : 124) << slider->GetName();
        }
        EXPECT_EQ(panel->SliderSizeCtrl->GetSize().x, 124);
        EXPECT_EQ(lineWidth, 2 * 38);
        return;
    }
    EXPECT_LT(panel->SliderSizeCtrl->GetSize().x, 124) << "the Size row does not fit as it is";
    EXPECT_LT(lineWidth, 2 * 38) << "the Width and Step rows do not fit as they are";
    for (wxSlider* slider : sliders) EXPECT_GE(slider->GetSize().x, 20) << slider->GetName();

    // The client area as wide as the panel itself again (the panel's fixed
    // size let go for it).
    panel->SetSizeHints(wxDefaultSize, wxDefaultSize);
    panel->SetClientSize(194, panel->GetClientSize().y);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (panel->SliderSizeCtrl->GetSize().x != 124 && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_EQ(panel->SliderSizeCtrl->GetSize().x, 124) << "the room came back, the slider's width did not";
    EXPECT_EQ(panel->SliderWidth->GetSize().x + panel->SliderStep->GetSize().x, 2 * 38);
}

}  // namespace
