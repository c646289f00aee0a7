#!/usr/bin/env bash
# What a person sees on the canvas: the start-up title, the 800x600 artwork
# centred at 100 % with its one-pixel grey border just outside it, the brush
# cursor at the mouse, and a drag with the space bar held moving the picture.
source "$(dirname "$0")/lib.sh"

start_desktop
start_painter
wait_ready
W=$C
TITLE=$(xprop -id "$W" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//')
[ "$TITLE" = "corvelArtwork.png | 800x600 pixels | FullRes | 100%" ] || fail "title '$TITLE'"

# Client area origin on the screen.
CX=$(xwininfo -id "$W" | awk '/Absolute upper-left X/ {print $4}')
CY=$(xwininfo -id "$W" | awk '/Absolute upper-left Y/ {print $4}')
CW=$(xwininfo -id "$W" | awk '/Width:/ {print $2}')
CH=$(xwininfo -id "$W" | awk '/Height:/ {print $2}')
pixel() { convert "$1" -crop "1x1+$((CX + $2))+$((CY + $3))" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }
expect() {
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$5: pixel $2,$3 of the canvas is $got, expected $4"
}

# 800x600 centred in the canvas: left edge at (W/2 - 400), top at (H/2 - 300).
L=$((CW / 2 - 400)); T=$((CH / 2 - 300)); R=$((L + 800)); B=$((T + 600))
pointer_to $((CX + CW / 2)) $((CY + CH / 2))
# A screenshot with the brush cursor drawn bright around the mouse, white
# dashes over the black artwork, and none far from it (it comes in over a few
# frames as the brush gathers there, trailing across the artwork on a slow
# machine).
SHOT="$WORK/centred.png"
near=0 far=0
cursor_shot() {
    import -window root "$SHOT" 2>/dev/null || return 1
    near=$(convert "$SHOT" -crop "81x81+$((CX + CW / 2 - 40))+$((CY + CH / 2 - 40))" -threshold 50% -format '%[fx:int(mean*w*h+0.5)]' info:)
    far=$(convert "$SHOT" -crop "100x100+$((CX + L + 20))+$((CY + T + 20))" -threshold 50% -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$near" -gt 0 ] && [ "$far" = 0 ]
}
wait_until "$WAIT_SECS" cursor_shot ||
    fail "no brush cursor gathered at the mouse: $near light pixels near it, $far far from it"
BG="114,110,106"; BORDER="185,185,185"; BLACK="0,0,0"
expect "$SHOT" $((L - 1)) 200 "$BORDER" "left border"
expect "$SHOT" $R 200 "$BORDER" "right border"
expect "$SHOT" 300 $((T - 1)) "$BORDER" "top border"
expect "$SHOT" 300 $B "$BORDER" "bottom border"
expect "$SHOT" $L 200 "$BLACK" "artwork's left column"
expect "$SHOT" $((R - 1)) 200 "$BLACK" "artwork's right column"
expect "$SHOT" $((L - 2)) 200 "$BG" "canvas left of the border"
expect "$SHOT" $((R + 1)) 200 "$BG" "canvas right of the border"

# Space held: a drag of (100, 50) moves the picture by as much.
# (The X server hands the key and the mouse to the canvas in order; the short
# pauses are the hand's pace.) The canvas has the keys once a click on its
# title has given it the focus: the panel has it at start-up, where the space
# bar would press its focused button.
click_title "$W"
pointer_to $((CX + CW / 2)) $((CY + CH / 2))
xdotool keydown space
sleep 0.2
mouse_down
for i in 1 2 3 4 5; do xdotool mousemove_relative -- 20 10; sleep 0.1; done
mouse_up
xdotool keyup space
SHOT="$WORK/panned.png"
panned() { import -window root "$SHOT" && [ "$(pixel "$SHOT" $((L + 100 - 1)) 300)" = "$BORDER" ]; }
wait_until "$WAIT_SECS" panned || true
expect "$SHOT" $((L + 100 - 1)) 300 "$BORDER" "left border after the pan"
expect "$SHOT" 400 $((T + 50 - 1)) "$BORDER" "top border after the pan"
expect "$SHOT" $((L + 100 - 2)) 300 "$BG" "canvas left of the border after the pan"
expect "$SHOT" $((L + 100)) 300 "$BLACK" "artwork after the pan"
kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended"
echo "canvas_view: border at $((L - 1)),$((T - 1)) and $R,$B; brush cursor $near light pixels; pan by 100,50"
