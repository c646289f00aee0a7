// The panel's side of docking (it snaps home or beside the canvas when it is
// dropped near either place) and its idle work.
//
// Window positions on this desktop are the window manager's outer frame
// positions. The docking rules and the canvas side work in one set of
// coordinates: the canvas's outer position as it is, and for the panel a
// position shifted by the panel's outer width, so that a panel docked by the
// rules stands flush left of the canvas. The two conversions below are the
// only place that knows the shift.
#include "panel/CorvelFrame.h"

#include <wx/utils.h>

#include "core/GlobalState.h"
#include "dialogs/Requests.h"
#include "platform/Platform.h"

namespace {
// The panel's outer width, its frame included: the panel's size is fixed.
constexpr int kOuterWidth = 194;
// How often a dragged panel looks whether it has been dropped, and a shown
// one whether the window manager has placed it (ms).
constexpr int kDropLook = 50;
constexpr int kPlacementLook = 50;
}  // namespace

int CorvelFrame::dockingX(int outerX) const { return outerX + kOuterWidth - 198; }
int CorvelFrame::dockingY(int outerY) const { return outerY + 19; }

void CorvelFrame::moveToPanelPosition(int x, int y) { Move(outerOf(x, y)); }

wxPoint CorvelFrame::outerOf(int x, int y) const { return wxPoint(x + 201 - kOuterWidth, y + 30); }

// The window manager places a window that is shown, the first time or again
// after the engine hid it, and reports where. The first time the panel then
// goes home; every time it carries out the docking move that waits, if any
// (the engine asks for the panel's home before it hides and shows it, when
// the canvas is maximised). Its report may come before or after the panel
// counts as shown, or not at all when nothing moved: a short wait after the
// first idle moment of the shown panel settles it either way. The move is
// made at once: the placement can report itself more than once, and a later
// report of it, read as a drop away from both zones, would cancel a move
// left for the next idle moment.
void CorvelFrame::placedNow() {
    if (placed) return;
    placed = true;
    // No taskbar button, whatever the window manager made of the hide.
    plat::KeepOffTaskbar(GetHandle());
    if (homeWhenPlaced) {
        homeWhenPlaced = false;
        moveTo[0] = 4 * f_borderHeight;
        moveTo[1] = 6 * f_borderHeight - 2;
        raiseFlag(bMove);
    }
    carryOutMove();
}

void CorvelFrame::OnMove(wxMoveEvent& event) {
    const wxPoint at = event.GetPosition();
    if (withdrawn) return;
    if (ownMove) {
        // The report of the panel's own move, carrying the place asked for.
        dockingMove(dockingX(at.x), dockingY(at.y));
        return;
    }
    // A report of another place than where the panel stands on the screen is
    // not where it stands: some window managers report the client area's
    // place first, and the report of a placement can come after the panel
    // has moved on from it. Taken for a drop, it would dock the panel there
    // again. The report of where the panel stands follows it.
    int x = 0, y = 0;
    const bool onTheScreen = IsShown() && onScreen();
    if (onTheScreen && plat::FramePosition(GetHandle(), x, y) && wxPoint(x, y) != at) return;
    if (!placed && IsShown()) {
        gGuiPositionX = dockingX(at.x);
        gGuiPositionY = dockingY(at.y);
        // A report that comes before the window manager has put the panel on
        // the screen is not its placement: the panel would be placed after
        // moving. The wait after the first idle moment covers that case.
        if (onTheScreen) placedNow();
        return;
    }
    // A report while the person holds a mouse button down is a step of a
    // drag: some window managers move the panel along with the mouse,
    // report every step and keep the panel where the mouse is until the
    // button is released, whatever the panel asks. The panel docks from the
    // place where it is dropped, once the button is up.
    if (mouseButtonHeld()) {
        draggedTo = at;
        if (!dropTimer.IsRunning()) dropTimer.StartOnce(kDropLook);
        return;
    }
    dropTimer.Stop();
    windowManagerReport(at);
}

void CorvelFrame::OnDropLook(wxTimerEvent&) {
    if (mouseButtonHeld()) {
        dropTimer.StartOnce(kDropLook);
        return;
    }
    // Dropped: nothing else may wake an idle panel to carry out the move.
    windowManagerReport(draggedTo);
    idleWork();
}

bool CorvelFrame::mouseButtonHeld() {
    if (buttonHeld) return buttonHeld();
    const wxMouseState mouse = wxGetMouseState();
    return mouse.LeftIsDown() || mouse.MiddleIsDown() || mouse.RightIsDown();
}

void CorvelFrame::windowManagerReport(wxPoint at) {
    // After a docking move this is the answer to it: a place other than the
    // one asked for, from which the rules would ask for that same place
    // again, is where this desktop keeps the panel (a top bar reserving the
    // first rows, for example); the panel stays there instead of asking
    // again at every idle moment.
    const bool answer = answerDue;
    answerDue = false;
    dockingMove(dockingX(at.x), dockingY(at.y));
    if (answer && bMove && outerOf(moveTo[0], moveTo[1]) == askedFor) bMove = false;
}

void CorvelFrame::dockingMove(int x, int y) {
    gGuiPositionX = x;
    gGuiPositionY = y;
    // Home first: a position in both zones goes home.
    if (x >= -19 && x <= 19 && y >= 31 && y <= 69) {
        moveTo[0] = 4 * f_borderHeight;
        moveTo[1] = 6 * f_borderHeight - 2;
        raiseFlag(bMove);
        return;
    }
    int dx = gBasePositionX - x;
    int dy = gBasePositionY - y;
    if (dx >= 181 && dx <= 219 && dy >= -39 && dy <= -1) {
        moveTo[0] = gBasePositionX - 3 * f_borderWidth + 3 * f_borderHeight - 201;
        moveTo[1] = gBasePositionY + 6 * f_borderHeight - 31;
        raiseFlag(bMove);
        return;
    }
    bMove = false;
}

bool CorvelFrame::onScreen() { return placedOnScreen ? placedOnScreen() : plat::ShownOnScreen(GetHandle()); }

void CorvelFrame::OnIdle(wxIdleEvent&) {
    plat::Sleep(10);
    if (!placed && IsShown() && !placeTimer.IsRunning()) {
        if (!placementWaitStarted) {
            placementWaitStarted = true;
            placementDeadline = std::chrono::steady_clock::now() + placementWait;
        }
        if (!placeTimerBound) {
            const int id = wxWindow::NewControlId();
            placeTimer.SetOwner(this, id);
            Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                // Not on the screen yet (a slow window manager), or placed
                // but its report not yet handled (the toolkit still counts
                // the panel where it was before; the report moves it from
                // the place it reports): look again shortly, as nothing else
                // may wake an idle panel. Without a window manager that
                // says so, the panel stops looking at the end of its wait and
                // takes the toolkit's figures as they are.
                int x = 0, y = 0;
                const bool waiting = std::chrono::steady_clock::now() < placementDeadline;
                if (waiting && (!onScreen() || (plat::FramePosition(GetHandle(), x, y) &&
                                                wxPoint(x, y) != GetPosition()))) {
                    placeTimer.StartOnce(kPlacementLook);
                    return;
                }
                placedNow();
                idleWork();
            }, id);
            placeTimerBound = true;
        }
        placeTimer.StartOnce(kPlacementLook);
    }
    idleWork();
}

void CorvelFrame::carryOutMove() {
    // A move waits while the panel is hidden or not yet placed.
    if (!bMove || withdrawn || (!placed && IsShown())) return;
    // The move reports itself at once; clearing the flag afterwards drops
    // the request that report raises for the place the panel now holds.
    const wxPoint to = outerOf(moveTo[0], moveTo[1]);
    if (GetPosition() != to) {
        askedFor = to;
        answerDue = true;
    }
    ownMove = true;
    Move(to);
    ownMove = false;
    bMove = false;
}

void CorvelFrame::idleWork() {
    // A docking move carried out as asked raises no report (the toolkit
    // already counts the panel there): seeing the panel there ends the wait
    // for the window manager's answer.
    if (answerDue) {
        int x = 0, y = 0;
        if (!plat::FramePosition(GetHandle(), x, y) || wxPoint(x, y) == askedFor) answerDue = false;
    }
    carryOutMove();
    if (takeFlag(f_newArtwork)) {
        backgroundColorBitmap();
        ButtonTextZoom->SetLabel(f_presetPreview != 0 ? _("50%") : _("100%"));
        bool lighten = f_additive;
        Button5->SetBackgroundColour(lighten ? activeColour : inactiveColour);
        Button1->SetBackgroundColour(lighten ? inactiveColour : activeColour);
        Button5->Refresh();
        Button1->Refresh();
        raiseFlag(f_setPalette);
    }
    serveRequests();
}
