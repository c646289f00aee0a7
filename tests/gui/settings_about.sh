#!/usr/bin/env bash
# The undo memory settings and the about box as a person uses them: Help >
# Settings, move the share with the keys, OK writes it to prefs.cfg and Cancel
# leaves the file alone; Help > About shows the box, the panel takes no clicks
# while it is up, and its close box closes it.
source "$(dirname "$0")/lib.sh"

# A share set by hand before the start: the program keeps the file as it is.
mkdir -p "$WORK/run"
printf '#kept by hand\nUndoPercent = 55\n' > "$WORK/run/prefs.cfg"
PREFS_BEFORE=$(cat "$WORK/run/prefs.cfg")

start_desktop
export GSETTINGS_BACKEND=memory
start_painter
wait_ready
[ "$(cat "$WORK/run/prefs.cfg")" = "$PREFS_BEFORE" ] || fail "prefs.cfg changed at start: $(cat "$WORK/run/prefs.cfg")"

# Opens an item of the Help menu from the keyboard; $1 are the keys that reach
# it from the menu's first item.
help_menu() {
    click_title "$P"
    open_menu alt+h
    xdotool key "$@" Return
}
gone() { wait_until "$WAIT_SECS" not_shown "$1"; }
not_shown() { ! xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
# The about box has no title: the managed window without one.
about_box() { wmctrl -l | awk 'NF == 3 {print $1; exit}'; }
find_about() { wait_until "$WAIT_SECS" about_now && about_box; }
about_now() { [ -n "$(about_box)" ]; }
about_gone() { wait_until "$WAIT_SECS" no_about; }
no_about() { [ -z "$(about_box)" ]; }
# Clicks a dialog's button: OK (left) or Cancel (right) of the centred pair of
# 70-pixel buttons at its foot.
click_button() {
    local id=$1 which=$2 ax ay w h dx
    read -r ax ay w h < <(client_geometry "$id")
    [ "$which" = ok ] && dx=-45 || dx=45
    click_at $((ax + w / 2 + dx)) $((ay + h - 22))
}

# ---- Settings ----
help_menu Down
if S=$(wait_window '^Settings$'); then
    # The slider has the focus and starts at the stored 55: 15 steps right.
    await_front "the settings" '^Settings$'
    for _ in $(seq 15); do xdotool key Right; done
    import -window root "$WORK/settings.png"
    [ "$(cat "$WORK/run/prefs.cfg")" = "$PREFS_BEFORE" ] || fail "prefs.cfg written while the slider moved"
    click_button "$S" ok
    gone '^Settings$' || fail "the settings stayed up after OK"
    [ "$(cat "$WORK/run/prefs.cfg")" = "UndoPercent = 70 #UndoPercent" ] ||
        fail "prefs.cfg after OK at 70: $(cat "$WORK/run/prefs.cfg")"

    # Cancel leaves the file as OK wrote it.
    help_menu Down
    S=$(wait_window '^Settings$') || fail "the settings did not open a second time"
    await_front "the settings the second time" '^Settings$'
    for _ in $(seq 5); do xdotool key Left; done
    click_button "$S" cancel
    gone '^Settings$' || fail "the settings stayed up after Cancel"
    [ "$(cat "$WORK/run/prefs.cfg")" = "UndoPercent = 70 #UndoPercent" ] ||
        fail "prefs.cfg after Cancel: $(cat "$WORK/run/prefs.cfg")"
    echo "settings: OK wrote 70, Cancel kept it"
else
    fail "Help > Settings opened no dialog"
fi

# ---- About ----
# A place on the panel that reacts to a click: the Hue slider's track, far
# right (the knob jumps there and the value beside it changes).
PX=$(xwininfo -id "$P" | awk '/Absolute upper-left X/ {print $4}')
PY=$(xwininfo -id "$P" | awk '/Absolute upper-left Y/ {print $4}')
HUE_X=$((PX + 150)); HUE_Y=$((PY + 122))
PANEL_TOP="180x40+$PX+$((PY + 105))"
panel_top() { import -window root "$WORK/$1.png"; convert "$WORK/$1.png" -crop "$PANEL_TOP" +repage "$WORK/$1-top.png"; }
differs() { [ "$(compare -metric AE "$WORK/$1-top.png" "$WORK/$2-top.png" null: 2>&1 || true)" != 0 ]; }

help_menu Up
A=$(find_about) || fail "Help > About showed no box"
read -r _ _ AW AH < <(frame_geometry "$A")
[ "$AW" -ge 300 ] && [ "$AH" -ge 250 ] || fail "the about box is only ${AW}x$AH"
# The picture: colourful lines on the box's dark ground (waited for until it
# is drawn).
read -r AX AY _ _ < <(client_geometry "$A")
about_drawn() {
    import -window root "$WORK/about.png"
    convert "$WORK/about.png" -crop "${AW}x${AH}+$AX+$AY" +repage "$WORK/about-box.png"
    CORNER=$(convert "$WORK/about-box.png" -format '%[fx:int(255*p{3,3}.r)],%[fx:int(255*p{3,3}.g)],%[fx:int(255*p{3,3}.b)]' info:)
    SAT=$(convert "$WORK/about-box.png" -crop "300x110+$(((AW - 300) / 2))+25" +repage -colorspace HSL -channel G -separate \
        -threshold 40% -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$CORNER" = "42,40,38" ] && [ "$SAT" -gt 500 ]
}
wait_until "$WAIT_SECS" about_drawn || true
[ "$CORNER" = "42,40,38" ] || fail "the about box's ground is $CORNER, expected 42,40,38"
[ "$SAT" -gt 500 ] || fail "the about picture shows no coloured lines ($SAT coloured pixels)"

# While the box is up the panel takes no clicks.
panel_top before
click_at "$HUE_X" "$HUE_Y"
# Nothing is to happen: the panel gets half a second to show that it ignores
# the click.
sleep 0.5
panel_top during
differs before during && fail "the panel took a click while the about box was up"
[ -n "$(about_box)" ] || fail "a click on the panel closed the about box"

# Its close box closes it, and then the panel takes the same click.
wmctrl -i -c "$A"
about_gone || fail "the about box stayed up after its close box"
# The same click (the knob jumps to the same place however often) until the
# panel shows it.
takes_click() { click_at "$HUE_X" "$HUE_Y" && panel_top after && differs during after; }
wait_until "$WAIT_SECS" takes_click || fail "the panel took no click after the about box was closed"

kill -0 "$APP_PID" 2> /dev/null || fail "the painter ended"
echo "about: ${AW}x$AH, $SAT coloured picture pixels, panel blocked while shown"
