// The order of one frame's rendering: stroke start, eraser, brush, the
// particle history, then undo, redo and clear, and the undo step of a
// finished stroke.
#include "core/corvelApp.h"

void corvelApp::render() {
    // A stroke has just begun. Its release may already have come (a quick
    // click between two frames): the stroke then paints this one frame and
    // fades out or ends like any other.
    if (paintState == 1) {
        paintState = 2;
        sceneCleared = false;
        strokeCounter = 0;
        if (f_fadez <= 0) fadeLevel = fadeLevelFrame = 1.0f;
    }
    // With the button up the eraser's next path starts at the cursor.
    if (paintState == 0) {
        eraserLastX = prevCursorX;
        eraserLastY = prevCursorY;
    }

    if (f_showCursor && f_eraserz) eraseStroke();

    touchedCount = 0;
    if (f_showCursor && f_painterz && paintState != 0 && !spaceDown) paintStroke();

    // A stroke released before its first frame, with no fade-out to run.
    if (endAfterFirstFrame) {
        endAfterFirstFrame = false;
        paintState = 0;
        finishWork(WORK_PAINTING);
    }

    historyShift(maxParticles);

    // One request each, in this order, each against the word as it stands.
    if (workState() == WORK_UNDO) {
        stepUndo(false);
        finishWork(WORK_UNDO);
    }
    if (workState() == WORK_REDO) {
        stepUndo(true);
        finishWork(WORK_REDO);
    }
    if (workState() == WORK_CLEAR) {
        if (!sceneCleared) {
            clearScene();
            sceneCleared = true;
        }
        finishWork(WORK_CLEAR);
    }
    if (workState() == WORK_CLEAR_FORCED) {
        clearScene();
        sceneCleared = true;
        finishWork(WORK_CLEAR_FORCED);
    }

    // The finished stroke's paint is in the artwork: store it.
    if (strokeEnded && paintState == 0) {
        strokeEnded = false;
        if (f_undoMax > 1) writeUndoStep();
    }
}
