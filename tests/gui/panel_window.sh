#!/usr/bin/env bash
# The tool panel as a person sees it: it comes up at home, flush left of the
# canvas, titled "Corvel Painter" at its fixed size; dropped near home or near
# the canvas it snaps into place, dropped elsewhere it stays; a canvas moved
# away stays where it was put; clicking the canvas while another window was
# in front brings the panel up as well; and without its undo picture it still
# opens.
#
# Every step waits for what it relies on (a window mapped, a window at its
# place) up to a deadline, and a missed deadline fails at once with the
# reason.
source "$(dirname "$0")/lib.sh"

OTHER_PID=""
end_other() { [ -n "$OTHER_PID" ] && kill "$OTHER_PID" 2>/dev/null || true; }

# Waits for a window to stand at "x y", or fails with the message.
expect_at() {
    wait_position "$1" "$2" || { end_other; fail "$3 is at $X,$Y, expected ${2/ /,}"; }
}

# Progress, so that a run stopped from outside shows how far it came.
step() { echo "panel_window: $*"; }

# The window manager moves a window as a drag would.
move_window() { wmctrl -i -r "$1" -e "0,$2,$3,-1,-1"; }

step "start"
start_desktop
start_painter
C=$(canvas_window) || fail "no canvas window appeared"
P=$(panel_window) || fail "no panel window appeared"
expect_at "$P" "7 28" "the panel at start"
expect_at "$C" "201 28" "the canvas at start"
read -r PX _ PW _ < <(frame_geometry "$P")
# Outer width: the client area and the window manager's one-pixel borders.
[ $((PX + PW + 2)) = 201 ] || fail "panel ends at $((PX + PW + 2)), the canvas starts at 201"
[ "$PW" = 192 ] || fail "panel client width $PW, expected 192 (194 with its frame)"
[ "$(xdotool getwindowname "$P")" = "Corvel Painter" ] || fail "panel title $(xdotool getwindowname "$P")"
wait_until 15 skips_taskbar "$P" || fail "the panel has a taskbar entry"

# Dropped away from both places, the panel stays. The canvas, moved near it,
# snaps beside it once the panel has reported its new place (the canvas
# learns the panel's place from that report); by then a snap of the panel's
# own would have shown.
step "drops"
move_window "$P" 500 400
expect_at "$P" "500 400" "the panel dropped at 500,400"
NUDGE=0
# Moves the canvas to one of two places near the panel; true once it snaps.
canvas_snapped() {
    NUDGE=$((1 - NUDGE))
    move_window "$C" $((700 + 2 * NUDGE)) 400
    wait_position "$C" "694 400" 3
}
wait_until 15 canvas_snapped || fail "the canvas dropped near the panel at 500,400 is at $X,$Y, expected 694,400"
wait_position "$P" "500 400" 0 || fail "the panel dropped at 500,400 moved on to $X,$Y"

# Dropped near home, it goes home.
move_window "$P" 15 40
expect_at "$P" "7 28" "the panel dropped near home"
# A canvas moved away stays there (no earlier docking move pulls it back).
# (A second: the engine, which tells the panel where the canvas is, has then
# seen it there however loaded the machine.)
move_window "$C" 600 300
expect_at "$C" "600 300" "the canvas after a move to 600,300"
holds 1 wait_position "$C" "600 300" 0 || fail "the canvas moved away to 600,300 moved on to $X,$Y"
# Dropped near the canvas, the panel goes beside it.
move_window "$P" 390 290
expect_at "$P" "406 299" "the panel dropped near the canvas"
wait_position "$C" "600 300" 0 || fail "the canvas moved to $X,$Y when the panel docked beside it"

# Another window in front, then a click on the canvas: both come up.
if command -v xmessage > /dev/null; then
    step "another window in front"
    xmessage -geometry 500x400+150+150 "in front" > /dev/null 2>&1 &
    OTHER_PID=$!
    other_window() { OTHER=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n1); [ -n "$OTHER" ]; }
    wait_until 15 other_window || { end_other; fail "the other window did not appear"; }
    # A person brings it to the front with a click on its title.
    click_title "$OTHER"
    # On the canvas's title bar: a click on the artwork would paint.
    click_at 1000 310
    wait_until 15 above "$C" "$OTHER" || { end_other; fail "the canvas stayed behind the other window"; }
    wait_until 15 above "$P" "$OTHER" || { end_other; fail "the panel stayed behind the other window"; }
    end_other
fi

step "closing"
wmctrl -i -c "$C"
wait_exit 30
[ "$RC" = 0 ] || fail "exit code $RC after closing an unchanged picture"

# Without the undo picture the panel still opens, and the program runs on to
# open its canvas.
step "without the undo picture"
rm -rf "$WORK/run" && mkdir -p "$WORK/run/data"
cp "$SRC_DIR/data/redo.ico" "$WORK/run/data/"
(cd "$WORK/run" && exec env GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$CORVEL_BIN" > "$WORK/app.out" 2> "$WORK/app.err") &
APP_PID=$!
P=$(panel_window) || fail "no panel without its undo picture"
C=$(canvas_window) || fail "no canvas without the undo picture"
kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended without its undo picture"
echo "panel_window: home beside the canvas, snaps home and beside the canvas, comes up with the canvas"
