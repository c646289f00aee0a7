#!/usr/bin/env bash
# The Color group as a person uses it: Gradient, then a stroke whose colours
# run through the gradient; then a white background chosen in the colour
# dialog clears the canvas to white and switches to Darken, and Ctrl+Z on the
# canvas brings the painting back.
source "$(dirname "$0")/lib.sh"
export GSETTINGS_BACKEND=memory

start_desktop
start_painter
W=$(canvas_window) || fail "no canvas window appeared"
P=""
for _ in $(seq 50); do P=$(xdotool search --name '^Corvel Painter$' | head -n1) && [ -n "$P" ] && break; sleep 0.1; done
[ -n "$P" ] || fail "no panel window appeared"
sleep 1.5

geom() { xwininfo -id "$1" | awk -v k="$2" '$0 ~ k {print $NF}'; }
CX=$(geom "$W" 'Absolute upper-left X'); CY=$(geom "$W" 'Absolute upper-left Y')
CW=$(geom "$W" 'Width:'); CH=$(geom "$W" 'Height:')
PX=$(geom "$P" 'Absolute upper-left X'); PY=$(geom "$P" 'Absolute upper-left Y')
# Panel controls, from the panel's client origin (the layout is fixed).
click_panel() { xdotool mousemove $((PX + $1)) $((PY + $2)) click 1; sleep 0.5; }
GRADIENT="152 60"; BACKGROUND="39 94"; DARKEN="132 83"; LIGHTEN="76 83"

# The 800x600 artwork is centred in the canvas at 100 %.
L=$((CW / 2 - 400)); T=$((CH / 2 - 300))
BOX="600x300+$((CX + L + 100))+$((CY + T + 150))"
park() { xdotool mousemove $((CX + L + 760)) $((CY + T + 570)); }
shot() { import -window root "$WORK/$1.png"; convert "$WORK/$1.png" -crop "$BOX" +repage "$WORK/$1-box.png"; }
# Pixels of the box where one channel leads the others clearly.
count() { convert "$WORK/$1-box.png" -fx "$2" -format '%[fx:int(mean*w*h+0.5)]' info:; }
focus_canvas() { xdotool windowactivate --sync "$W" > /dev/null 2>&1 || true; sleep 0.3; }
pixel_at() { convert "$WORK/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

click_panel $GRADIENT

# A zig-zag stroke across the artwork: the brush's particles carry the
# gradient from red over blue back to red along the chain.
Y0=$((CY + T + 300))
focus_canvas
xdotool mousemove $((CX + L + 150)) "$Y0"
sleep 1.0
xdotool mousedown 1
for x in $(seq 160 10 650); do
    y=$((Y0 + ((x / 10) % 10 < 5 ? 60 : -60)))
    xdotool mousemove $((CX + L + x)) "$y"
    sleep 0.03
done
sleep 0.3
xdotool mouseup 1
sleep 0.6
park
sleep 1
shot painted
RED=$(count painted 'r > g + 0.15 && r > b + 0.15')
BLUE=$(count painted 'b > r + 0.15 && g > r')
[ "$RED" -gt 300 ] || fail "only $RED red pixels in the gradient stroke"
[ "$BLUE" -gt 300 ] || fail "only $BLUE blue pixels in the gradient stroke"

# The background swatch opens the colour dialog: white by its colour name.
click_panel $BACKGROUND
D=""
for _ in $(seq 50); do D=$(xdotool search --name '^Choose colour$' | head -n1) && [ -n "$D" ] && break; sleep 0.1; done
[ -n "$D" ] || fail "the colour dialog did not open"
sleep 0.5
xdotool key --delay 60 Tab Tab Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 40 '#FFFFFF'
xdotool key Return
sleep 0.3
xdotool key alt+s
sleep 1.2
park
sleep 0.5
shot cleared
NOTWHITE=$(count cleared 'r + g + b < 2.97')
[ "$NOTWHITE" = 0 ] || fail "the canvas is not white after the background change ($NOTWHITE other pixels)"
# Darken is chosen, Lighten is not.
[ "$(pixel_at cleared $((PX + ${DARKEN% *})) $((PY + ${DARKEN#* })))" = "245,180,110" ] ||
    fail "Darken is not chosen: $(pixel_at cleared $((PX + ${DARKEN% *})) $((PY + ${DARKEN#* })))"
[ "$(pixel_at cleared $((PX + ${LIGHTEN% *})) $((PY + ${LIGHTEN#* })))" = "240,240,240" ] ||
    fail "Lighten still looks chosen"

focus_canvas
park
xdotool key ctrl+z
sleep 1
shot undone
cmp -s <(convert "$WORK/painted-box.png" rgb:-) <(convert "$WORK/undone-box.png" rgb:-) ||
    fail "Ctrl+Z did not bring the painting back"

kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended"
cp "$WORK/painted.png" "${COLOUR_SHOTS:-$WORK}/colour-painted.png" 2>/dev/null || true
cp "$WORK/cleared.png" "${COLOUR_SHOTS:-$WORK}/colour-cleared.png" 2>/dev/null || true
echo "colour_controls: gradient stroke with $RED red and $BLUE blue pixels; white background, Darken, undo as expected"
