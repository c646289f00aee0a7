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

#include "core/GlobalState.h"
#include "dialogs/Requests.h"
#include "platform/Platform.h"

namespace {
// The panel's outer width, its frame included: the panel's size is fixed.
constexpr int kOuterWidth = 194;
}  // namespace

int CorvelFrame::dockingX(int outerX) const { return outerX + kOuterWidth - 198; }
int CorvelFrame::dockingY(int outerY) const { return outerY + 19; }

void CorvelFrame::moveToPanelPosition(int x, int y) { Move(x + 201 - kOuterWidth, y + 30); }

// The window manager places a new window itself and reports where; the
// panel then goes home. Its report may come before or after the panel counts
// as shown, or not at all when nothing moved: a short wait after the first
// idle moment of the shown panel settles it either way.
void CorvelFrame::sendHomeOnce() {
    if (placed) return;
    placed = true;
    moveTo[0] = 4 * f_borderHeight;
    moveTo[1] = 6 * f_borderHeight - 2;
    raiseFlag(bMove);
}

void CorvelFrame::OnMove(wxMoveEvent& event) {
    if (!placed && IsShown()) {
        gGuiPositionX = dockingX(event.GetPosition().x);
        gGuiPositionY = dockingY(event.GetPosition().y);
        sendHomeOnce();
        return;
    }
    dockingMove(dockingX(event.GetPosition().x), dockingY(event.GetPosition().y));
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

void CorvelFrame::OnIdle(wxIdleEvent&) {
    plat::Sleep(10);
    if (!placed && IsShown() && !placeTimer.IsRunning()) {
        const int id = wxWindow::NewControlId();
        placeTimer.SetOwner(this, id);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            sendHomeOnce();
            idleWork();
        }, id);
        placeTimer.StartOnce(300);
    }
    idleWork();
}

void CorvelFrame::idleWork() {
    if (bMove) {
        // The move reports itself at once; clearing the flag afterwards drops
        // the request that report raises for the place the panel now holds.
        moveToPanelPosition(moveTo[0], moveTo[1]);
        bMove = false;
    }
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
