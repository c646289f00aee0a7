#!/usr/bin/env bash
# The tool panel as a person sees it: it comes up at home, flush left of the
# canvas, titled "Corvel Painter" at its fixed size; dropped near home or near
# the canvas it snaps into place, dropped elsewhere it stays; clicking the
# canvas while another window was in front brings the panel up as well; and
# without its undo picture it still opens.
source "$(dirname "$0")/lib.sh"

start_desktop
start_painter
C=$(canvas_window) || fail "no canvas window appeared"
P=$(panel_window) || fail "no panel window appeared"
wait_position "$P" "7 28" || fail "panel at $X,$Y, expected home at 7,28"
read -r PX PY PW PH < <(frame_geometry "$P")
read -r CX CY CW CH < <(frame_geometry "$C")
[ "$CX $CY" = "201 28" ] || fail "canvas at $CX,$CY, expected 201,28"
# Outer width: the client area and the window manager's one-pixel borders.
[ $((PX + PW + 2)) = "$CX" ] || fail "panel ends at $((PX + PW + 2)), the canvas starts at $CX"
[ "$PW" = 192 ] || fail "panel client width $PW, expected 192 (194 with its frame)"
[ "$(xdotool getwindowname "$P")" = "Corvel Painter" ] || fail "panel title $(xdotool getwindowname "$P")"
xprop -id "$P" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "the panel has a taskbar entry"
import -window root "$WORK/start.png"

# Drops: the window manager moves the panel as a drag would.
drop() { wmctrl -i -r "$P" -e "0,$1,$2,-1,-1"; }
drop 500 400
sleep 1
read -r X Y _ _ < <(frame_geometry "$P")
[ "$X $Y" = "500 400" ] || fail "panel dropped at 500,400 moved to $X,$Y"
drop 15 40
wait_position "$P" "7 28" || fail "panel dropped near home is at $X,$Y, expected 7,28"
# Beside the canvas, moved away first.
wmctrl -i -r "$C" -e "0,600,300,-1,-1"
wait_position "$C" "600 300" || fail "canvas at $X,$Y after a move to 600,300"
sleep 0.5
drop 390 290
wait_position "$P" "406 299" || fail "panel dropped near the canvas is at $X,$Y, expected 406,299 beside it"

# Another window in front, then a click on the canvas: both come up.
xterm_like() { xmessage -geometry 500x400+150+150 "in front" > /dev/null 2>&1 & echo $!; }
if command -v xmessage > /dev/null; then
    OTHER_PID=$(xterm_like)
    sleep 1
    OTHER=$(xdotool search --sync --name '^xmessage$' | head -n1)
    xdotool windowactivate --sync "$OTHER" > /dev/null 2>&1 || true
    sleep 0.5
    # On the canvas's title bar: a click on the artwork would paint.
    xdotool mousemove 1000 310 click 1
    sleep 1.5
    # The panel is stacked above the other window again.
    STACK=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    pos() { local i=0; for w in $STACK; do [ $((w)) = $(($1)) ] && echo $i; i=$((i + 1)); done; }
    [ "$(pos "$P")" -gt "$(pos "$OTHER")" ] || fail "the panel stayed behind the other window"
    [ "$(pos "$C")" -gt "$(pos "$OTHER")" ] || fail "the canvas stayed behind the other window"
    kill "$OTHER_PID" 2>/dev/null || true
fi

wmctrl -i -c "$C"
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC after closing an unchanged picture"

# Without the undo picture the panel still opens.
rm -rf "$WORK/run" && mkdir -p "$WORK/run/data"
cp "$SRC_DIR/data/redo.ico" "$WORK/run/data/"
(cd "$WORK/run" && exec env GSETTINGS_BACKEND=memory "$CORVEL_BIN" > "$WORK/app.out" 2> "$WORK/app.err") &
APP_PID=$!
P=$(panel_window) || fail "no panel without its undo picture"
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended without its undo picture"
echo "panel_window: home beside the canvas, snaps home and beside the canvas, comes up with the canvas"
