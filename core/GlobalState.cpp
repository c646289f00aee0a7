/*
 * Defines the state block the header declares, with the routines that use it. holdWork and
 * releaseWork are a pair: holdWork swaps a code into f_workState and returns what it replaced, and
 * releaseWork puts that value back only while the code is still there. readPath and writePath copy
 * or assign a path under gPathLock. resetGlobalState writes the start values; a static initialiser
 * at the end of the file runs it once before main, and tests may run it again.
 */
#include "core/GlobalState.h"

#include <algorithm>
#include <thread>

// Every variable is zero here; resetGlobalState() below gives the start values
// during static initialisation.
std::atomic<int> f_workState;
std::atomic<bool> f_setStrings;
std::atomic<bool> f_setupBrushParameters;
std::atomic<bool> f_setPalette;
std::atomic<bool> f_setPaletteBasicHSV;
std::atomic<bool> f_changePreview;
std::atomic<bool> f_centerTexture;
std::atomic<bool> f_newArtwork;
std::atomic<bool> f_changedPicture;
std::atomic<bool> f_showCursor;
std::atomic<bool> bFrame;

std::atomic<int> f_PartNum;
std::atomic<int> f_PartStep;
std::atomic<float> f_NormLen;
std::atomic<float> f_velInf;
std::atomic<float> f_slow1;
std::atomic<float> f_mass1;
std::atomic<float> f_mass2;
std::atomic<float> f_DistZ;
std::atomic<float> f_randd;
std::atomic<int> f_modes;
std::atomic<bool> f_fillz;
std::atomic<bool> f_spline;
std::atomic<int> f_paintDetail;
std::atomic<float> f_fadez;
std::atomic<float> f_opacityz;

std::atomic<bool> f_painterz;
std::atomic<bool> f_eraserz;
std::atomic<float> f_eraserzSize;
std::atomic<float> f_eraserzOpacity;

std::atomic<int> f_perpixelz;
std::atomic<float> f_perpixelzTime;
std::atomic<float> f_perpixelzTimeVal;
std::atomic<bool> f_additive;

std::mutex gPaletteLock;
int paletteR[PALETTE_SIZE], paletteG[PALETTE_SIZE], paletteB[PALETTE_SIZE];
int paletteRadd[PALETTE_SIZE], paletteGadd[PALETTE_SIZE], paletteBadd[PALETTE_SIZE];
int paletteRsub[PALETTE_SIZE], paletteGsub[PALETTE_SIZE], paletteBsub[PALETTE_SIZE];
int paletteSet[PALETTE_SIZE];
std::atomic<int> paletteBasicRadd, paletteBasicGadd, paletteBasicBadd;
std::atomic<float> paletteBasicH, paletteBasicS, paletteBasicL;
std::atomic<int> paletteBasicRsub, paletteBasicGsub, paletteBasicBsub;
std::atomic<int> paletteBasicR, paletteBasicG, paletteBasicB;

std::atomic<int> f_bcgR, f_bcgG, f_bcgB;
std::atomic<int> f_bcgR_choose, f_bcgG_choose, f_bcgB_choose;
std::atomic<bool> f_findAutoBcgColor;
std::atomic<bool> f_fixedLoadPic;

std::atomic<int> f_sx, f_sy;
std::atomic<int> f_alphaBCG;
std::atomic<int> f_alphaBCGsave;
std::atomic<int> f_premultiAlpha;
std::mutex gPathLock;
std::string f_loadFile, f_saveFile, f_exportFile;
std::atomic<bool> f_export;
std::atomic<bool> gSaveAs;
std::atomic<bool> gFileSaved;
std::atomic<int> f_maxTextureSize;

std::atomic<int> f_scalezRangePos;
std::atomic<float> f_scalez;
std::atomic<int> f_preview;
std::atomic<int> f_presetPreview;
std::atomic<int> f_autoPreview;

std::atomic<int> f_borderWidth;
std::atomic<int> f_borderHeight;
std::atomic<int> gGuiPositionX;
std::atomic<int> gGuiPositionY;
std::atomic<int> gBasePositionX;
std::atomic<int> gBasePositionY;
std::atomic<bool> bMove;
std::atomic<int> moveTo[2];

std::atomic<int> f_undoPercent;
std::atomic<int> f_availPhysMem;
std::atomic<int> f_usePhysMem;
std::atomic<int> f_undoMax;
std::atomic<int> newUndoPercent;

const char* gTitle = "";

// Waits only while the word holds WORK_POSTING; any other value, a pending request included, is
// taken over and returned. Example: with WORK_LOAD (2) pending, holdWork(WORK_SETUP) stores 99 and
// returns 2.
int holdWork(int code) {
    int held = workState();
    for (;;) {
        if (held == WORK_POSTING) {
            // The panel holds the word for a moment while it stores values.
            std::this_thread::yield();
            held = workState();
            continue;
        }
        // A weak exchange may fail without cause; on any failure held is reloaded with the current
        // value, so the loop checks for WORK_POSTING again before retrying.
        if (f_workState.compare_exchange_weak(held, code, std::memory_order_acq_rel)) return held;
    }
}

// Continuing the example, releaseWork(99, 2) stores 2 again so the load is served afterwards; if
// the word no longer holds 99, it is left as it is.
void releaseWork(int code, int held) {
    int expected = code;
    f_workState.compare_exchange_strong(expected, held, std::memory_order_acq_rel);
}

// Returns a copy made while the lock is held, so a writePath on another thread cannot change the
// string during the copy.
std::string readPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(gPathLock);
    return path;
}

void writePath(std::string& path, const std::string& value) {
    std::lock_guard<std::mutex> lock(gPathLock);
    path = value;
}

// Plain stores: flags are cleared and the word set to idle rather than raised, so nothing here
// hands a request to the engine.
void resetGlobalState() {
    f_workState = WORK_IDLE;
    f_setStrings = f_setupBrushParameters = f_setPalette = f_setPaletteBasicHSV = false;
    f_changePreview = f_centerTexture = f_newArtwork = f_changedPicture = false;
    f_showCursor = true;
    bFrame = false;
    f_PartNum = 100; f_PartStep = 1; f_NormLen = 1.0f; f_velInf = 0.15f; f_slow1 = 0.9f;
    f_mass1 = 50.0f; f_mass2 = 1.0f; f_DistZ = 90.0f; f_randd = 0.0f; f_modes = MODE_CORVEL;
    f_fillz = true; f_spline = true; f_paintDetail = 1; f_fadez = 10.0f; f_opacityz = 40.0f;
    f_painterz = true; f_eraserz = false; f_eraserzSize = 35.0f; f_eraserzOpacity = 1.0f;
    f_perpixelz = COLOR_MODE_BASIC; f_perpixelzTime = 3.0f; f_perpixelzTimeVal = 3.0f; f_additive = true;
    {
        std::lock_guard<std::mutex> lock(gPaletteLock);
        // The arrays decay to pointers in the list, so one loop clears all ten, under the lock as
        // for any palette write.
        for (int* a : {paletteR, paletteG, paletteB, paletteRadd, paletteGadd, paletteBadd,
                       paletteRsub, paletteGsub, paletteBsub, paletteSet})
            std::fill(a, a + PALETTE_SIZE, 0);
    }
    paletteBasicRadd = paletteBasicGadd = paletteBasicBadd = 0;
    paletteBasicH = paletteBasicS = paletteBasicL = 0.0f;
    paletteBasicRsub = paletteBasicGsub = paletteBasicBsub = 0;
    paletteBasicR = paletteBasicG = paletteBasicB = 0;
    f_bcgR = f_bcgG = f_bcgB = 0;
    f_bcgR_choose = f_bcgG_choose = f_bcgB_choose = 0;
    f_findAutoBcgColor = true; f_fixedLoadPic = false;
    // 800 by 600 with alpha off and a black background match corvelApp::setDefaultSize, which the
    // default artwork uses.
    f_sx = 800; f_sy = 600; f_alphaBCG = 0; f_alphaBCGsave = 0; f_premultiAlpha = 0;
    // Through writePath so that the paths are assigned under gPathLock like every other path
    // write.
    writePath(f_loadFile, "corvelArtwork.png");
    writePath(f_saveFile, "corvelArtwork.png");
    writePath(f_exportFile, "corvelArtwork.png");
    f_export = false; gSaveAs = false; gFileSaved = false; f_maxTextureSize = 0;
    // Full resolution with f_presetPreview and f_autoPreview at 0 are also the values renewArtwork
    // falls back to.
    f_scalezRangePos = 2; f_scalez = 1.0f; f_preview = PREVIEW_FULLRES; f_presetPreview = 0; f_autoPreview = 0;
    f_borderWidth = 0; f_borderHeight = 0;
    // Evaluated while both border values are still 0: 0, -2, 201, 28.
    gGuiPositionX = 4 * f_borderHeight;
    gGuiPositionY = 6 * f_borderHeight - 2;
    gBasePositionX = 3 * f_borderWidth + f_borderHeight + 201;
    gBasePositionY = f_borderHeight + 28;
    // moveTo[1] uses the same expression as gGuiPositionY, so both start at -2.
    bMove = false; moveTo[0] = 0; moveTo[1] = 6 * f_borderHeight - 2;
    f_undoPercent = 0; f_availPhysMem = 0; f_usePhysMem = 0; f_undoMax = 0; newUndoPercent = 0;
}

// Defined after every variable of this file, so it runs after their zero
// initialisation and before main.
static const bool gStartValuesSet = (resetGlobalState(), true);
