// The painting engine: one object, created by the engine thread and driven by
// the canvas framework's frame loop on that thread.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "core/Forwarders.h"
#include "core/GlobalState.h"
#include "core/MyOfImage.h"
#include "ofw/ofBaseApp.h"
#include "platform/Platform.h"

class BaseApp;
class Log;
class SettingsHandler;

class corvelApp : public ofBaseApp {
public:
    corvelApp();
    ~corvelApp() override;

    // ---- framework operations ----
    void setup() override;
    void update() override;
    void draw() override;
    void exit() override;
    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;
    void mouseReleased(int x, int y, int button) override;

    // GLUT callbacks of the engine's own.
    static void keyboard_cb(unsigned char key, int x, int y);
    static void stateFunc(int state);

    // ---- steps of the frame (each specified on its own) ----
    // Virtual so that tests can watch the order in which a frame runs them.
    virtual void trackForeground();        // foreground window tracking
    virtual void trackWindowPosition();    // canvas position and docking
    virtual void panStep();                // pan while the button is down and space held
    virtual void physicsStep();            // particle physics of the brush mode
    virtual void render();                 // undo/redo/clear, painting, erasing, history shift
    virtual void newArtwork();
    virtual void loadArtwork();
    virtual void saveArtwork();
    virtual void paletka();
    virtual void paletkaBasicHSV();
    virtual void setupStrings();
    virtual void setupBrushParameters();

    // ---- other engine operations ----
    void paletkaBasic();
    void defaultArtwork();
    void setWindowName(const std::string& path);
    void showColorRecalc();
    void clearMemory();
    void historyShift(int count);

    // ---- display and input ----
    // Zoom factors of the ten zoom levels (f_scalezRangePos 0..9).
    static constexpr const float* zoomLevels = kZoomLevels;
    // Applies the zoom level f_scalezRangePos: factor, preview switch, pan.
    void centerTexture();
    // Whether the canvas moved since the previous call.
    bool isMoving();
    // Keeps at least a quarter of the canvas beside the artwork on each side
    // (window size W, H in pixels).
    void clampPan(int W, int H);
    // Cursor colour over the artwork point (x, y): 0 (black) over light
    // pixels, 255 (white) over dark ones and outside the artwork.
    int cursorGrey(float x, float y) const;
    // Grey of the one-pixel border around the artwork for the background
    // colour (r, g, b): 70 around a light background, 185 around a dark one.
    static int borderGrey(int r, int g, int b);
    // The eraser cursor's outline around the artwork point (cx, cy) for an
    // eraser of the given size: the chain of points, first to last.
    static void eraserOutline(float cx, float cy, float eraserSize, std::vector<float>& xs, std::vector<float>& ys);
    // While the engine works on a new, opened or saved artwork: the wait
    // cursor on the canvas and the busy cursor on the panel; the canvas
    // cursor is restored at the end. Nested calls show it once.
    void beginBusy();
    void endBusy();
    int busyDepth = 0;
    // ---- end of display and input ----

    // ---- members ----
    SettingsHandler* settings = nullptr;
    Forwarders* baseApp = nullptr;  // the engine thread object (BaseApp)
    int keyModifiers = 0;
    plat::WindowHandle foregroundWindow = 0, lastForegroundWindow = 0;
    std::string windowTitle;
    char windowText[1024] = {};
    bool bGUI = false;
    int panelOffsetX = 0, panelOffsetY = 0;
    int windowPosX = 0, windowPosY = 0, windowPosPrevX = 0, windowPosPrevY = 0;
    Log* log = nullptr;

    MyOfImage artworkImage, backgroundImage, scratchImage, loadedImage, previewImage;
    unsigned char** undoBuffers = nullptr;
    unsigned char* artworkPixels = nullptr;
    unsigned char* backgroundPixels = nullptr;
    unsigned char* scratchPixels = nullptr;
    unsigned char* loadedPixels = nullptr;
    unsigned char* previewPixels = nullptr;

    int maxParticles = 300;
    int artworkWidth = 0, artworkHeight = 0;
    int previewWidth = 0, previewHeight = 0, previewPixelCount = 0;
    int undoCurrent = 0, undoAvailable = 0, undoNext = 0, undoOldest = 0;
    int paintState = 0;     // 0 button up, 1 pressed, 2 painting
    int touchedCount = 0;
    int eraserRadius = 0;
    float cursorX = 0, cursorY = 0;
    float prevCursorX = 0, prevCursorY = 0;
    float eraserLastX = 0, eraserLastY = 0;
    float springGain = 0.02f;
    float fadeLevel = 0, fadeLevelFrame = 0;
    int paletteLength = 3200;
    float panX = 0, panY = 0;

    // ---- brush particles ----
    // One entry per slot; slot 0 is the chain's first particle. Positions in
    // artwork pixels. All zero until the first seeding.
    float particleX[300] = {}, particleY[300] = {};          // position at the start of the frame
    float particleNewX[300] = {}, particleNewY[300] = {};    // position after this frame's step
    float particlePrevX[300] = {}, particlePrevY[300] = {};  // one frame back
    float particlePrev2X[300] = {}, particlePrev2Y[300] = {};// two frames back
    float particleVX[300] = {}, particleVY[300] = {};        // velocity
    float particleMass[300] = {};

    // One coordinate of the uniform Catmull-Rom spline through p0..p3 at t in
    // 0..1 between p1 (t = 0) and p2 (t = 1).
    float curvePoint(float p0, float p1, float p2, float p3, float t) const;
    // ---- end of brush particles ----

    // ---- painting and erasing ----
    // Render constants, set at the start of every painting frame.
    float pathSteps = 0, pathStepSize = 0, sweepSteps = 0, sweepStepSize = 0;
    int accumShift = 0;
    float fadeRate = 0, gradientRate = 0, colourScale = 0;
    int paletteIndex = 0;  // palette entry of the current splat (gradient colour)
    void setRenderConstants(bool fill, int detail, float fade, float timing, float opacity, float zoom);
    void uploadChangedBox(int minX, int minY, int maxX, int maxY, bool preview);
    // Splats one colour at (x16, y16), given in 1/16 pixel, into the
    // accumulation buffers and lists the pixels it reaches first.
    void drawPoint3(int x16, int y16, int r, int g, int b);
    // Adds (Lighten) or takes (Darken) the listed pixels' sums to the
    // artwork, sets their alpha and preview pixels, clears their sums and
    // uploads the changed rectangle.
    void composeTouched();
    // Eraser: latest stamp centre, the frame's changed box, and the values
    // the kernel was last built for (it is rebuilt only when they change).
    int eraserStampX = 0, eraserStampY = 0;
    int eraseMinX = 0, eraseMaxX = 0, eraseMinY = 0, eraseMaxY = 0;
    bool eraserKernelBuilt = false;
    float eraserKernelSize = 0, eraserKernelOpacity = 0;
    void buildEraserKernel(float size, float opacity);
    void eraserStamp();  // one stamp at (eraserStampX, eraserStampY)
    void eraserRestTest();
    // The opened picture's pixels when it is the reference for alpha and the
    // restore colour (opened picture, locked); null otherwise.
    const unsigned char* lockedPicture() const;
    // Refreshes the half-size preview over the eraser's changed box.
    void showColorRecalcEraser();
    // ---- end of painting and erasing ----

    float eraserKernel[401][401] = {};
    int* accumR = nullptr;
    int* accumG = nullptr;
    int* accumB = nullptr;
    int touchedPixels[1000100];
    float strokeCounter = 0;
    std::atomic<bool> spaceDown{false};
    bool strokeEnded = false, strokeReleased = false, eraserResting = false, sceneCleared = false,
         pictureLoaded = false;
    // The stroke was released before its first frame, by a release that ends
    // a stroke at once (no fade, or the eraser): it ends when that frame is
    // done.
    bool endAfterFirstFrame = false;
    bool panelShown = false;
    // The canvas was docked after a maximise and has not yet been seen
    // narrower than a maximised canvas: the window manager is still taking
    // it out of its maximised state.
    bool dockingUnderWay = false;
    int allocError = 0;

    // ---- undo and artwork ----
    // Per-artwork buffers: the accumulation buffers and the undo ring.
    void setUndoMemory();
    bool setupParameters();
    // Whether the buffers a w by h artwork of n bytes a pixel needs besides
    // its own pixels can be had now, next to the current artwork's.
    bool newArtworkFits(int w, int h, int n);
    void clearMemoryLoad();
    void clearScene();
    void writeUndoStep();        // stores the artwork as the newest ring step
    void stepUndo(bool forward); // undo (false) or redo (true) one step
    // The artwork's life: fallback after a failed allocation, background
    // estimate of an opened picture.
    void renewArtwork();
    void setDefaultSize();
    void setDefaultColours();
    void findBcgColor();
    // Branches of render(): the brush stroke and the eraser.
    void paintStroke();
    void eraseStroke();
    // Every per-artwork buffer comes from here (tests make it fail on cue).
    // Null when the memory cannot be had.
    virtual void* allocateBuffer(std::size_t bytes);
    virtual void freeBuffer(void* p);
    // A buffer that starts zeroed, through allocateBuffer.
    void* allocateZeroedBuffer(std::size_t bytes);
    bool zeroedWanted = false;  // allocateBuffer is asked for zeroed memory
    bool zeroedGiven = false;   // and gave it
    int undoTableSize = 0;          // entries of undoBuffers; 0 while there is no table
    std::size_t undoStepBytes = 0;  // bytes of one ring step
    bool renewing = false;          // the default artwork is being made after a failure
    int pictureTimeoutMs = 60000;   // a picture not decoded by then is refused
    // ---- end of undo and artwork ----

    // Written by the keyboard callback, read by the next frame; both run on
    // the engine thread.
    static unsigned char key;
    static int KeyGlutGetModifiers;
    static int State;
};
