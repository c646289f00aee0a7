#include "ofw/ofAppGlutWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "ofw/ofAppRunner.h"
#include "ofw/ofBaseApp.h"
#include "ofw/ofGraphics.h"
#include "platform/x11_close_hook.h"

namespace {
ofAppGlutWindow* gGlutWindow = nullptr;
bool gWantsRedraw = true;

ofBaseApp* app() { return ofGetAppPtr(); }

// Diagnostics for the desktop tests: frames run and X errors seen, written
// at exit to the file named by CORVEL_FRAME_REPORT.
void writeFrameReport() {
    const char* path = std::getenv("CORVEL_FRAME_REPORT");
    if (!path || !gGlutWindow) return;
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "frames %d\nfps %.2f\nxerrors %ld\n", gGlutWindow->getFrameNum(),
                     gGlutWindow->getFrameRate(), plat::x11ErrorCount());
        std::fclose(f);
    }
}
}  // namespace

ofAppGlutWindow::ofAppGlutWindow() {}
ofAppGlutWindow::~ofAppGlutWindow() {}

void ofAppGlutWindow::setupOpenGL(int w, int h, int screenMode) {
    // The GLUT library ends the process from this thread when it cannot open
    // the display: find out first.
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) {
        std::fprintf(stderr, "corvel: cannot open the X display\n");
        return;
    }
    XCloseDisplay(probe);

    int argc = 1;
    char name[] = "corvel";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(w, h);
    windowW = w;
    windowH = h;
    glutWindowId = glutCreateWindow("");
    gGlutWindow = this;
    fullscreen = screenMode == OF_FULLSCREEN;

    Display* d = glXGetCurrentDisplay();
    xwindow = glXGetCurrentDrawable();
    plat::setEngineDisplay(d, xwindow);
    // One program with the panel to the window manager.
    plat::JoinToolkitApplication(xwindow);
    plat::installX11ErrorFilter();
    corvel_install_close_hook(d, xwindow);
    plat::SetWindowProc(xwindow, defaultWindowProc);
    std::atexit(writeFrameReport);
    if (fullscreen) glutFullScreen();
}

void ofAppGlutWindow::initializeWindow() {
    glutMouseFunc(mouse_cb);
    glutMotionFunc(motion_cb);
    glutPassiveMotionFunc(passive_motion_cb);
    glutIdleFunc(idle_cb);
    glutDisplayFunc(display_cb);
    glutKeyboardFunc(keyboard_cb);
    glutKeyboardUpFunc(keyboard_up_cb);
    glutSpecialFunc(special_key_cb);
    glutSpecialUpFunc(special_key_up_cb);
    glutReshapeFunc(resize_cb);
    glutWindowStatusFunc(window_status_cb);
}

long ofAppGlutWindow::defaultWindowProc(plat::WindowHandle, unsigned msg, long, long) {
    if (msg == plat::WM_CLOSE || msg == plat::WM_DESTROY) exitApp();
    return 0;
}

void ofAppGlutWindow::exitApp() { plat::ExitProcess(0); }

void ofAppGlutWindow::frame(ofBaseApp* a) {
    // Window manager messages first: a close request reaches the window's
    // procedure, which may ask a question or end the process.
    if (plat::exitRequested()) return;
    for (int n = corvel_take_close_requests(); n > 0; --n) plat::SendMessage(xwindow, plat::WM_CLOSE);
    if (corvel_window_destroyed()) plat::SendMessage(xwindow, plat::WM_DESTROY);
    if (plat::exitRequested()) return;

    glutMainLoopEvent();  // input and reshape callbacks
    minimisedNow(unmapped, plat::MinimisedByWindowManager(xwindow));
    plat::PublishCanvasUserTime(xwindow);
    lookUpPosition();
    a->update();

    int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    glViewport(0, 0, w, h);
    int r, g, b;
    ofGetBackground(r, g, b);
    glClearColor(r / 255.f, g / 255.f, b / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w > 0 ? w : 1, h > 0 ? h : 1, 0, -1, 1);  // window pixels, origin top left
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    a->draw();
    glutSwapBuffers();
    gWantsRedraw = false;
    ++frameNum;
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* a) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    const auto loopStart = clock::now();
    const int loopStartFrame = frameNum;
    for (;;) {
        if (plat::exitRequested()) {
            // The program is ending: the application frees what it holds on
            // this thread, the window goes, and the loop returns so that the
            // thread can be joined.
            ofExitCallback();
            closeWindow();
            return;
        }
        if (!ofEnterFrame()) {
            // The process is ending on another thread: run nothing more.
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        frame(a);
        ofLeaveFrame();

        // Hold the frame rate: sleep out the rest of the period; a slow frame
        // is not made up.
        auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        next += period;
        auto now = clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else next = now;

        // Frames a second since the loop began.
        double secs = std::chrono::duration<double>(clock::now() - loopStart).count();
        if (secs > 0) measuredFrameRate = float((frameNum - loopStartFrame) / secs);
    }
}

void ofAppGlutWindow::closeWindow() {
    if (!glutWindowId) return;
    // The report is written while this window object still exists; nothing
    // reaches it through the framework afterwards.
    writeFrameReport();
    gGlutWindow = nullptr;
    ofForgetWindow();
    // Stop using the display before it is closed.
    plat::setEngineDisplay(nullptr, 0);
    glutDestroyWindow(glutWindowId);
    glutWindowId = 0;
    glutExit();
}

void ofAppGlutWindow::hideCursor() { glutSetCursor(GLUT_CURSOR_NONE); }
void ofAppGlutWindow::showCursor() { glutSetCursor(GLUT_CURSOR_LEFT_ARROW); }
void ofAppGlutWindow::setCursor(int glutCursor) {
    if (glutWindowId) glutSetCursor(glutCursor);
}

void ofAppGlutWindow::setWindowPosition(int x, int y) {
    // Positions are the window manager's outer frame positions. A maximised
    // window is left where the window manager holds it unless it leaves that
    // state first.
    plat::LeaveMaximised(xwindow);
    plat::KeepRequestedPosition(xwindow, x, y);
    // Sent now rather than through the GLUT library, which would send it with
    // the next frame's events: a docking move decided on where the window
    // stood would then be served after the user had moved the window on, and
    // would pull it back.
    plat::MoveWindow(xwindow, x, y);
}

void ofAppGlutWindow::setWindowShape(int w, int h) {
    // A shape of the program's own: out of the maximised state, also when the
    // window manager maximised the window and has not yet said so.
    plat::LeaveMaximised(xwindow, true);
    // Sent now as well, in its order with a move sent now: a window manager
    // that keeps windows on the screen would hold a wide window moved right
    // short of its place, were it narrowed only after the move.
    plat::ResizeWindow(xwindow, w, h);
    glutReshapeWindow(w, h);
}

void ofAppGlutWindow::lookUpPosition() {
    // One query gives both coordinates of the window's inside; the frame
    // around it is the window manager's.
    int x = 0, y = 0, w = 0, h = 0;
    if (!plat::WindowRect(xwindow, x, y, w, h)) return;
    // The frame the window has when it is not maximised is kept from every
    // frame that sees it so: the window may be maximised before anything
    // asks for it.
    int l, r, t, b;
    if (plat::FrameExtentsWhenNormal(xwindow, l, r, t, b)) keepNormalFrame(l, r, t, b);
    // A window the person is still dragging is where it was until it is
    // dropped: some window managers move it along with the mouse and hold it
    // there until the button is released, whatever the program asks.
    if (positionKnown && (x - l != windowX || y - t != windowY) && plat::PointerButtonHeld()) return;
    windowX = x - l;
    windowY = y - t;
    positionKnown = true;
}

int ofAppGlutWindow::getWindowPositionX() {
    if (!positionKnown) lookUpPosition();
    return windowX;
}

int ofAppGlutWindow::getWindowPositionY() {
    if (!positionKnown) lookUpPosition();
    return windowY;
}

int ofAppGlutWindow::getWidth() { return glutWindowId && !iconified ? windowW : 0; }
int ofAppGlutWindow::getHeight() { return glutWindowId && !iconified ? windowH : 0; }
int ofAppGlutWindow::getScreenWidth() { return plat::ScreenWidth(); }
int ofAppGlutWindow::getScreenHeight() { return plat::ScreenHeight(); }
void ofAppGlutWindow::getFrameExtents(int& left, int& right, int& top, int& bottom) {
    int l, r, t, b;
    if (plat::FrameExtentsWhenNormal(xwindow, l, r, t, b)) keepNormalFrame(l, r, t, b);
    left = normalFrame[0];
    right = normalFrame[1];
    top = normalFrame[2];
    bottom = normalFrame[3];
}

void ofAppGlutWindow::keepNormalFrame(int left, int right, int top, int bottom) {
    normalFrame[0] = left;
    normalFrame[1] = right;
    normalFrame[2] = top;
    normalFrame[3] = bottom;
}

void ofAppGlutWindow::setFrameRate(float rate) {
    if (rate > 0) targetFrameRate = rate;
}
float ofAppGlutWindow::getFrameRate() { return measuredFrameRate; }
int ofAppGlutWindow::getFrameNum() { return frameNum; }

void ofAppGlutWindow::setWindowTitle(const char* title) {
    glutSetWindowTitle(title);
    plat::SetWindowTitle(xwindow, title);  // UTF-8 title for the window manager
}

int ofAppGlutWindow::getWindowMode() { return fullscreen ? OF_FULLSCREEN : OF_WINDOW; }

void ofAppGlutWindow::setFullscreen(bool on) {
    if (on == fullscreen) return;
    fullscreen = on;
    if (on) glutFullScreen();
    else glutLeaveFullScreen();
}

void ofAppGlutWindow::toggleFullscreen() { setFullscreen(!fullscreen); }

void ofAppGlutWindow::setKeyboardCallback(void (*fn)(unsigned char, int, int)) {
    if (glutWindowId) glutKeyboardFunc(fn);
}
void ofAppGlutWindow::setVisibilityCallback(void (*fn)(int)) {
    // Served from the window status callback, which the library shares with
    // the visibility callback.
    visibilityFn = fn;
}
int ofAppGlutWindow::getKeyModifiers() { return glutWindowId ? glutGetModifiers() : 0; }

// ---- callbacks ----------------------------------------------------------------
void ofAppGlutWindow::mouse_cb(int button, int state, int x, int y) {
    ofBaseApp* a = app();
    if (!a) return;
    a->mouseX = x;
    a->mouseY = y;
    if (state == GLUT_DOWN) {
        a->mousePressed(x, y, button);
    } else {
        a->mouseReleased(x, y, button);
        a->mouseReleased();
    }
}

void ofAppGlutWindow::motion_cb(int x, int y) {
    if (ofBaseApp* a = app()) {
        a->mouseX = x;
        a->mouseY = y;
        a->mouseDragged(x, y, 0);
    }
}

void ofAppGlutWindow::passive_motion_cb(int x, int y) {
    if (ofBaseApp* a = app()) {
        a->mouseX = x;
        a->mouseY = y;
        a->mouseMoved(x, y);
    }
}

void ofAppGlutWindow::idle_cb() {}

void ofAppGlutWindow::display_cb() { gWantsRedraw = true; }

void ofAppGlutWindow::keyboard_cb(unsigned char key, int, int) {
    if (ofBaseApp* a = app()) a->keyPressed(key);
    if (key == 27) exitApp();  // Esc ends the program unless the app takes the keyboard over
}

namespace {
// A held key repeats on X as a release followed at once by a press of the
// same key. The release is not the key being let go: report only the press,
// as a held key repeats elsewhere.
bool isAutoRepeatRelease(unsigned char key) {
    Display* d = glXGetCurrentDisplay();
    if (!d || XEventsQueued(d, QueuedAfterReading) == 0) return false;
    XEvent ahead;
    XPeekEvent(d, &ahead);
    if (ahead.type != KeyPress) return false;
    char text[8] = {};
    KeySym sym;
    int n = XLookupString(&ahead.xkey, text, sizeof text, &sym, nullptr);
    return n == 1 && (unsigned char)text[0] == key;
}
}  // namespace

void ofAppGlutWindow::keyboard_up_cb(unsigned char key, int, int) {
    if (isAutoRepeatRelease(key)) return;
    if (ofBaseApp* a = app()) a->keyReleased(key);
}

namespace {
// A modifier pressed alone arrives as a special key: not a key of ours.
bool isModifier(int key) { return key >= GLUT_KEY_SHIFT_L && key <= GLUT_KEY_ALT_R; }
}  // namespace

void ofAppGlutWindow::special_key_cb(int key, int, int) {
    if (isModifier(key)) return;
    if (ofBaseApp* a = app()) a->keyPressed(key + 256);
}

void ofAppGlutWindow::special_key_up_cb(int key, int, int) {
    if (isModifier(key)) return;
    if (ofBaseApp* a = app()) a->keyReleased(key + 256);
}

void ofAppGlutWindow::minimisedNow(bool isUnmapped, bool isMarked) {
    unmapped = isUnmapped;
    markedMinimised = isMarked;
    const bool minimised = unmapped || markedMinimised;
    if (minimised == iconified) return;
    iconified = minimised;
    if (ofBaseApp* a = app()) a->windowResized(getWidth(), getHeight());
}

void ofAppGlutWindow::window_status_cb(int state) {
    ofAppGlutWindow* win = gGlutWindow;
    if (!win) return;
    win->minimisedNow(state == GLUT_HIDDEN, win->markedMinimised);
    if (win->visibilityFn)
        win->visibilityFn(state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED ? GLUT_NOT_VISIBLE : GLUT_VISIBLE);
}

void ofAppGlutWindow::resize_cb(int w, int h) {
    if (ofAppGlutWindow* win = gGlutWindow) {
        win->windowW = w;
        win->windowH = h;
    }
    if (ofBaseApp* a = app()) a->windowResized(w, h);
}
