// The application shell: border values, the application's key handlers and
// the canvas close question.
#include "TestSupport.h"

#include "core/Corvel1_0App.h"
#include "core/MyOfAppGlutWindow.h"

namespace {

using ShellTest = HeadlessTest;

// Each case sets the metric and checks both borders: a metric of 4 or less gives no border, 5
// gives 1 by 1, and 8 gives a width of 4 but a height still of 1.
TEST_F(ShellTest, BorderValuesFollowTheFrameMetric) {
    struct Case {
        int metric, width, height;
    } cases[] = {{-3, 0, 0}, {0, 0, 0}, {4, 0, 0}, {5, 1, 1}, {8, 4, 1}};
    for (const Case& c : cases) {
        setBorderValues(c.metric);
        EXPECT_EQ(f_borderWidth, c.width) << "metric " << c.metric;
        EXPECT_EQ(f_borderHeight, c.height) << "metric " << c.metric;
    }
}

// The fixture starts with zero borders, so these are the base positions with no border offset
// added; moveTo matches the GUI position.
TEST_F(ShellTest, WindowPositionsStartFromZeroBorders) {
    EXPECT_EQ(gGuiPositionX, 0);
    EXPECT_EQ(gGuiPositionY, -2);
    EXPECT_EQ(gBasePositionX, 201);
    EXPECT_EQ(gBasePositionY, 28);
    EXPECT_EQ(moveTo[0], 0);
    EXPECT_EQ(moveTo[1], -2);
}

TEST_F(ShellTest, ApplicationKeysPassOnAllButPlusTabAndEnter) {
    struct Case {
        int code;
        bool passedOn;
    } cases[] = {{32, true}, {43, false}, {9, false}, {13, false}, {370, false}, {65, true}, {27, true}};
    // A true result means the key is passed on; only the key-down codes 43, 9, 13 and 370 are
    // kept.
    for (const Case& c : cases) EXPECT_EQ(appKeyDown(c.code), c.passedOn) << "key " << c.code;
    EXPECT_TRUE(appKeyUp(32));
    EXPECT_TRUE(appKeyUp(9));
}

class CloseQuestionTest : public HeadlessTest {
protected:
    // bCloseEvent is static, so it is cleared on both entry and exit to stop a pending close
    // leaking between tests.
    void SetUp() override {
        HeadlessTest::SetUp();
        MyOfAppGlutWindow::bCloseEvent = false;
    }
    void TearDown() override {
        MyOfAppGlutWindow::bCloseEvent = false;
        HeadlessTest::TearDown();
    }
};

TEST_F(CloseQuestionTest, UnchangedPictureClosesWithoutAQuestion) {
    f_changedPicture = false;
    MyOfAppGlutWindow::winProc(1, plat::WM_CLOSE, 0, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(CloseQuestionTest, ChangedPictureAsksAndFollowsTheAnswer) {
    struct Case {
        int answer;
        bool exits, pending;
    } cases[] = {{plat::ID_YES, false, true}, {plat::ID_NO, true, false}, {plat::ID_CANCEL, false, false}};
    for (const Case& c : cases) {
        boxes.clear();
        exits.clear();
        // Cleared in each case because the ID_YES case leaves a close pending.
        MyOfAppGlutWindow::bCloseEvent = false;
        f_changedPicture = true;
        boxAnswer = c.answer;
        // winProc returns 0 whatever the answer; the answer only decides between an exit, a
        // pending close, or neither.
        EXPECT_EQ(MyOfAppGlutWindow::winProc(1, plat::WM_CLOSE, 0, 0), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Do you want to save changes before closing?");
        EXPECT_EQ(boxes[0].caption, "Info");
        EXPECT_EQ(boxes[0].style & plat::MB_YESNOCANCEL, plat::MB_YESNOCANCEL);
        EXPECT_EQ(!exits.empty(), c.exits) << "answer " << c.answer;
        EXPECT_EQ(MyOfAppGlutWindow::bCloseEvent.load(), c.pending) << "answer " << c.answer;
        EXPECT_TRUE(f_changedPicture) << "the picture is kept";
    }
}

// WM_DESTROY exits with code 0 without asking, even when the picture has changed.
TEST_F(CloseQuestionTest, DestroyingTheCanvasEndsTheProcess) {
    f_changedPicture = true;
    MyOfAppGlutWindow::winProc(1, plat::WM_DESTROY, 0, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(exits, std::vector<int>{0});
}

}  // namespace
