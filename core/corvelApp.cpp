// The engine object: set-up, the per-frame update and the exit.
#include "core/corvelApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files/Log.h"
#include "core/files/SettingsHandler.h"
#include "core/MyOfAppGlutWindow.h"
#include "ofw/ofAppRunner.h"
#include "ofw/ofGraphics.h"

namespace {

// The values a request carries with its code, as the panel and the dialogs
// store them. Set-up gives the engine's state its start values; a request
// made before it ran is then served with its own values, not with those.
class RequestValues {
public:
    explicit RequestValues(int code)
        : code(code),
          sx(f_sx), sy(f_sy),
          bcg{f_bcgR, f_bcgG, f_bcgB},
          chosen{f_bcgR_choose, f_bcgG_choose, f_bcgB_choose},
          presetPreview(f_presetPreview),
          alpha(f_alphaBCG), alphaSave(f_alphaBCGsave), straight(f_premultiAlpha),
          fixedLoadPic(f_fixedLoadPic), autoColour(f_findAutoBcgColor),
          exporting(f_export), saveAs(gSaveAs), changed(f_changedPicture),
          loadFile(readPath(f_loadFile)), saveFile(readPath(f_saveFile)), exportFile(readPath(f_exportFile)) {}

    void restore() const {
        switch (code) {
            case WORK_NEW:
                f_sx = sx;
                f_sy = sy;
                restoreBackground();
                f_presetPreview = presetPreview;
                f_alphaBCG = alpha;
                f_alphaBCGsave = alphaSave;
                break;
            case WORK_LOAD:
                writePath(f_loadFile, loadFile);
                f_bcgR_choose = chosen[0];
                f_bcgG_choose = chosen[1];
                f_bcgB_choose = chosen[2];
                f_fixedLoadPic = fixedLoadPic;
                f_findAutoBcgColor = autoColour;
                break;
            case WORK_SAVE:
                f_export = exporting;
                if (exporting) {
                    writePath(f_exportFile, exportFile);
                    f_alphaBCGsave = alphaSave;
                    f_premultiAlpha = straight;
                } else {
                    writePath(f_saveFile, saveFile);
                    gSaveAs = saveAs;
                }
                break;
            case WORK_CLEAR_FORCED:
                restoreBackground();
                f_changedPicture = changed;
                break;
            case WORK_CLEAR:
            case WORK_UNDO:
            case WORK_REDO:
                f_changedPicture = changed;
                break;
            default:
                break;
        }
    }

private:
    void restoreBackground() const {
        f_bcgR = bcg[0];
        f_bcgG = bcg[1];
        f_bcgB = bcg[2];
    }

    int code;
    int sx, sy, bcg[3], chosen[3], presetPreview, alpha, alphaSave, straight;
    bool fixedLoadPic, autoColour, exporting, saveAs, changed;
    std::string loadFile, saveFile, exportFile;
};

}  // namespace

unsigned char corvelApp::key = 0;
int corvelApp::KeyGlutGetModifiers = 1;
int corvelApp::State = 3;

corvelApp::corvelApp() {}

corvelApp::~corvelApp() {}

void corvelApp::keyboard_cb(unsigned char k, int, int) {
    key = k;
    KeyGlutGetModifiers = ofGetKeyModifiers();
}

void corvelApp::stateFunc(int state) {
    State = state;
    char text[32];
    std::snprintf(text, sizeof text, "%i", state);
    plat::StatusText(text);
}

void corvelApp::setup() {
    // No canvas key, stroke or request starts during set-up; a request the
    // panel stored before the engine ran waits for its end, with its values.
    const int heldBeforeSetup = holdWork(WORK_SETUP);
    const RequestValues heldValues(heldBeforeSetup);

    bGUI = false;
    ofSetKeyboardCallback(keyboard_cb);
    ofSetVisibilityCallback(stateFunc);
    ofSetWindowPosition(gBasePositionX, gBasePositionY);
    ofSetWindowTitle(gTitle);
    windowPosX = windowPosY = windowPosPrevX = windowPosPrevY = 0;
    f_bcgR_choose = 0;
    f_bcgG_choose = 0;
    f_bcgB_choose = 0;

    settings = new SettingsHandler();
    settings->Load();
    log = new Log("corvelApp.log", gLogging);

    ofBackground(114, 110, 106);
    ofSetFrameRate(50);

    maxParticles = 300;
    paletteLength = 3200;
    springGain = 0.02f;
    f_slow1 = 0.9f;
    f_modes = MODE_CORVEL;
    f_PartStep = 1;
    f_opacityz = 40.0f;
    f_paintDetail = 1;
    f_NormLen = 1.0f;
    f_setPalette = false;
    f_setPaletteBasicHSV = false;
    f_setStrings = false;
    f_setupBrushParameters = false;
    f_centerTexture = false;
    f_perpixelzTimeVal = 3.0f;
    f_perpixelzTime = 3.0f;
    f_additive = true;
    f_fixedLoadPic = false;
    f_findAutoBcgColor = true;
    f_perpixelz = COLOR_MODE_BASIC;
    strokeCounter = 0;
    f_painterz = true;
    f_eraserz = false;
    eraserResting = false;
    f_eraserzSize = 35.0f;
    f_eraserzOpacity = 1.0f;

    {
        std::lock_guard<std::mutex> lock(gPaletteLock);
        for (int* a : {paletteR, paletteG, paletteB, paletteRadd, paletteGadd, paletteBadd, paletteRsub,
                       paletteGsub, paletteBsub, paletteSet})
            std::memset(a, 0, sizeof(int) * (paletteLength + 1));
    }

    f_changedPicture = false;
    f_newArtwork = false;
    panelShown = true;

    defaultArtwork();
    setupBrushParameters();

    cursorX = float(mouseX);
    cursorY = float(mouseY);
    setupStrings();
    historyShift(maxParticles);

    // Start from a blank artwork and preview on screen.
    for (MyOfImage* img : {&artworkImage, &previewImage}) {
        if (!img->isAllocated()) continue;
        std::memset(img->getPixels(), 0, size_t(img->width) * img->height * (img->bpp / 8));
        img->update();
    }

    heldValues.restore();
    releaseWork(WORK_SETUP, heldBeforeSetup);
    f_maxTextureSize = ofGetMaxTextureSize();
}

void corvelApp::update() {
    // 1. A confirmed close waits for its save: end once the picture is saved.
    if (MyOfAppGlutWindow::bCloseEvent.load(std::memory_order_acquire) && !f_changedPicture) {
        plat::ExitProcess(0);
        return;
    }

    // 2. Foreground tracking.
    trackForeground();

    // 3. The last key stored since the previous frame.
    if (key != 0) {
        keyPressed(key);
        key = 0;
    }

    // 4. Canvas position and docking.
    trackWindowPosition();

    // 5. Cursor in zoom units.
    prevCursorX = cursorX;
    prevCursorY = cursorY;
    cursorX = mouseX / f_scalez;
    cursorY = mouseY / f_scalez;

    // 6. Requests, each tested against the word as it stands at that moment.
    if (workState() == WORK_NEW) newArtwork();
    if (workState() == WORK_LOAD) loadArtwork();
    if (workState() == WORK_SAVE) saveArtwork();
    // A request that could not be met at all ends the program: nothing more
    // of this frame runs.
    if (plat::exitRequested()) return;

    // 7. One-shot flags.
    if (takeFlag(f_setPalette)) paletka();
    if (takeFlag(f_setPaletteBasicHSV)) paletkaBasicHSV();
    if (takeFlag(f_setStrings)) setupStrings();
    if (takeFlag(f_setupBrushParameters)) setupBrushParameters();
    if (takeFlag(f_changePreview)) {
        if (f_presetPreview != 1) {
            if (f_preview == PREVIEW_HALFRES) {
                showColorRecalc();
                previewImage.update();
            } else {
                artworkImage.update();
            }
        }
        setWindowName(readPath(f_saveFile));
    }

    // 8. Pan while the button is down and space is held.
    if (paintState != 0 && spaceDown) panStep();

    // 9. The brush follows the cursor.
    physicsStep();

    // 10. Undo, redo, clear, painting and erasing.
    render();
}

void corvelApp::exit() {
    clearMemory();
    delete log;
    log = nullptr;
}

void corvelApp::mouseMoved(int, int) {}
void corvelApp::mouseDragged(int, int, int) {}
