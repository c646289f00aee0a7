// The canvas window's own position requests, as the window manager sees them.
// A docking move decided on where the canvas stands must reach the window
// manager before anything the user does next: one that waited for the next
// frame would be served after a drag that had overtaken it and pull the
// canvas back.
#include <chrono>
#include <thread>

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "ofw/ofAppGlutWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to ten seconds for the condition, without running a frame.
template <typename Condition>
bool within10s(Condition done) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// Where the window manager has the canvas's frame now (the window's own
// position is the one its last frame looked up).
void framePosition(int& x, int& y) {
    int w = 0, h = 0, l, r, t, b;
    plat::WindowRect(plat::canvasWindow(), x, y, w, h);
    plat::FrameExtents(plat::canvasWindow(), l, r, t, b);
    x -= l;
    y -= t;
}

TEST(CanvasWindow, APositionRequestReachesTheWindowManagerWithoutWaitingForAFrame) {
    ofAppGlutWindow window;
    window.setupOpenGL(300, 200, OF_WINDOW);
    glutDisplayFunc([] {});
    // Frames run until the window manager has framed the window.
    auto framed = [&] {
        glutMainLoopEvent();
        int l, r, t, b;
        plat::FrameExtents(plat::canvasWindow(), l, r, t, b);
        return t > 0;
    };
    ASSERT_TRUE(within10s(framed)) << "the window manager did not frame the canvas";

    window.setWindowPosition(400, 300);
    int x = 0, y = 0;
    EXPECT_TRUE(within10s([&] {
        framePosition(x, y);
        return x == 400 && y == 300;
    })) << "the canvas stands at " << x << "," << y;
    window.closeWindow();
}

}  // namespace
