#!/usr/bin/env bash
# The Color group as a person uses it: Gradient, then a stroke whose colours
# run through the gradient; then a white background chosen in the colour
# dialog clears the canvas to white and switches to Darken, and Ctrl+Z on the
# canvas brings the painting back.
source "$(dirname "$0")/lib.sh"
export GSETTINGS_BACKEND=memory

start_desktop
start_painter
wait_ready
W=$C

geom() { xwininfo -id "$1" | awk -v k="$2" '$0 ~ k {print $NF}'; }
CX=$(geom "$W" 'Absolute upper-left X'); CY=$(geom "$W" 'Absolute upper-left Y')
CW=$(geom "$W" 'Width:'); CH=$(geom "$W" 'Height:')
PX=$(geom "$P" 'Absolute upper-left X'); PY=$(geom "$P" 'Absolute upper-left Y')
# Panel controls, from the panel's client origin (the layout is fixed).
click_panel() { click_at $((PX + $1)) $((PY + $2)); }
GRADIENT="152 60"; BACKGROUND="39 94"; DARKEN="132 83"; LIGHTEN="76 83"

# The 800x600 artwork is centred in the canvas at 100 %.
L=$((CW / 2 - 400)); T=$((CH / 2 - 300))
BOX="600x300+$((CX + L + 100))+$((CY + T + 150))"
shot() { import -window root "$WORK/$1.png"; convert "$WORK/$1.png" -crop "$BOX" +repage "$WORK/$1-box.png"; }
park() { pointer_to $((CX + L + 760)) $((CY + T + 570)); }
# Pixels of the box where one channel leads the others clearly.
count() { convert "$WORK/$1-box.png" -fx "$2" -format '%[fx:int(mean*w*h+0.5)]' info:; }
focus_canvas() { click_title "$W"; }
pixel_at() { convert "$WORK/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

click_seen $((PX + ${GRADIENT% *})) $((PY + ${GRADIENT#* })) "the gradient swatch on the panel"

# A zig-zag stroke across the artwork: the brush's particles carry the
# gradient from red over blue back to red along the chain.
Y0=$((CY + T + 300))
focus_canvas
pointer_to $((CX + L + 150)) "$Y0"
await "the brush cursor at the mouse" brush_cursor_at $((CX + L + 150)) "$Y0"
mouse_down
for x in $(seq 160 10 650); do
    y=$((Y0 + ((x / 10) % 10 < 5 ? 60 : -60)))
    xdotool mousemove $((CX + L + x)) "$y"
    sleep 0.03
done
mouse_up
park
shot_settled painted "$BOX"
RED=$(count painted 'r > g + 0.15 && r > b + 0.15')
BLUE=$(count painted 'b > r + 0.15 && g > r')
[ "$RED" -gt 300 ] || fail "only $RED red pixels in the gradient stroke"
[ "$BLUE" -gt 300 ] || fail "only $BLUE blue pixels in the gradient stroke"

# The background swatch opens the colour dialog: white by its colour name.
click_panel $BACKGROUND
D=""
colour_dialog() { D=$(xdotool search --onlyvisible --name '^Choose colour$' | head -n1) && [ -n "$D" ]; }
wait_until "$WAIT_SECS" colour_dialog || true
[ -n "$D" ] || fail "the colour dialog did not open"
await_front "the colour dialog" '^Choose colour$'
xdotool key --delay 60 Tab Tab Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 40 '#FFFFFF'
xdotool key Return
xdotool key alt+s
dialog_gone() { ! xdotool search --onlyvisible --name '^Choose colour$' > /dev/null 2>&1; }
await "the colour dialog to close" dialog_gone
park
white() {
    shot cleared && [ "$(count cleared 'r + g + b < 2.97')" = 0 ] &&
        [ "$(pixel_at cleared $((PX + ${DARKEN% *})) $((PY + ${DARKEN#* })))" = "245,180,110" ]
}
wait_until "$WAIT_SECS" white || true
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
undone() { shot undone && cmp -s <(convert "$WORK/painted-box.png" rgb:-) <(convert "$WORK/undone-box.png" rgb:-); }
wait_until "$WAIT_SECS" undone || fail "Ctrl+Z did not bring the painting back"

kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended"
cp "$WORK/painted.png" "${COLOUR_SHOTS:-$WORK}/colour-painted.png" 2>/dev/null || true
cp "$WORK/cleared.png" "${COLOUR_SHOTS:-$WORK}/colour-cleared.png" 2>/dev/null || true
echo "colour_controls: gradient stroke with $RED red and $BLUE blue pixels; white background, Darken, undo as expected"
