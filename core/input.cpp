// Canvas input and window tracking: the canvas keys, the stroke's start and
// end, panning with the space bar held, the canvas resized, maximised or
// minimised, the window in front and the canvas snapping beside the panel.
#include <algorithm>
#include <cstring>

#include "core/corvelApp.h"
#include "ofw/ofAppRunner.h"
#include "ofw/ofMath.h"

namespace {

// GLUT modifier bits.
constexpr int kShift = 1, kCtrl = 2;
// GLUT cursor shapes.
constexpr int kCursorArrow = 0, kCursorHand = 2, kCursorWait = 7;
// Special keys arrive as their GLUT number plus 256.
constexpr int kKeyF1 = 1 + 256;
// The panel's title.
const char* const kPanelTitle = "Corvel Painter";

}  // namespace

void corvelApp::keyPressed(int k) {
    keyModifiers = KeyGlutGetModifiers;
    // Keys act only while nothing else is asked for; the keys that make a
    // request claim the word themselves, as the panel may claim it meanwhile.
    if (workState() != WORK_IDLE) return;

    Forwarders* fw = baseApp;
    auto toPanel = [fw](auto action) {
        if (fw) action(*fw);
    };
    // The panel to the front, keyboard focus back where it was.
    auto raisePanel = [&] {
        toPanel([](Forwarders& f) {
            f.Show(false);
            f.Show(true);
            f.OnTop();
        });
    };

    switch (k) {
        // The brush stops for the New or Open dialog. The panel first asks
        // to save a changed picture, and lets the brush paint again when the
        // answer brings no dialog.
        case 14:  // Ctrl+N
            f_showCursor = false;
            toPanel([](Forwarders& f) { f.NewDialog(); });
            break;
        case 15:  // Ctrl+O
            f_showCursor = false;
            toPanel([](Forwarders& f) { f.LoadDialog(); });
            break;
        case 19:  // Ctrl+S
            if (keyModifiers == kCtrl) toPanel([](Forwarders& f) { f.Save(); });
            else if (keyModifiers == (kCtrl | kShift)) toPanel([](Forwarders& f) { f.SaveAsDialog(); });
            break;
        case kKeyF1:
            toPanel([](Forwarders& f) { f.HelpSelected(); });
            break;
        case 18:  // Ctrl+R: brush defaults
            raiseFlag(f_setupBrushParameters);
            break;
        case 127:  // Delete
            if (claimWork(WORK_CLEAR)) f_changedPicture = true;
            break;
        case 'q':
        case 'Q':
            f_eraserz = false;
            f_painterz = true;
            toPanel([](Forwarders& f) { f.BrushClick(); });
            break;
        case 'e':
        case 'E':
            f_eraserz = true;
            f_painterz = false;
            toPanel([](Forwarders& f) { f.EraserClick(); });
            break;
        case ' ':
            f_showCursor = false;
            spaceDown = true;
            ofSetCursor(kCursorHand);
            break;
        case '+':
        case '=':
            toPanel([](Forwarders& f) { f.ZoomPlusClick(); });
            break;
        case '-':
        case '_':
            toPanel([](Forwarders& f) { f.ZoomMinusClick(); });
            break;
        case '0':
        case ')':
            toPanel([](Forwarders& f) { f.ZoomResetClick(); });
            break;
        case '[':
        case '{':
        case ']':
        case '}': {
            const bool up = k == ']' || k == '}';
            if (f_painterz) {
                const double n = f_PartNum;
                int next = up ? int(n + 0.02 * n + 1) : int(n - (0.02 * n + 1));
                if (up && next > 300) next = 300;
                if (!up && next <= 1) next = 2;
                f_PartNum = next;
                const int slider = int(ofMap(float(next), 2, 300, 1, 300));
                toPanel([slider](Forwarders& f) { f.SliderSize(slider); });
            }
            if (f_eraserz) {
                const double e = f_eraserzSize;
                float size = up ? float(e + 0.02 * e + 1) : float(e - (0.02 * e + 1));
                if (up && size > 200) size = 200;
                if (!up && size < 1) size = 1;
                f_eraserzSize = size;
                const int slider = int(size);
                toPanel([slider](Forwarders& f) { f.SliderEraserSize(slider); });
            }
            break;
        }
        case 26:  // Ctrl+Z
            if (keyModifiers == kCtrl) {
                if (claimWork(WORK_UNDO)) f_changedPicture = true;
            } else if (keyModifiers == (kCtrl | kShift)) {
                if (claimWork(WORK_REDO)) f_changedPicture = true;
            }
            break;
        case '`':
        case '~':
            raisePanel();
            break;
        case '1':
        case '!':
            if (f_presetPreview != 1) {
                f_preview = PREVIEW_FULLRES;
                raiseFlag(f_changePreview);
            }
            break;
        case '2':
        case '@':
            if (f_presetPreview != 1) {
                f_preview = PREVIEW_HALFRES;
                raiseFlag(f_changePreview);
            }
            break;
        default:  // Ctrl+Q and every other key: nothing
            break;
    }
}

void corvelApp::keyReleased(int k) {
    switch (k) {
        case ' ':
            spaceDown = false;
            f_showCursor = true;
            ofSetCursor(kCursorArrow);
            break;
        case 'p':
        case 'P':
            f_showCursor = true;
            ofSetCursor(kCursorArrow);
            break;
        default:
            break;
    }
}

void corvelApp::beginBusy() {
    if (busyDepth++ > 0) return;
    ofSetCursor(kCursorWait);
    // The work that follows runs before the next frame would send it.
    plat::FlushEngineDisplay();
    if (baseApp) baseApp->BusyCursor(true);
}

void corvelApp::endBusy() {
    if (busyDepth == 0 || --busyDepth > 0) return;
    ofSetCursor(spaceDown ? kCursorHand : kCursorArrow);
    if (baseApp) baseApp->BusyCursor(false);
}

void corvelApp::mousePressed(int, int, int button) {
    if (button != 0) return;
    // A stroke starts (or goes on) only from idle or painting; a pending
    // request keeps the word.
    if (!beginPainting()) return;
    eraserResting = false;
    paintState = 1;
    // The button is down: a release from here on belongs to this stroke, even
    // one that comes before the stroke's first frame.
    strokeReleased = false;
    endAfterFirstFrame = false;
    f_changedPicture = true;
}

void corvelApp::mouseReleased(int, int, int button) {
    if (button != 0) return;
    if (f_fadez == 0 || f_eraserz || spaceDown) {
        // Otherwise the brush's fade-out ends the stroke. A stroke that
        // paints or erases and has not had its first frame yet (a quick
        // click between two frames) still has that frame, and ends after it.
        if (paintState == 1 && !spaceDown) {
            endAfterFirstFrame = true;
        } else {
            paintState = 0;
            finishWork(WORK_PAINTING);
        }
    }
    if (!spaceDown) strokeEnded = true;
    strokeReleased = true;
}

void corvelApp::panStep() {
    const int W = ofGetWidth(), H = ofGetHeight();
    panX += cursorX - prevCursorX;
    panY += cursorY - prevCursorY;
    clampPan(W, H);
}

void corvelApp::windowResized(int, int) {
    const int W = ofGetWidth(), H = ofGetHeight(), SW = ofGetScreenWidth();
    const int bw = f_borderWidth, bh = f_borderHeight;
    // The panel comes up in answer to what the window manager did to the
    // canvas for the person, with the focus. That is the engine's own
    // refresh: the canvas seen in front before the window manager has given
    // the panel the focus (a restored canvas comes up active) is no reason to
    // bring the panel up beside it once more and take the focus back.
    auto raisePanel = [this] {
        if (!baseApp) return;
        plat::CanvasWindowAction windowAction;
        baseApp->Show(false);
        baseApp->Show(true);
        baseApp->OnTop();
        bGUI = true;
    };

    const bool asWideAsTheScreen = W > 0 && W >= SW - 190;
    if (asWideAsTheScreen && dockingUnderWay) {
        // A step of the window manager taking the docked canvas out of its
        // maximised state, not a maximise: some take the height back first,
        // and the canvas, still as wide as the screen, would dock again at
        // the height it had before it was maximised.
    } else if (asWideAsTheScreen) {
        // Maximised, or as wide as the screen: dock beside the panel and
        // leave it room; the panel goes home. The canvas keeps its height.
        // Its frame stays on the screen, whatever the width of the window
        // manager's frame around it once it is no longer maximised (the
        // height of a maximised canvas leaves no room for it).
        const int x = 3 * bw + bh + 201, y = bh + 28;
        int left, right, top, bottom;
        ofGetWindowFrameExtents(left, right, top, bottom);
        const int SH = ofGetScreenHeight();
        // Narrowed first: a window manager that keeps windows on the screen
        // would hold the wide canvas short of its place.
        ofSetWindowShape(std::min(SW - 4 * bw - 205, SW - x - left - right),
                         SH > 0 ? std::min(H, SH - y - top - bottom) : H);
        ofSetWindowPosition(x, y);
        moveTo[0] = 4 * bh;
        moveTo[1] = 6 * bh - 2;
        raiseFlag(bMove);
        raisePanel();
        panelShown = true;
        dockingUnderWay = true;
    } else if (!panelShown && W > 0 && H > 0) {
        // Restored after being minimised.
        raisePanel();
        panelShown = true;
    }
    if (W > 0 && !asWideAsTheScreen) dockingUnderWay = false;
    if (W <= 0 && H <= 0) {
        // Minimised: the panel goes with it.
        if (baseApp) baseApp->Show(false);
        panelShown = false;
    }

    // A canvas without size (minimised) keeps the view as it was.
    if (W <= 0 || H <= 0) return;
    clampPan(W, H);
    const float s = f_scalez;
    const float iw = float(artworkImage.getWidth()), ih = float(artworkImage.getHeight());
    if (W >= s * iw) panX = ((W / 2) - 0.5f * s * iw) / s;
    if (H >= s * ih) panY = ((H / 2) - 0.5f * s * ih) / s;
}

void corvelApp::trackForeground() {
    foregroundWindow = plat::ForegroundWindow();
    if (foregroundWindow == lastForegroundWindow) return;
    lastForegroundWindow = foregroundWindow;
    if (!foregroundWindow) return;

    // The title as the window manager holds it (UTF-8, the same encoding the
    // canvas title is set in).
    const std::string title = plat::WindowTitle(foregroundWindow);
    std::memset(windowText, 0, sizeof windowText);
    std::memcpy(windowText, title.data(), std::min(title.size(), sizeof windowText - 1));

    if (title == kPanelTitle) {
        bGUI = true;
    } else if (title != windowTitle) {
        // A window of the program's own (a question, a selector, a dialog)
        // counts as the panel does: the canvas coming back from it has not
        // come from another program, and a refresh then would take the focus
        // from the next window the program opens for the person.
        bGUI = plat::WindowOfThisProgram(foregroundWindow);
    } else if (bGUI) {
        bGUI = false;
    } else {
        // The canvas came up from another program: bring the panel up with
        // it, then give the canvas the focus back.
        if (baseApp) {
            plat::PanelBesideCanvas besideCanvas;
            baseApp->Show(false);
            baseApp->Show(true);
        }
        plat::ActivateWindow(foregroundWindow);
        bGUI = true;
    }
}

bool corvelApp::isMoving() {
    windowPosPrevX = windowPosX;
    windowPosPrevY = windowPosY;
    windowPosX = ofGetWindowPositionX();
    windowPosY = ofGetWindowPositionY();
    return windowPosX != windowPosPrevX || windowPosY != windowPosPrevY;
}

void corvelApp::trackWindowPosition() {
    gBasePositionX = ofGetWindowPositionX();
    gBasePositionY = ofGetWindowPositionY();
    panelOffsetX = gBasePositionX - gGuiPositionX;
    panelOffsetY = gBasePositionY - gGuiPositionY;
    if (isMoving() && panelOffsetX >= 181 && panelOffsetX <= 219 && panelOffsetY >= -39 && panelOffsetY <= -1) {
        const int bw = f_borderWidth, bh = f_borderHeight;
        ofSetWindowPosition(gGuiPositionX + 3 * bw - 3 * bh + 198, gGuiPositionY - bh - 19);
    }
}
