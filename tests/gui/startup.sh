#!/usr/bin/env bash
# The painter starts, opens its canvas where it belongs, runs its frame loop
# (never faster than 50 frames a second) without X errors, and closing the
# canvas with an unchanged picture ends it with exit code 0.
source "$(dirname "$0")/lib.sh"

start_desktop
start_painter
wait_ready
W=$C
read -r X Y CW CH < <(frame_geometry "$W")
[ "$CW" = 960 ] || fail "canvas width $CW, expected 960"
[ "$CH" = 682 ] || [ "$CH" = 684 ] || fail "canvas height $CH, expected 682 or 684"
[ "$X $Y" = "201 28" ] || fail "canvas frame at $X,$Y, expected 201,28"

# The canvas is cleared to the engine's background colour.
background() {
    PIXEL=$(convert x:root -crop "1x1+$((X + 1 + 950))+$((Y + 20 + 670))" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)
    [ "$PIXEL" = "114,110,106" ]
}
wait_until "$WAIT_SECS" background || fail "canvas colour $PIXEL, expected 114,110,106"
# It stays so while the loop runs on (a second: some fifty frames).
holds 1 background || fail "canvas colour $PIXEL a moment later, expected 114,110,106"

wmctrl -i -c "$W"
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC after closing an unchanged picture"

FPS=$(awk '/^fps/ {print $2}' "$WORK/report")
XERR=$(awk '/^xerrors/ {print $2}' "$WORK/report")
FRAMES=$(awk '/^frames/ {print $2}' "$WORK/report")
# The loop keeps running and holds its pace: never faster than 50 frames a
# second (how fast a loaded machine manages is for the benchmarks, not here).
[ "${FRAMES:-0}" -gt 10 ] || fail "only ${FRAMES:-no} frames ran"
awk -v f="$FPS" 'BEGIN { exit !(f > 0 && f <= 51) }' || fail "frame rate $FPS, expected a pace of at most 50"
[ "$XERR" = 0 ] || fail "$XERR X errors"
echo "startup: canvas 960x$CH at $X,$Y, $FPS frames a second, exit $RC"
