// The state shared by the tool panel, the dialogs and the painting engine.
//
// The panel and the dialogs run on the main thread, the engine on its own
// thread. Every scalar both sides touch is atomic; the three artwork paths are
// guarded by gPathLock, the palette arrays by gPaletteLock.
//
// Hand-off rules (see handoff helpers below):
//  - a writer stores every value first and the one-shot flag or request code
//    last (release);
//  - the engine takes a flag by clearing it in the same atomic step, then acts;
//  - the engine returns f_workState to WORK_IDLE only while the word still
//    holds the code it served.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "core/files/Log.h"   // gLogging lives with the log writer

// ---- request word ---------------------------------------------------------
enum WorkState : int {
    WORK_IDLE = 0,
    WORK_NEW = 1,
    WORK_LOAD = 2,
    WORK_SAVE = 3,
    WORK_CLEAR = 4,
    WORK_UNDO = 7,
    WORK_REDO = 8,
    WORK_PAINTING = 10,
    WORK_CLEAR_FORCED = 41,
    WORK_POSTING = 98,   // the panel holds the word while it stores a request's values
    WORK_SETUP = 99,
};

enum BrushMode : int { MODE_CORVEL = 0, MODE_FOLLOW = 1, MODE_RIBBON = 2 };
enum ColorMode : int { COLOR_MODE_BASIC = 0, COLOR_MODE_GRADIENT = 1 };
enum PreviewMode : int { PREVIEW_FULLRES = 0, PREVIEW_HALFRES = 1 };

constexpr int PALETTE_SIZE = 3201;   // gradient positions 0..3200

// The ten zoom factors of the canvas, largest first (the panel labels its
// zoom button from them).
inline constexpr float kZoomLevels[10] = {2.0f, 1.5f, 1.0f, 0.7f, 0.5f, 0.35f, 0.25f, 0.15f, 0.1f, 0.05f};

// ---- requests and flags ---------------------------------------------------
extern std::atomic<int> f_workState;
extern std::atomic<bool> f_setStrings;
extern std::atomic<bool> f_setupBrushParameters;
extern std::atomic<bool> f_setPalette;
extern std::atomic<bool> f_setPaletteBasicHSV;
extern std::atomic<bool> f_changePreview;
extern std::atomic<bool> f_centerTexture;
extern std::atomic<bool> f_newArtwork;
extern std::atomic<bool> f_changedPicture;
extern std::atomic<bool> f_showCursor;
extern std::atomic<bool> bFrame;

// ---- brush parameters -----------------------------------------------------
extern std::atomic<int> f_PartNum;
extern std::atomic<int> f_PartStep;
extern std::atomic<float> f_NormLen;
extern std::atomic<float> f_velInf;
extern std::atomic<float> f_slow1;
extern std::atomic<float> f_mass1;
extern std::atomic<float> f_mass2;
extern std::atomic<float> f_DistZ;
extern std::atomic<float> f_randd;
extern std::atomic<int> f_modes;
extern std::atomic<bool> f_fillz;
extern std::atomic<bool> f_spline;
extern std::atomic<int> f_paintDetail;
extern std::atomic<float> f_fadez;
extern std::atomic<float> f_opacityz;

// ---- tools ----------------------------------------------------------------
extern std::atomic<bool> f_painterz;
extern std::atomic<bool> f_eraserz;
extern std::atomic<float> f_eraserzSize;
extern std::atomic<float> f_eraserzOpacity;

// ---- colour ---------------------------------------------------------------
extern std::atomic<int> f_perpixelz;
extern std::atomic<float> f_perpixelzTime;
extern std::atomic<float> f_perpixelzTimeVal;
extern std::atomic<bool> f_additive;

// Palette arrays: written under gPaletteLock (keys by the Gradient dialog,
// the rebuild by the engine); the engine reads the painting colours without
// the lock while it paints.
extern std::mutex gPaletteLock;
extern int paletteR[PALETTE_SIZE], paletteG[PALETTE_SIZE], paletteB[PALETTE_SIZE];
extern int paletteRadd[PALETTE_SIZE], paletteGadd[PALETTE_SIZE], paletteBadd[PALETTE_SIZE];
extern int paletteRsub[PALETTE_SIZE], paletteGsub[PALETTE_SIZE], paletteBsub[PALETTE_SIZE];
extern int paletteSet[PALETTE_SIZE];
extern std::atomic<int> paletteBasicRadd, paletteBasicGadd, paletteBasicBadd;
extern std::atomic<float> paletteBasicH, paletteBasicS, paletteBasicL;
extern std::atomic<int> paletteBasicRsub, paletteBasicGsub, paletteBasicBsub;
extern std::atomic<int> paletteBasicR, paletteBasicG, paletteBasicB;

extern std::atomic<int> f_bcgR, f_bcgG, f_bcgB;
extern std::atomic<int> f_bcgR_choose, f_bcgG_choose, f_bcgB_choose;
extern std::atomic<bool> f_findAutoBcgColor;
extern std::atomic<bool> f_fixedLoadPic;

// ---- artwork and files ----------------------------------------------------
extern std::atomic<int> f_sx, f_sy;
extern std::atomic<int> f_alphaBCG;
extern std::atomic<int> f_alphaBCGsave;
extern std::atomic<int> f_premultiAlpha;
// The three paths: hold gPathLock for every read, copy or assignment.
extern std::mutex gPathLock;
extern std::string f_loadFile, f_saveFile, f_exportFile;
extern std::atomic<bool> f_export;
extern std::atomic<bool> gSaveAs;
extern std::atomic<bool> gFileSaved;
extern std::atomic<int> f_maxTextureSize;

// ---- view -----------------------------------------------------------------
extern std::atomic<int> f_scalezRangePos;
extern std::atomic<float> f_scalez;
extern std::atomic<int> f_preview;
extern std::atomic<int> f_presetPreview;
extern std::atomic<int> f_autoPreview;

// ---- window positions -----------------------------------------------------
extern std::atomic<int> f_borderWidth;
extern std::atomic<int> f_borderHeight;
extern std::atomic<int> gGuiPositionX, gGuiPositionY;
extern std::atomic<int> gBasePositionX, gBasePositionY;
extern std::atomic<bool> bMove;
extern std::atomic<int> moveTo[2];

// ---- memory and undo ------------------------------------------------------
extern std::atomic<int> f_undoPercent;
extern std::atomic<int> f_availPhysMem;
extern std::atomic<int> f_usePhysMem;
extern std::atomic<int> f_undoMax;
extern std::atomic<int> newUndoPercent;

// ---- other ----------------------------------------------------------------
extern const char* gTitle;

// ---- hand-off helpers -----------------------------------------------------
// Raise a one-shot flag after the values it announces have been stored.
inline void raiseFlag(std::atomic<bool>& flag) { flag.store(true, std::memory_order_release); }
// Take a raised flag: true when it was raised; it is clear afterwards.
inline bool takeFlag(std::atomic<bool>& flag) { return flag.exchange(false, std::memory_order_acq_rel); }
// Store a request code after the values it announces have been stored. Only
// the holder of the word stores this way: the panel, once it has claimed the
// word (dialogs/Requests.h); every other writer claims with claimWork.
inline void requestWork(int code) { f_workState.store(code, std::memory_order_release); }
// Claim the idle word for a request (the canvas keys): only from idle, in one
// atomic step, so that a request the panel claims at the same moment is
// neither overwritten nor overwrites this one. False when the word was busy.
inline bool claimWork(int code) {
    int expected = WORK_IDLE;
    return f_workState.compare_exchange_strong(expected, code, std::memory_order_acq_rel);
}
// Read the request word (acquire: values stored before the code are visible).
inline int workState() { return f_workState.load(std::memory_order_acquire); }
// Return the word to idle only while it still holds the served code.
inline bool finishWork(int served) {
    int expected = served;
    return f_workState.compare_exchange_strong(expected, WORK_IDLE, std::memory_order_acq_rel);
}
// Hold the word for work during which no request may start (the engine's
// set-up): waits while the panel is storing a request's values, then takes
// the word in one atomic step. Returns what the word held, for releaseWork.
int holdWork(int code);
// Ends holdWork: the word goes back to what it held, so that a request stored
// before the hold is served afterwards instead of being lost.
void releaseWork(int code, int held);
// Start (or continue) a stroke: only from idle or painting.
inline bool beginPainting() {
    int expected = WORK_IDLE;
    if (f_workState.compare_exchange_strong(expected, WORK_PAINTING, std::memory_order_acq_rel)) return true;
    return expected == WORK_PAINTING;
}

// Path accessors that take the lock.
std::string readPath(const std::string& path);
void writePath(std::string& path, const std::string& value);

// Resets the whole block to its start values as they stand before start-up
// (tests use it to isolate cases).
void resetGlobalState();
