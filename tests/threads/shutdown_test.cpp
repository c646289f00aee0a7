// Ending the process while the engine thread is inside a frame: the exit
// handler waits for that frame and no further frame starts before the
// engine's buffers are freed. Each case runs in a child process.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <unistd.h>

#include "ofw/ofAppRunner.h"
#include "ofw/ofBaseApp.h"

namespace {

std::atomic<bool> gInFrame{false}, gFrameDone{false}, gSecondFrame{false}, gFreed{false};

class FreeingApp : public ofBaseApp {
public:
    void exit() override {
        if (!gFrameDone) std::_Exit(3);  // freed while the frame still ran
        gFreed = true;
    }
};

TEST(ShutdownDeathTest, ExitOnTheMainThreadWaitsForTheFrameInProgress) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FreeingApp* app = new FreeingApp;
            std::thread engine([app] {
                ofBindLoop(app);
                ofEnterFrame();
                gInFrame = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                gFrameDone = true;
                ofLeaveFrame();
                if (ofEnterFrame()) gSecondFrame = true;
            });
            while (!gInFrame) std::this_thread::yield();
            ofExitCallback();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            engine.detach();
            std::_Exit(gFreed && !gSecondFrame ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ShutdownDeathTest, ExitOnTheEngineThreadProceedsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            gFrameDone = true;  // the frame is the one calling exit
            FreeingApp* app = new FreeingApp;
            ofBindLoop(app);
            ofEnterFrame();
            ofExitCallback();  // would deadlock if it waited for its own frame
            std::_Exit(gFreed ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
