#!/usr/bin/env bash
# Painting as a person does it: a drag across the black artwork leaves light
# paint along its path, Ctrl+Z takes the stroke away, Ctrl+Shift+Z brings it
# back exactly, and Delete clears the artwork.
source "$(dirname "$0")/lib.sh"

start_desktop
start_painter
wait_ready
W=$C

CX=$(xwininfo -id "$W" | awk '/Absolute upper-left X/ {print $4}')
CY=$(xwininfo -id "$W" | awk '/Absolute upper-left Y/ {print $4}')
CW=$(xwininfo -id "$W" | awk '/Width:/ {print $2}')
CH=$(xwininfo -id "$W" | awk '/Height:/ {print $2}')
# The 800x600 artwork is centred in the canvas at 100 %.
L=$((CW / 2 - 400)); T=$((CH / 2 - 300))

# The stroke runs along the artwork's row 300 from column 150 to 650; the box
# checked around it stays clear of where the mouse rests afterwards.
Y=$((CY + T + 300))
X0=$((CX + L + 150)); X1=$((CX + L + 650))
BOX="600x200+$((CX + L + 100))+$((CY + T + 200))"
# Where the mouse waits between steps: the artwork's lower right corner.
park() { pointer_to $((CX + L + 760)) $((CY + T + 570)); }

shot() { import -window root "$WORK/$1.png"; convert "$WORK/$1.png" -crop "$BOX" +repage "$WORK/$1-box.png"; }
# Pixels of the box brighter than a quarter of white (sum of channels).
light() { convert "$WORK/$1-box.png" -fx '(r+g+b)/3' -threshold 25% -format '%[fx:int(mean*w*h+0.5)]' info:; }
focus() { click_title "$W"; }
# Waits for the box to have no light pixels; false if it keeps some.
dark() { wait_until "$WAIT_SECS" dark_now "$1"; }
dark_now() { shot "$1" && [ "$(light "$1")" = 0 ]; }

park
shot_settled before "$BOX"
[ "$(light before)" = 0 ] || fail "the artwork is not black before the stroke"

# The drag: pressed at the start, moved in steps of 10 pixels, released.
drag_stroke "$X0" "$Y" "$X1"
park
shot_settled painted "$BOX"
PAINTED=$(light painted)
[ "$PAINTED" -gt 500 ] || fail "the drag painted only $PAINTED light pixels along its path"
# The paint lies along the path: the box's middle columns on the row itself.
MID=$(convert "$WORK/painted.png" -crop "400x40+$((CX + L + 200))+$((Y - 20))" +repage -fx '(r+g+b)/3' -threshold 25% -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$MID" -gt 200 ] || fail "only $MID light pixels on the stroke's own row"

focus
xdotool key ctrl+z
dark undone || fail "Ctrl+Z left $(light undone) light pixels"

xdotool key ctrl+shift+z
redone() { shot redone && cmp -s <(convert "$WORK/painted-box.png" rgb:-) <(convert "$WORK/redone-box.png" rgb:-); }
wait_until "$WAIT_SECS" redone ||
    fail "Ctrl+Shift+Z did not bring the stroke back as it was ($(light redone) light pixels)"

xdotool key Delete
dark cleared || fail "Delete left $(light cleared) light pixels"

kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended"
echo "paint: $PAINTED light pixels painted, $MID on the stroke's row; undo, redo and clear as expected"
