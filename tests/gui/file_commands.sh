#!/usr/bin/env bash
# Saving, exporting and closing as a person does it: a stroke on the canvas,
# Ctrl+S on the panel and a full path typed into the save selector (a PNG
# with the background colour in its comment), File > Export as JPG with a
# name typed without extension, then closing the panel with unsaved changes
# by its close button: Cancel keeps both windows, No ends the painter with
# exit code 0. Every window the painter opens is typed into only once it is
# on top with the focus.
source "$(dirname "$0")/lib.sh"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

start_desktop
start_painter
wait_ready
W=$C
OUT="$WORK/out dir"
mkdir -p "$OUT"

CX=$(xwininfo -id "$W" | awk '/Absolute upper-left X/ {print $4}')
CY=$(xwininfo -id "$W" | awk '/Absolute upper-left Y/ {print $4}')
CW=$(xwininfo -id "$W" | awk '/Width:/ {print $2}')
CH=$(xwininfo -id "$W" | awk '/Height:/ {print $2}')
ART="600x400+$((CX + CW / 2 - 300))+$((CY + CH / 2 - 200))"
# A stroke at a hand's pace, then the mouse (and the brush cursor with it) in
# the canvas's corner, away from where the strokes go, until the stroke has
# faded out.
stroke() {
    local x=$((CX + CW / 2 - 100)) y=$((CY + CH / 2 + $1))
    click_title "$W"
    pointer_to "$x" "$y"
    await "the brush cursor at the mouse" brush_cursor_at "$x" "$y"
    mouse_down
    for _ in $(seq 30); do xdotool mousemove_relative -- 5 2; sleep 0.05; done
    mouse_up
    pointer_to $((CX + CW - 10)) $((CY + CH - 10))
    shot_settled stroke "$ART"
}
# The canvas on screen shows orange paint somewhere in the artwork (the white
# brush cursor does not count).
painted() {
    [ "$(convert "$WORK/stroke-box.png" -fx 'r>0.6 && b<0.3' -format '%[fx:maxima]' info:)" = 1 ]
}
# A first stroke right after the painter comes up is sometimes not taken (the
# canvas is still being brought to the front with the panel): paint until the
# canvas shows it, as a person would.
paint_stroke() {
    for try in 1 2 3; do
        stroke "$1"
        painted && return 0
        echo "stroke $try did not show on the canvas" >&2
    done
    fail "no stroke showed on the canvas"
}

# Types a full path into the save selector, once it is on top with the
# focus, and confirms it.
answer_selector() {
    await_front "the save selector ($2)" '^Save'
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
    sleep 0.6    # a completion popup may swallow an immediate Return
    xdotool key Return
}

# 1. A stroke, then Ctrl+S on the panel: the artwork has no name yet, so the
# selector asks for one.
paint_stroke 0
click_title "$P"
xdotool key ctrl+s
answer_selector "$OUT/stroke.png" "Ctrl+S"
wait_file "$OUT/stroke.png" || fail "the PNG was not written"
pngcheck -q "$OUT/stroke.png" > /dev/null || fail "pngcheck rejects the saved PNG: $(pngcheck "$OUT/stroke.png")"
COMMENT=$(identify -format %c "$OUT/stroke.png")
[ "$COMMENT" = "bRGB 0 0 0" ] || fail "PNG comment '$COMMENT'"
SIZE=$(identify -format %wx%h "$OUT/stroke.png")
[ "$SIZE" = 800x600 ] || fail "PNG is $SIZE"
# The stroke is in it: not every pixel is black.
MAX=$(convert "$OUT/stroke.png" -format '%[fx:maxima.intensity]' info:)
[ "$MAX" != 0 ] || fail "the saved PNG is all black"

# 2. File > Export..., JPG, OK, a name typed without extension.
click_title "$P"
open_menu alt+f
xdotool key Down Down Down Down
xdotool key Return
keys_to_front "the Export dialog" '^Export$' Right Right Right Right   # PNG -> JPG
E=$FRONT
# OK with the mouse (the painter swallows Tab and Return): the left one of
# the two buttons centred in the bottom row.
read -r EX EY EW EH < <(client_geometry "$E")
click_at $((EX + EW / 2 - 49)) $((EY + EH - 25))
answer_selector "$OUT/exported" "Export"
wait_file "$OUT/exported.jpg" || fail "the export did not write exported.jpg ($(ls "$OUT"))"
FORMAT=$(identify -format %m "$OUT/exported.jpg")
[ "$FORMAT" = JPEG ] || fail "export format '$FORMAT'"
SIZE=$(identify -format %wx%h "$OUT/exported.jpg")
[ "$SIZE" = 800x600 ] || fail "JPG is $SIZE"

# 3. Another stroke, then the close button in the panel's title bar.
stroke 80
click_close_button "$P"
keys_to_front "the save question on closing" '^Info$' Escape   # Cancel
question_gone() { ! shown_window '^Info$'; }
wait_until "$WAIT_SECS" question_gone || fail "the save question stayed after Cancel"
kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended on Cancel"
xdotool search --name '^Corvel Painter$' > /dev/null || fail "the panel is gone after Cancel"
canvas_window > /dev/null || fail "the canvas is gone after Cancel"

click_close_button "$P"
keys_to_front "the save question on the second close" '^Info$' alt+n   # No
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC after No"
grep -E 'Segmentation|Aborted|malloc|threads were not terminated' "$WORK/app.err" && fail "trouble on standard error"
echo "file_commands: saved, exported and closed"
