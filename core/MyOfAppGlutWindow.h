// The canvas window: the framework's GLUT window with a window procedure of
// its own, so that closing the canvas asks whether to save.
#pragma once

#include <atomic>

#include "ofw/ofAppGlutWindow.h"
#include "platform/Platform.h"

class BaseApp;

class MyOfAppGlutWindow : public ofAppGlutWindow {
public:
    MyOfAppGlutWindow() {}
    ~MyOfAppGlutWindow() override {}

    void initializeWindow() override;

    static long winProc(plat::WindowHandle hwnd, unsigned msg, long wparam, long lparam);

    // A close confirmed with Yes waits for the save to finish.
    static std::atomic<bool> bCloseEvent;
    static BaseApp* baseApp;
};
