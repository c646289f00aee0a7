#!/usr/bin/env bash
# A person makes a new transparent 1000x500 artwork with Ctrl+N, opens a
# picture that carries a white background in its comment with Ctrl+O (the
# panel then offers Darken), tries a file that is no picture (told so, the
# artwork stays), opens a picture whose name has blanks and an umlaut, and
# makes a new artwork moving between the New dialog's fields with Tab and
# Shift+Tab.
source "$(dirname "$0")/lib.sh"

export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

# The pictures: mostly black with a blue square in the middle, a white
# background named in its comment; a red one with a name of its own; a text.
PICS="$WORK/Bilder"
mkdir -p "$PICS"
convert -size 320x240 xc:black -fill 'rgb(30,60,200)' -draw 'rectangle 110,70 209,169' \
    -set Comment 'bRGB 255 255 255' "$PICS/dark.png"
OEL="$PICS/Ölbild Nr 1.png"
convert -size 200x100 'xc:rgb(220,20,20)' "$OEL"
echo "this is not a picture" > "$PICS/notes.png"

start_desktop
start_painter
wait_ready
W=$C

title() { xprop -id "$W" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//'; }
# Waits for the canvas title to match a pattern (grep -E).
wait_title() { wait_until "$WAIT_SECS" title_matches "$1"; }
title_matches() { title | grep -qE "$1"; }
# Replaces the text of the field under a point with the given text.
type_into() {
    click_in "$1" "$2" "$3"
    xdotool key ctrl+a
    xdotool type --delay 20 "$4"
}
canvas_keys() { click_title "$W"; xdotool key "$1"; }

pixel() { convert "$1" -crop "1x1+$2+$3" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }
# Where the canvas's client area is now (the windows dock to each other).
canvas_place() {
    CX=$(xwininfo -id "$W" | awk '/Absolute upper-left X/ {print $4}')
    CY=$(xwininfo -id "$W" | awk '/Absolute upper-left Y/ {print $4}')
    CW=$(xwininfo -id "$W" | awk '/Width:/ {print $2}')
    CH=$(xwininfo -id "$W" | awk '/Height:/ {print $2}')
}
# A screenshot with the mouse (and the brush cursor) away from the picture,
# once the picture has settled.
shoot() {
    canvas_place
    pointer_to $((CX + CW - 20)) $((CY + CH - 20))
    shot_settled shoot "400x300+$((CX + CW / 2 - 200))+$((CY + CH / 2 - 150))"
    cp "$WORK/shoot.png" "$1"
}
# The canvas pixel dx, dy from its centre.
centre_pixel() { pixel "$1" $((CX + CW / 2 + $2)) $((CY + CH / 2 + $3)); }
wait_title '^corvelArtwork.png \| 800x600 pixels \| FullRes \| 100%$' || fail "start-up title '$(title)'"

# ---- Ctrl+N: 1000 x 500, transparent ----
canvas_keys ctrl+n
D=$(wait_window '^New$') || fail "Ctrl+N showed no New dialog"
type_into "$D" 214 73 1000
type_into "$D" 213 97 500
click_in "$D" 147 129
click_in "$D" 163 243
wait_title '^corvelArtwork.png \| 1000x500 pixels with alpha \| FullRes \| 100%$' ||
    fail "title after New: '$(title)'"
xdotool search --onlyvisible --name '^New$' > /dev/null 2>&1 && fail "the New dialog stayed open"

# ---- Ctrl+O: the picture with a white background in its comment ----
canvas_keys ctrl+o
D=$(wait_window '^Open$') || fail "Ctrl+O showed no Open dialog"
type_into "$D" 239 74 "$PICS/dark.png"
click_in "$D" 181 151
wait_title '^dark.png \| 320x240 pixels \| FullRes \| 100%$' || fail "title after Open: '$(title)'"
SHOT="$WORK/opened.png"
shoot "$SHOT"
[ "$(centre_pixel "$SHOT" 0 0)" = "30,60,200" ] || fail "canvas centre $(centre_pixel "$SHOT" 0 0), expected the blue square"
[ "$(centre_pixel "$SHOT" -130 0)" = "0,0,0" ] || fail "canvas left of the square $(centre_pixel "$SHOT" -130 0)"
# The panel: Darken chosen (light background), Lighten not.
P=$(xdotool search --name '^Corvel Painter$' | head -1)
PX=$(xwininfo -id "$P" | awk '/Absolute upper-left X/ {print $4}')
PY=$(xwininfo -id "$P" | awk '/Absolute upper-left Y/ {print $4}')
LIGHTEN=$(pixel "$SHOT" $((PX + 75)) $((PY + 84)))
DARKEN=$(pixel "$SHOT" $((PX + 135)) $((PY + 84)))
[ "$DARKEN" = "245,180,110" ] || fail "Darken shows $DARKEN, expected chosen"
[ "$LIGHTEN" = "240,240,240" ] || fail "Lighten shows $LIGHTEN, expected not chosen"

# ---- a file that is no picture: told so, the artwork stays ----
canvas_keys ctrl+o
D=$(wait_window '^Open$') || fail "Ctrl+O showed no Open dialog the second time"
type_into "$D" 239 74 "$PICS/notes.png"
click_in "$D" 181 151
B=$(wait_window '^Info$') || fail "no message for a file that is no picture"
xdotool search --onlyvisible --name '^Open$' > /dev/null 2>&1 && fail "the Open dialog stayed open"
import -window root "$WORK/refused.png"
keys_to_front "the message for a file that is no picture" '^Info$' Return
info_gone() { ! shown_window '^Info$'; }
wait_until "$WAIT_SECS" info_gone || fail "the message box stayed"
[ "$(title)" = "dark.png | 320x240 pixels | FullRes | 100%" ] || fail "title after the refused file: '$(title)'"
shoot "$SHOT"
[ "$(centre_pixel "$SHOT" 0 0)" = "30,60,200" ] || fail "the artwork changed after the refused file"

# ---- a name with blanks and an umlaut ----
canvas_keys ctrl+o
D=$(wait_window '^Open$') || fail "Ctrl+O showed no Open dialog the third time"
# The capital umlaut through the text field's own Unicode entry (Ctrl+Shift+U),
# as xdotool cannot type it with its shift level.
type_into "$D" 239 74 "$PICS/"
xdotool key ctrl+shift+u
xdotool type --delay 20 "d6 "
xdotool type --delay 20 "lbild Nr 1.png"
click_in "$D" 181 151
wait_title '^Ölbild Nr 1.png \| 200x100 pixels \| FullRes \| 100%$' || fail "title after the umlaut name: '$(title)'"
shoot "$SHOT"
[ "$(centre_pixel "$SHOT" 0 0)" = "220,20,20" ] || fail "canvas centre $(centre_pixel "$SHOT" 0 0), expected the red picture"

# ---- Tab and Shift+Tab move between the New dialog's fields ----
# Width typed, Tab on to Height (its text selected, as a field reached by Tab
# has it), Height typed, Shift+Tab back to Width, typed over. The dialog kept
# the transparency ticked before.
canvas_keys ctrl+n
D=$(wait_window '^New$') || fail "Ctrl+N showed no New dialog the second time"
type_into "$D" 214 73 640
for keys in Tab 480 shift+Tab 720; do
    case "$keys" in *Tab) xdotool key "$keys" ;; *) type_seen "$D" "$keys" "the New dialog to show $keys typed" ;; esac
done
click_in "$D" 163 243
wait_title '^corvelArtwork.png \| 720x480 pixels with alpha \| FullRes \| 100%$' ||
    fail "title after a New typed with Tab and Shift+Tab: '$(title)' (expected 720x480)"

kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended"
echo "new_open: new 1000x500 with alpha; opened dark.png (Darken), refused notes.png, opened Ölbild Nr 1.png; new 720x480 typed with Tab and Shift+Tab"
