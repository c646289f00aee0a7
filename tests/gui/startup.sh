#!/usr/bin/env bash
# The painter starts, opens its canvas where it belongs, runs its frame loop
# at its 50-a-second pace without X errors, and closing the canvas with an unchanged picture
# ends it with exit code 0.
source "$(dirname "$0")/lib.sh"

start_desktop
start_painter
W=$(canvas_window) || fail "no canvas window appeared"
sleep 1
read -r X Y CW CH < <(frame_geometry "$W")
[ "$CW" = 960 ] || fail "canvas width $CW, expected 960"
[ "$CH" = 682 ] || [ "$CH" = 684 ] || fail "canvas height $CH, expected 682 or 684"
[ "$X $Y" = "201 28" ] || fail "canvas frame at $X,$Y, expected 201,28"

sleep 3
import -window root "$WORK/shot.png"
# The canvas is cleared to the engine's background colour.
PIXEL=$(convert "$WORK/shot.png" -crop "1x1+$((X + 1 + 950))+$((Y + 20 + 670))" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)
[ "$PIXEL" = "114,110,106" ] || fail "canvas colour $PIXEL, expected 114,110,106"

wmctrl -i -c "$W"
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC after closing an unchanged picture"

FPS=$(awk '/^fps/ {print $2}' "$WORK/report")
XERR=$(awk '/^xerrors/ {print $2}' "$WORK/report")
# The loop holds its pace: never faster than 50 frames a second, and it keeps
# running (speed itself is measured by the benchmarks, not here).
awk -v f="$FPS" 'BEGIN { exit !(f >= 25 && f <= 51) }' || fail "frame rate $FPS, expected a steady pace of at most 50"
[ "$XERR" = 0 ] || fail "$XERR X errors"
echo "startup: canvas 960x$CH at $X,$Y, $FPS frames a second, exit $RC"
