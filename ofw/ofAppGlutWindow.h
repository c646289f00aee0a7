// The canvas framework's GLUT window: creates the window and its OpenGL
// context on the calling thread and runs the frame loop there.
#pragma once

#include "ofw/ofAppBaseWindow.h"
#include "platform/Platform.h"

class ofAppGlutWindow : public ofAppBaseWindow {
public:
    ofAppGlutWindow();
    ~ofAppGlutWindow() override;

    void setupOpenGL(int w, int h, int screenMode) override;
    // Registers the GLUT callbacks: mouse, motion, passive motion, idle,
    // display, keyboard, keyboard up, special key, special key up, reshape.
    void initializeWindow() override;
    void runAppViaInfiniteLoop(ofBaseApp* app) override;

    void hideCursor() override;
    void showCursor() override;
    void setCursor(int glutCursor) override;
    void setWindowPosition(int x, int y) override;
    void setWindowShape(int w, int h) override;
    int getWindowPositionX() override;
    int getWindowPositionY() override;
    int getWidth() override;
    int getHeight() override;
    int getScreenWidth() override;
    int getScreenHeight() override;
    void getFrameExtents(int& left, int& right, int& top, int& bottom) override;
    void setFrameRate(float rate) override;
    float getFrameRate() override;
    int getFrameNum() override;
    void setWindowTitle(const char* title) override;
    int getWindowMode() override;
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;
    void setKeyboardCallback(void (*fn)(unsigned char key, int x, int y)) override;
    void setVisibilityCallback(void (*fn)(int state)) override;
    int getKeyModifiers() override;

    // Ends the process as the framework does on request (exit code 0).
    static void exitApp();
    // Destroys the window and closes the GLUT library's display (end of the
    // loop, on the thread that created them).
    void closeWindow();

    // One frame of the loop: window messages, input, update, draw, swap.
    void frame(ofBaseApp* app);

    // The framework's own GLUT callbacks.
    static void mouse_cb(int button, int state, int x, int y);
    static void motion_cb(int x, int y);
    static void passive_motion_cb(int x, int y);
    static void idle_cb();
    static void display_cb();
    static void keyboard_cb(unsigned char key, int x, int y);
    static void keyboard_up_cb(unsigned char key, int x, int y);
    static void special_key_cb(int key, int x, int y);
    static void special_key_up_cb(int key, int x, int y);
    static void resize_cb(int w, int h);
    // Minimising and restoring: most window managers unmap an iconified
    // window; a compositing one keeps it mapped and only marks it minimised.
    // Either way the application then sees a canvas of no size, told through
    // its resize operation, as on systems that resize a minimised window to
    // nothing.
    static void window_status_cb(int state);

protected:
    // The procedure a window has until someone installs another: a close
    // request ends the process.
    static long defaultWindowProc(plat::WindowHandle w, unsigned msg, long wparam, long lparam);

    plat::WindowHandle xwindow = 0;
    int glutWindowId = 0;
    float targetFrameRate = 60;
    float measuredFrameRate = 0;
    int frameNum = 0;
    bool fullscreen = false;
    // Minimised: unmapped (the GLUT library's window status), or marked so by
    // the window manager (looked at once a frame); the canvas counts as
    // minimised while either holds.
    bool iconified = false;
    bool unmapped = false;
    bool markedMinimised = false;
    void minimisedNow(bool isUnmapped, bool isMarked);
    // The size the last reshape reported. The window manager may change the
    // window again before the program looks (a maximised window taken out of
    // that state, for example); a size asked of the server then would hide
    // the reshape the program is reacting to.
    int windowW = 0, windowH = 0;
    // The window's outer position, looked up once a frame after the events:
    // every decision of a frame sees the window in one place, never one
    // coordinate from before a move and the other from after it. While the
    // person drags the window it stays where the drag began: the window is
    // placed where it is dropped.
    int windowX = 0, windowY = 0;
    bool positionKnown = false;
    // The window manager's frame (left, right, top, bottom) as last seen
    // while the window was not maximised, looked for every frame.
    int normalFrame[4] = {0, 0, 0, 0};
    void keepNormalFrame(int left, int right, int top, int bottom);
    void lookUpPosition();
    void (*visibilityFn)(int state) = nullptr;
};
