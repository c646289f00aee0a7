/*
 * Keeps the process-wide window and application pointers and the lock that keeps frames and
 * process exit apart. ofRunApp binds the calling thread as the loop thread, registers
 * ofExitCallback with atexit, runs setup and one update inside a frame, then hands control to the
 * window's loop. The window accessors forward to the window and give zeros while none is set.
 * ofExitCallback runs its work once: it cancels main-thread waits, waits for the frame in progress
 * when called off the loop thread, then calls the application's exit and deletes it.
 */
#include "ofw/ofAppRunner.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "ofw/ofMath.h"
#include "ofw/ofUtils.h"
#include "platform/Platform.h"

namespace {
ofAppBaseWindow* gWindow = nullptr;
ofBaseApp* gApp = nullptr;
std::mutex gFrameLock;
std::atomic<bool> gExiting{false};
std::atomic<bool> gLoopStarted{false};
std::thread::id gLoopThread;
}  // namespace

bool ofSetupOpenGL(ofAppBaseWindow* window, int w, int h, int screenMode) {
    gWindow = window;
    window->setupOpenGL(w, h, screenMode);
    // True when the window reports a positive width or plat::engineDisplay returns non-null;
    // otherwise the caller treats the display as unavailable.
    return window->getWidth() > 0 || plat::engineDisplay() != nullptr;
}

void ofBindLoop(ofBaseApp* app) {
    gApp = app;
    gLoopThread = std::this_thread::get_id();
    gLoopStarted = true;
}

void ofRunApp(ofBaseApp* app) {
    ofBindLoop(app);
    std::atexit(ofExitCallback);
    // Setup runs under the frame lock; if exit has already begun, the lock is refused and nothing
    // starts.
    if (!ofEnterFrame()) return;
    if (gWindow) gWindow->initializeWindow();
    ofSeedRandom(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
    ofResetElapsedTimeCounter();
    app->setup();
    app->update();
    // The lock is released before the loop, so a frame is never held open across
    // runAppViaInfiniteLoop.
    ofLeaveFrame();
    if (gWindow) gWindow->runAppViaInfiniteLoop(app);
}

ofBaseApp* ofGetAppPtr() { return gApp; }
ofAppBaseWindow* ofGetWindowPtr() { return gWindow; }
void ofForgetWindow() { gWindow = nullptr; }

int ofGetWidth() { return gWindow ? gWindow->getWidth() : 0; }
int ofGetHeight() { return gWindow ? gWindow->getHeight() : 0; }
int ofGetScreenWidth() { return gWindow ? gWindow->getScreenWidth() : 0; }
int ofGetScreenHeight() { return gWindow ? gWindow->getScreenHeight() : 0; }
void ofGetWindowFrameExtents(int& left, int& right, int& top, int& bottom) {
    left = right = top = bottom = 0;
    if (gWindow) gWindow->getFrameExtents(left, right, top, bottom);
}
int ofGetWindowPositionX() { return gWindow ? gWindow->getWindowPositionX() : 0; }
int ofGetWindowPositionY() { return gWindow ? gWindow->getWindowPositionY() : 0; }
void ofSetWindowPosition(int x, int y) {
    if (gWindow) gWindow->setWindowPosition(x, y);
}
void ofSetWindowShape(int w, int h) {
    if (gWindow) gWindow->setWindowShape(w, h);
}
void ofSetWindowTitle(const std::string& title) {
    if (gWindow) gWindow->setWindowTitle(title.c_str());
}
void ofSetCursor(int glutCursor) {
    if (gWindow) gWindow->setCursor(glutCursor);
}
void ofSetFrameRate(int rate) {
    if (gWindow) gWindow->setFrameRate(float(rate));
}
float ofGetFrameRate() { return gWindow ? gWindow->getFrameRate() : 0; }
int ofGetFrameNum() { return gWindow ? gWindow->getFrameNum() : 0; }

void ofSetKeyboardCallback(void (*fn)(unsigned char, int, int)) {
    if (gWindow) gWindow->setKeyboardCallback(fn);
}
void ofSetVisibilityCallback(void (*fn)(int)) {
    if (gWindow) gWindow->setVisibilityCallback(fn);
}
int ofGetKeyModifiers() { return gWindow ? gWindow->getKeyModifiers() : 0; }

bool ofEnterFrame() {
    // On a true return the lock stays held until ofLeaveFrame; on refusal it is released here, so
    // callers must pair only successful calls.
    gFrameLock.lock();
    if (gExiting) {
        gFrameLock.unlock();
        return false;
    }
    return true;
}

void ofLeaveFrame() { gFrameLock.unlock(); }

bool ofExiting() { return gExiting; }

void ofExitCallback() {
    // The exchange makes any second call (atexit after an explicit call, for example) return at
    // once.
    if (gExiting.exchange(true)) return;
    // Nobody may wait on the main thread from now on: a box the engine waits
    // for is answered as cancelled, so that its frame can finish.
    plat::cancelMainThreadWaits();
    // The loop thread may already hold the lock inside its own frame, and std::mutex is not
    // recursive, so only other threads wait.
    if (gLoopStarted && std::this_thread::get_id() != gLoopThread) {
        // Wait for the frame in progress; the lock is never given back, so no
        // further frame starts.
        gFrameLock.lock();
    }
    if (gApp) {
        gApp->exit();
        // The application is owned here: deleted and cleared, so ofGetAppPtr returns null
        // afterwards.
        delete gApp;
        gApp = nullptr;
    }
}
