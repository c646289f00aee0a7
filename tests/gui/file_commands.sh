#!/usr/bin/env bash
# Saving, exporting and closing as a person does it: a stroke on the canvas,
# Ctrl+S on the panel and a full path typed into the save selector (a PNG
# with the background colour in its comment), File > Export as JPG with a
# name typed without extension, then closing the panel with unsaved changes:
# Cancel keeps both windows, No ends the painter with exit code 0.
source "$(dirname "$0")/lib.sh"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

start_desktop
start_painter
W=$(canvas_window) || fail "no canvas window appeared"
P=""
for _ in $(seq 50); do P=$(xdotool search --name '^Corvel Painter$' | head -n1) && [ -n "$P" ] && break; sleep 0.1; done
[ -n "$P" ] || fail "no panel window"
sleep 2
OUT="$WORK/out dir"
mkdir -p "$OUT"

CX=$(xwininfo -id "$W" | awk '/Absolute upper-left X/ {print $4}')
CY=$(xwininfo -id "$W" | awk '/Absolute upper-left Y/ {print $4}')
CW=$(xwininfo -id "$W" | awk '/Width:/ {print $2}')
CH=$(xwininfo -id "$W" | awk '/Height:/ {print $2}')
stroke() {
    xdotool windowactivate --sync "$W"
    sleep 0.5
    xdotool mousemove $((CX + CW / 2 - 100)) $((CY + CH / 2 + $1))
    sleep 0.5
    xdotool mousedown 1
    for _ in $(seq 30); do xdotool mousemove_relative -- 5 2; sleep 0.05; done
    xdotool mouseup 1
    sleep 1.5   # the stroke fades out and ends
}
# The canvas on screen shows orange paint somewhere in the artwork (the white
# brush cursor does not count).
painted() {
    xdotool mousemove 5 990   # the brush cursor away from the artwork
    sleep 0.3
    import -window root -crop "700x500+$((CX + CW / 2 - 350))+$((CY + CH / 2 - 250))" "$WORK/painted.png"
    [ "$(convert "$WORK/painted.png" -fx 'r>0.6 && b<0.3' -format '%[fx:maxima]' info:)" = 1 ]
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

# A window whose title matches, waited for up to 10 s.
wait_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) && [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# Types a full path into the open save selector and confirms it.
answer_selector() {
    local S
    S=$(wait_window '^Save') || fail "no save selector appeared ($2)"
    xdotool windowactivate --sync "$S"
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
    sleep 0.6    # a completion popup may swallow an immediate Return
    xdotool key Return
}
wait_file() {
    for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
    return 1
}

# 1. A stroke, then Ctrl+S on the panel: the artwork has no name yet, so the
# selector asks for one.
paint_stroke 0
xdotool windowactivate --sync "$P"
sleep 0.3
xdotool key ctrl+s
answer_selector "$OUT/stroke.png" "Ctrl+S"
wait_file "$OUT/stroke.png" || fail "the PNG was not written"
sleep 0.5
pngcheck -q "$OUT/stroke.png" > /dev/null || fail "pngcheck rejects the saved PNG: $(pngcheck "$OUT/stroke.png")"
COMMENT=$(identify -format %c "$OUT/stroke.png")
[ "$COMMENT" = "bRGB 0 0 0" ] || fail "PNG comment '$COMMENT'"
SIZE=$(identify -format %wx%h "$OUT/stroke.png")
[ "$SIZE" = 800x600 ] || fail "PNG is $SIZE"
# The stroke is in it: not every pixel is black.
MAX=$(convert "$OUT/stroke.png" -format '%[fx:maxima.intensity]' info:)
[ "$MAX" != 0 ] || fail "the saved PNG is all black"

# 2. File > Export..., JPG, OK, a name typed without extension.
xdotool windowactivate --sync "$P"
sleep 0.3
xdotool key alt+f
sleep 0.5
for _ in 1 2 3 4; do xdotool key Down; sleep 0.1; done
xdotool key Return
E=$(wait_window '^Export$') || fail "the Export dialog did not appear"
xdotool windowactivate --sync "$E"
sleep 0.3
for _ in 1 2 3 4; do xdotool key Right; sleep 0.1; done   # PNG -> JPG
# OK with the mouse (the painter swallows Tab and Return): the left one of
# the two buttons centred in the bottom row.
read -r EW EH < <(xwininfo -id "$E" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
xdotool mousemove --window "$E" $((EW / 2 - 49)) $((EH - 25))
sleep 0.2
xdotool click 1
answer_selector "$OUT/exported" "Export"
wait_file "$OUT/exported.jpg" || fail "the export did not write exported.jpg ($(ls "$OUT"))"
sleep 0.5
FORMAT=$(identify -format %m "$OUT/exported.jpg")
[ "$FORMAT" = JPEG ] || fail "export format '$FORMAT'"
SIZE=$(identify -format %wx%h "$OUT/exported.jpg")
[ "$SIZE" = 800x600 ] || fail "JPG is $SIZE"

# 3. Another stroke, then the window manager closes the panel.
stroke 80
xdotool windowactivate --sync "$P"
wmctrl -i -c "$P"
B=$(wait_window '^Info$') || fail "no save question on closing"
xdotool windowactivate --sync "$B"
sleep 0.3
xdotool key Escape   # Cancel
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended on Cancel"
xdotool search --name '^Corvel Painter$' > /dev/null || fail "the panel is gone after Cancel"
canvas_window > /dev/null || fail "the canvas is gone after Cancel"

wmctrl -i -c "$P"
B=$(wait_window '^Info$') || fail "no save question on the second close"
xdotool windowactivate --sync "$B"
sleep 0.3
xdotool key alt+n   # No
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC after No"
grep -E 'Segmentation|Aborted|malloc|threads were not terminated' "$WORK/app.err" && fail "trouble on standard error"
echo "file_commands: saved, exported and closed"
