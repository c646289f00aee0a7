#!/usr/bin/env bash
# The panel's brush and tool controls as a person uses them: dragging the Size
# slider changes the brush on the canvas, Q and E on the canvas switch the
# panel's tool buttons, the panel's Undo takes a stroke away and Redo brings
# back the same pixels, and the zoom buttons change the zoom in the canvas
# title.
source "$(dirname "$0")/lib.sh"

export GSETTINGS_BACKEND=memory
start_desktop
start_painter
wait_ready
W=$C

# Where the canvas, its artwork (800x600, centred at 100 %) and the panel
# are on the screen.
measure() {
    CX=$(xwininfo -id "$W" | awk '/Absolute upper-left X/ {print $4}')
    CY=$(xwininfo -id "$W" | awk '/Absolute upper-left Y/ {print $4}')
    CW=$(xwininfo -id "$W" | awk '/Width:/ {print $2}')
    CH=$(xwininfo -id "$W" | awk '/Height:/ {print $2}')
    PX=$(xwininfo -id "$P" | awk '/Absolute upper-left X/ {print $4}')
    PY=$(xwininfo -id "$P" | awk '/Absolute upper-left Y/ {print $4}')
    L=$((CW / 2 - 400)); T=$((CH / 2 - 300))
}

# Places on the panel, from its client area's top left corner (the panel's
# layout is fixed).
SIZE_Y=374; SIZE_THUMB_X=82; SIZE_LEFT_X=46; SIZE_RIGHT_X=158
BRUSH_X=51; ERASER_X=138; TOOL_Y=244
ZOOM_MINUS_X=24; ZOOM_TEXT_X=55; ZOOM_PLUS_X=87; UNDO_X=115; REDO_X=138; ZOOM_Y=280

click_panel() { click_at $((PX + $1)) $((PY + $2)); }
title() { xprop -id "$W" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//'; }
# Waits for the canvas title to end in the given zoom figure.
wait_zoom() { wait_until "$WAIT_SECS" zoom_is "$1" || fail "the canvas title reads '$(title)', not ending in '$1'"; }
zoom_is() { case "$(title)" in *" | $1") return 0 ;; esac; return 1; }
focus_canvas() { click_title "$W"; }
# The colour of one screen pixel as "r,g,b".
pixel() { convert "$1" -crop "1x1+$2+$3" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }
# Light pixels (brighter than a quarter of white) in a box of a screenshot.
light() { convert "$1" -crop "$2" +repage -fx '(r+g+b)/3' -threshold 25% -format '%[fx:int(mean*w*h+0.5)]' info:; }

# ---- the Size slider changes the brush drawn at the mouse -------------------
# Wait until the windows have settled and the canvas shows the black artwork
# where it belongs, with the canvas's grey just left of its border (a busy
# machine takes a while for the first frames).
settled() {
    measure
    import -window root "$WORK/first.png"
    [ "$(pixel "$WORK/first.png" $((CX + L + 50)) $((CY + T + 50)))" = "0,0,0" ] &&
        [ "$(pixel "$WORK/first.png" $((CX + L - 3)) $((CY + T + 50)))" != "0,0,0" ] &&
        [ "$(pixel "$WORK/first.png" $((CX + L + 750)) $((CY + T + 550)))" = "0,0,0" ]
}
wait_until "$WAIT_SECS" settled || fail "the artwork is not shown in the middle of the canvas"
MX=$((CX + L + 400)); MY=$((CY + T + 300))
CURSOR_BOX="241x241+$((MX - 120))+$((MY - 120))"
# The light pixels of the brush cursor around the mouse, from a new
# screenshot NAME; sets N.
cursor_pixels() {
    import -window root "$WORK/$1.png"
    N=$(light "$WORK/$1.png" "$CURSOR_BOX")
}
# The brush gathers at the mouse: wait for it to be drawn there (its hundred
# particles light far more than the few pixels of a brush still arriving).
cursor_drawn() { cursor_pixels size100 && [ "$N" -gt 20 ] && [ "$N" -lt 5000 ]; }
pointer_to "$MX" "$MY"
wait_until "$WAIT_SECS" cursor_drawn || fail "$N light pixels around the mouse: not a brush cursor"
BEFORE=$N

# Drags the Size thumb from one place to another through a few steps at a
# hand's pace, then puts the mouse back on the canvas.
drag_size() {
    local from=$1 to=$2 x
    pointer_to $((PX + from)) $((PY + SIZE_Y))
    mouse_down
    for i in 1 2 3 4 5 6; do
        x=$((from + (to - from) * i / 6))
        xdotool mousemove $((PX + x)) $((PY + SIZE_Y))
        sleep 0.05
    done
    mouse_up
    pointer_to "$MX" "$MY"
}
drag_size $SIZE_THUMB_X $((SIZE_LEFT_X - 6))
small() { cursor_pixels size1 && [ "$N" -lt $((BEFORE / 4)) ]; }
wait_until "$WAIT_SECS" small || fail "the brush cursor kept $N of its $BEFORE light pixels at Size's left end"
SMALL=$N
drag_size $SIZE_LEFT_X $((SIZE_RIGHT_X + 6))
large() { cursor_pixels size300 && [ "$N" -gt $((SMALL * 4 + 8)) ]; }
wait_until "$WAIT_SECS" large || fail "the brush cursor has $N light pixels at Size's right end, $SMALL at its left end"
LARGE=$N

# ---- Q and E on the canvas switch the panel's tool buttons ------------------
CHOSEN="245,180,110"; PLAIN="240,240,240"
# A spot inside each button clear of its label.
BRUSH_SPOT="$((PX + BRUSH_X - 30)) $((PY + TOOL_Y - 8))"
ERASER_SPOT="$((PX + ERASER_X - 30)) $((PY + TOOL_Y - 8))"
tools() {
    import -window root "$WORK/$1.png"
    # shellcheck disable=SC2086
    echo "$(pixel "$WORK/$1.png" $BRUSH_SPOT) $(pixel "$WORK/$1.png" $ERASER_SPOT)"
}
# Waits for the tool buttons to show the given states; fails naming WHEN.
tools_show() { [ "$(tools "$1")" = "$2" ]; }
expect_tools() { wait_until "$WAIT_SECS" tools_show "$1" "$2" || fail "$3 the tool buttons are $(tools "$1")"; }
expect_tools start "$CHOSEN $PLAIN" "at start"
focus_canvas
xdotool key e
expect_tools eraser "$PLAIN $CHOSEN" "after E"
xdotool key q
expect_tools brush "$CHOSEN $PLAIN" "after Q"

# ---- a stroke, the panel's Undo, then Redo -----------------------------------
# The Size slider back to the middle for a stroke that shows.
click_seen $((PX + SIZE_LEFT_X + 56)) $((PY + SIZE_Y)) "the Size slider to move to the middle"
Y=$((CY + T + 300)); X0=$((CX + L + 150)); X1=$((CX + L + 650))
BOX="600x200+$((CX + L + 100))+$((CY + T + 200))"
park() { pointer_to $((CX + L + 760)) $((CY + T + 570)); }
shot() { import -window root "$WORK/$1.png"; convert "$WORK/$1.png" -crop "$BOX" +repage "$WORK/$1-box.png"; }
lit() { light "$WORK/$1-box.png" "600x200+0+0"; }

drag_stroke "$X0" "$Y" "$X1"
park
shot_settled painted "$BOX"
PAINTED=$(lit painted)
[ "$PAINTED" -gt 300 ] || fail "the stroke painted only $PAINTED light pixels"

click_panel $UNDO_X $ZOOM_Y
park
undone() { shot undone && [ "$(lit undone)" = 0 ]; }
wait_until "$WAIT_SECS" undone || fail "the panel's Undo left $(lit undone) light pixels"

click_panel $REDO_X $ZOOM_Y
park
redone() { shot redone && cmp -s <(convert "$WORK/painted-box.png" rgb:-) <(convert "$WORK/redone-box.png" rgb:-); }
wait_until "$WAIT_SECS" redone ||
    fail "the panel's Redo did not bring the stroke back as it was ($(lit redone) light pixels)"

# ---- the zoom buttons and the canvas title -----------------------------------
wait_zoom "100%"
click_panel $ZOOM_PLUS_X $ZOOM_Y
wait_zoom "150%"
click_panel $ZOOM_MINUS_X $ZOOM_Y
click_panel $ZOOM_MINUS_X $ZOOM_Y
wait_zoom "70%"
click_panel $ZOOM_TEXT_X $ZOOM_Y
wait_zoom "100%"

# ---- the panel's own accelerators, the panel having the focus ----------------
click_title "$P"
xdotool key plus
wait_zoom "150%"
xdotool key 0
wait_zoom "100%"
xdotool key e
expect_tools accel_eraser "$PLAIN $CHOSEN" "after E on the panel"
xdotool key q
expect_tools accel_brush "$CHOSEN $PLAIN" "after Q on the panel"

kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended"
echo "panel_brush: cursor $BEFORE light pixels at the start, $LARGE at Size 300, $SMALL at Size 1, tools switched by Q and E, stroke of $PAINTED pixels undone and redone, zoom 150% 70% 100%"
