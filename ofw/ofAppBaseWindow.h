// The window interface the canvas framework's runner drives.
#pragma once

class ofBaseApp;

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1 };

class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() {}
    virtual void setupOpenGL(int w, int h, int screenMode) {}
    virtual void initializeWindow() {}
    virtual void runAppViaInfiniteLoop(ofBaseApp* app) {}
    virtual void hideCursor() {}
    virtual void showCursor() {}
    virtual void setCursor(int glutCursor) {}
    virtual void setWindowPosition(int x, int y) {}
    virtual void setWindowShape(int w, int h) {}
    virtual int getWindowPositionX() { return 0; }
    virtual int getWindowPositionY() { return 0; }
    virtual int getWidth() { return 0; }
    virtual int getHeight() { return 0; }
    virtual int getScreenWidth() { return 0; }
    virtual int getScreenHeight() { return 0; }
    // The widths of the window manager's frame around the window as it
    // stands when it is not maximised (a maximised window's frame may lose
    // its sides).
    virtual void getFrameExtents(int& left, int& right, int& top, int& bottom) { left = right = top = bottom = 0; }
    virtual void setFrameRate(float rate) {}
    virtual float getFrameRate() { return 0; }
    virtual int getFrameNum() { return 0; }
    virtual void setWindowTitle(const char* title) {}
    virtual int getWindowMode() { return OF_WINDOW; }
    virtual void setFullscreen(bool fullscreen) {}
    virtual void toggleFullscreen() {}
    virtual void setKeyboardCallback(void (*fn)(unsigned char key, int x, int y)) {}
    virtual void setVisibilityCallback(void (*fn)(int state)) {}
    virtual int getKeyModifiers() { return 0; }
};
