#!/usr/bin/env bash
# The canvas window under a real window manager: dragged near the panel's
# place it snaps beside it; maximised it docks beside the panel and leaves it
# room; minimised and restored it comes back where it was, the panel hidden
# with it and shown again on top with the focus, and the painter keeps
# running throughout.
source "$(dirname "$0")/lib.sh"

start_desktop
start_painter
wait_ready
W=$C
SW=$(xwininfo -root | awk '/Width:/ {print $2}')

place() { wmctrl -i -r "$W" -e "0,$1,$2,-1,-1"; }

# The panel stands at home, flush left of the canvas's start place (201, 28):
# a canvas dropped near that place snaps back beside the panel.
wait_position "$P" "7 28" || fail "panel at $X,$Y, expected its home at 7,28"
place 400 300
wait_position "$W" "400 300" || fail "canvas at $X,$Y after a move to 400,300"
place 210 20
wait_position "$W" "201 28" || fail "canvas at $X,$Y near the panel, expected the snap to 201,28"
place 230 -10
wait_position "$W" "230 -10" || fail "canvas at $X,$Y outside the snap zone, expected it to stay at 230,-10"
# It stays there: no condition to wait for, so the painter gets a second's
# frames to show that it leaves the canvas alone.
sleep 1
read -r X Y _ _ < <(frame_geometry "$W")
[ "$X $Y" = "230 -10" ] || fail "canvas moved to $X,$Y from outside the snap zone"

# Maximised: docked right of the panel at x 201 and narrowed to the screen
# width less 205, no longer in the maximised state.
place 201 28
wait_position "$W" "201 28" || fail "canvas at $X,$Y after a move to 201,28"
wmctrl -i -r "$W" -b add,maximized_vert,maximized_horz
docked() {
    read -r X Y CW CH < <(frame_geometry "$W")
    [ "$X" = 201 ] && [ "$CW" = $((SW - 205)) ] && ! xprop -id "$W" _NET_WM_STATE | grep -q MAXIMIZED
}
wait_until "$WAIT_SECS" docked || true
[ "$X" = 201 ] || fail "maximised canvas at x $X, expected 201"
[ "$CW" = $((SW - 205)) ] || fail "maximised canvas $CW wide, expected $((SW - 205))"
xprop -id "$W" _NET_WM_STATE | grep -q MAXIMIZED && fail "the canvas stayed maximised"

# Minimised and restored.
wm_state() { xprop -id "$W" WM_STATE | grep -q "$1"; }
# The panel goes with the minimised canvas and comes back on top with the
# focus, still kept off the taskbar.
xdotool windowminimize "$W"
wait_until "$WAIT_SECS" wm_state Iconic || fail "the canvas did not minimise"
panel_unmapped() { ! xwininfo -id "$P" | grep -q IsViewable; }
await "the panel to go with the minimised canvas" panel_unmapped
wmctrl -i -a "$W"
wait_until "$WAIT_SECS" wm_state Normal || fail "the canvas was not restored"
await_front "the panel after the canvas was restored" '^Corvel Painter$'
panel_off_taskbar "after the canvas was restored"
restored() {
    read -r X2 Y2 CW2 CH2 < <(frame_geometry "$W")
    [ "$X2 $CW2 $CH2" = "$X $CW $CH" ]
}
wait_until "$WAIT_SECS" restored || true
[ "$X2 $CW2 $CH2" = "$X $CW $CH" ] || fail "restored canvas at $X2 ${CW2}x$CH2, expected $X ${CW}x$CH"
kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended"

wmctrl -i -c "$W"
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC after closing an unchanged picture"
XERR=$(awk '/^xerrors/ {print $2}' "$WORK/report")
[ "$XERR" = 0 ] || fail "$XERR X errors"
echo "canvas_window: snap, dock at $X (${CW}x$CH on a $SW screen), minimise and restore"
