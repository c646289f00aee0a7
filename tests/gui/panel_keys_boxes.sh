#!/usr/bin/env bash
# The panel's keys, its disabled buttons and the message boxes as a person
# meets them: after a click on the Size slider "-" still zooms the canvas out
# and leaves the slider where it was; with the eraser chosen the brush's
# buttons look disabled and come back when the brush is chosen again; the save
# question over the panel and the canvas's close question over the canvas,
# each with its icon; the About box stays above the panel while the canvas is
# maximised.
source "$(dirname "$0")/lib.sh"

start_desktop
start_painter
wait_ready
W=$C
wait_title_end() {
    wait_title_shows "$W" " \| $1\$" || fail "the canvas title reads '$(window_title "$W")', not ending in '$1' ($2)"
}
wait_title_end "100%" "at start"
read -r PX PY PW PH < <(client_geometry "$P")
read -r CX CY CW CH < <(client_geometry "$W")
shot() { import -window root "$WORK/$1.png"; }
# Mean colour of a box of a screenshot as "r g b" (0..255).
mean_rgb() { convert "$WORK/$1.png" -crop "$2" +repage -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]\n' info:; }
near() { local d=$(($1 - $2)); [ "${d#-}" -le "$3" ]; }

# ---- "-" after a click on the Size slider ------------------------------------
SIZE_TEXT="40x22+$((PX + 150))+$((PY + 363))"   # the value text of the Size slider
click_at $((PX + 82)) $((PY + 374))   # on the thumb: it stays
shot before_key
xdotool key minus
wait_title_end "70%" "after - on the focused slider"
xdotool key plus
wait_title_end "100%" "after + on the focused slider"
shot after_key
convert "$WORK/before_key.png" -crop "$SIZE_TEXT" +repage "$WORK/text1.png"
convert "$WORK/after_key.png" -crop "$SIZE_TEXT" +repage "$WORK/text2.png"
# (Within a shade: the panel's colours fade for a moment as the focus moves.)
[ "$(compare -metric AE -fuzz 10% "$WORK/text1.png" "$WORK/text2.png" null: 2>&1)" = 0 ] ||
    fail "the Size slider moved with - and +"

# ---- disabled buttons look disabled -------------------------------------------
FILL_BOX="12x8+$((PX + 14))+$((PY + 578))"   # the left part of the Fill button, no letters
read -r R G B < <(mean_rgb before_key "$FILL_BOX")
near "$R" 245 12 && near "$G" 180 12 && near "$B" 110 12 || fail "the Fill button reads $R,$G,$B before the eraser"
# Whether the Fill button looks faded (disabled) or back in its colour;
# sets R, G and B to its mean colour.
fill_faded() {
    shot "$1"
    read -r R G B < <(mean_rgb "$1" "$FILL_BOX")
    # Faded towards the panel's grey: far from the bright chosen colour.
    ! near "$R" 245 40
}
fill_back() {
    shot "$1"
    read -r R G B < <(mean_rgb "$1" "$FILL_BOX")
    near "$R" 245 12 && near "$G" 180 12 && near "$B" 110 12
}
xdotool key e
wait_until "$WAIT_SECS" fill_faded eraser || fail "the disabled Fill button still looks enabled ($R,$G,$B)"
xdotool key q
wait_until "$WAIT_SECS" fill_back brush || fail "the Fill button did not come back when enabled again ($R,$G,$B)"

# ---- message boxes ----------------------------------------------------------------
click_title "$W"
drag_stroke $((CX + CW / 2 - 100)) $((CY + CH / 2)) $((CX + CW / 2 + 100))
# The box is centred over the window "x y w h" (as far as the screen lets it)
# and shows a coloured icon left of its text.
check_box() {
    local box=$1 what=$2 bx by bw bh wx wy ww wh ix iy
    read -r bx by bw bh < <(client_geometry "$box")
    read -r wx wy ww wh <<< "$3"
    near $((by + bh / 2)) $((wy + wh / 2)) 25 || fail "$what: the box's middle is at y $((by + bh / 2)), the window's at $((wy + wh / 2))"
    if [ "$bw" -lt "$ww" ]; then
        near $((bx + bw / 2)) $((wx + ww / 2)) 25 || fail "$what: the box's middle is at x $((bx + bw / 2)), the window's at $((wx + ww / 2))"
    else
        [ "$bx" -le $((wx + ww / 2)) ] && [ $((bx + bw)) -ge $((wx + ww / 2)) ] || fail "$what: the box is not over the window"
    fi
    shot box
    local coloured
    # Pixels of strong colour (the box itself is grey and black).
    coloured=$(convert "$WORK/box.png" -crop "70x70+$bx+$by" +repage -fx 'max(r,max(g,b))-min(r,min(g,b))' \
        -threshold 25% -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$coloured" -gt 40 ] || fail "$what: no icon in the box ($coloured coloured pixels)"
}
# The box in front (FRONT), answered with Escape.
answer_cancel() {
    keys_to_front "$1" '^Info$' Escape
    wait_gone '^Info$' || fail "Escape did not answer the box"
}

click_title "$P"
xdotool key ctrl+n
await_front "the save question for New" '^Info$'
check_box "$FRONT" "save question" "$PX $PY $PW $PH"
answer_cancel "the save question for New"

# The canvas closed with the panel active: its question sits over the canvas.
click_close_button "$W"
await_front "the canvas close question" '^Info$'
read -r CX CY CW CH < <(client_geometry "$W")
check_box "$FRONT" "canvas close question" "$CX $CY $CW $CH"
answer_cancel "the canvas close question"

# ---- the About box stays above the panel ----------------------------------------
click_title "$P"
open_menu alt+h
xdotool key Up Return
# The About box: the one window without a title.
about_shown() { ABOUT=$(wmctrl -l | awk 'NF == 3 {print $1; exit}'); [ -n "$ABOUT" ]; }
ABOUT=""
wait_until "$WAIT_SECS" about_shown || fail "no About box"
# Asks for the canvas maximised until it is: grown in both directions.
maximised() {
    local w h
    wmctrl -i -r "$W" -b add,maximized_vert,maximized_horz
    read -r _ _ w h < <(client_geometry "$W")
    [ "$w" -gt "$CW" ] && [ "$h" -gt "$CH" ]
}
await "the canvas maximised" maximised
wmctrl -i -a "$W"
# Above: later in the window manager's stacking list.
above_panel() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g' |
        awk -v a="$(printf '0x%x' "$ABOUT")" -v p="$(printf '0x%x' "$P")" \
            '{for (i = 1; i <= NF; i++) {if ($i == a) ia = i; if ($i == p) ip = i}} END {exit !(ia > ip)}'
}
holds 2 above_panel || fail "the panel came up over the About box"
# A click on its title, as it shows, and Escape closes it.
click_title "$ABOUT"
xdotool key Escape
kill -0 "$APP_PID" 2> /dev/null || fail "the painter ended"
echo "panel_keys_boxes: - and + zoom over a focused slider, disabled buttons fade, boxes sit over their window with an icon, About stays above the panel"
