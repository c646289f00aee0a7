#!/usr/bin/env bash
# Escape in a dialog is a way out, never a way in: with an unsaved stroke on
# the canvas a person opens each dialog (New, Open, Export, Gradient,
# Settings, About) and presses Escape. Each dialog goes away, nothing is
# opened, no save selector appears, the stroke stays on the canvas, and the
# brush paints again afterwards. Browse in the Open dialog shows the file
# selector without any toolkit alert (lib.sh fails the test on a toolkit
# assertion on the painter's standard error).
source "$(dirname "$0")/lib.sh"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

start_desktop
start_painter
W=$(canvas_window) || fail "no canvas window appeared"
P=$(panel_window) || fail "no panel window appeared"
title() { xprop -id "$W" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//'; }
for _ in $(seq 100); do case "$(title)" in corvelArtwork.png*) break ;; esac; sleep 0.1; done
START_TITLE=$(title)
case "$START_TITLE" in corvelArtwork.png*) ;; *) fail "canvas title '$START_TITLE'" ;; esac

read -r CX CY CW CH < <(xwininfo -id "$W" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')

# Orange paint somewhere in the middle of the canvas (the brush cursor is
# moved away first; it is white).
painted_at() {
    xdotool mousemove 5 990
    import -window root -crop "300x150+$((CX + CW / 2 - 150))+$((CY + CH / 2 + $1 - 75))" "$WORK/paint.png"
    [ "$(convert "$WORK/paint.png" -fx 'r>0.6 && b<0.3' -format '%[fx:maxima]' info:)" = 1 ]
}
# A stroke through the middle of the canvas, $1 pixels below its centre,
# repeated until it shows (the first one after start-up is sometimes lost
# while the windows come up together).
paint_stroke() {
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$W" > /dev/null 2>&1 || true
        xdotool mousemove $((CX + CW / 2 - 100)) $((CY + CH / 2 + $1))
        sleep 0.8   # the brush gathers at the mouse
        xdotool mousedown 1
        for _ in $(seq 25); do xdotool mousemove_relative -- 8 0; sleep 0.03; done
        xdotool mouseup 1
        for _ in $(seq 30); do painted_at "$1" && return 0; sleep 0.1; done
    done
    fail "no stroke showed on the canvas"
}

wait_visible() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n1) && [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
wait_gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
# No window whose title matches shows up within a second.
stays_away() {
    for _ in $(seq 10); do
        xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 && return 1
        sleep 0.1
    done
    return 0
}
# The window transient for the panel (the About box has no title).
about_box() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,//g'); do
        xprop -id "$id" WM_TRANSIENT_FOR 2> /dev/null | grep -qi "$(printf '0x%x' "$P")\$" || continue
        [ -z "$(xprop -id "$id" _NET_WM_NAME 2> /dev/null | sed -n 's/.*= "\(.*\)"$/\1/p')" ] && { echo "$id"; return 0; }
    done
    return 1
}
on_panel() { xdotool windowactivate --sync "$P" > /dev/null 2>&1 || true; }
# Answers the save question that a changed picture brings with No.
answer_no() {
    local B
    B=$(wait_visible '^Info$') || fail "no save question before $1"
    xdotool windowactivate --sync "$B" > /dev/null 2>&1 || true
    xdotool key alt+n
    wait_gone '^Info$' || fail "the save question stayed after No ($1)"
}
menu_keys() { on_panel; xdotool key --delay 150 "$@"; }
# Escape in the dialog $2 (found by $1); it must go and leave the artwork as
# it was.
escape_from() {
    local D=$1 name=$2
    xdotool windowactivate --sync "$D" > /dev/null 2>&1 || true
    xdotool key Escape
    for _ in $(seq 50); do xwininfo -id "$D" 2> /dev/null | grep -q IsViewable || break; sleep 0.1; done
    xwininfo -id "$D" 2> /dev/null | grep -q IsViewable && fail "Escape left the $name dialog open"
    stays_away '^Save|^Info$' || fail "Escape in the $name dialog brought up the save selector or a message"
    [ "$(title)" = "$START_TITLE" ] || fail "after Escape in the $name dialog the canvas reads '$(title)'"
    painted_at 0 || fail "the stroke is gone after Escape in the $name dialog"
}

paint_stroke 0

menu_keys ctrl+n
answer_no New
D=$(wait_visible '^New$') || fail "no New dialog"
escape_from "$D" New

# A picture named in the Open dialog's path field: Escape must not open it.
convert -size 64x48 'xc:rgb(20,40,200)' "$WORK/picture.png"
menu_keys ctrl+o
answer_no Open
D=$(wait_visible '^Open$') || fail "no Open dialog"
read -r DW DH < <(xwininfo -id "$D" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
xdotool mousemove --window "$D" $((DW - 205)) $((DH - 99)) click 1
xdotool key ctrl+a
xdotool type --delay 10 "$WORK/picture.png"
escape_from "$D" Open

menu_keys alt+f Down Down Down Down Return
D=$(wait_visible '^Export$') || fail "no Export dialog"
escape_from "$D" Export

# The Gradient button, then the colour swatch, which shows the gradient tool.
xdotool mousemove --window "$P" 151 60 click 1
xdotool mousemove --window "$P" 38 67 click 1
D=$(wait_visible '^Gradient tool$') || fail "no Gradient dialog"
escape_from "$D" Gradient
xdotool mousemove --window "$P" 90 60 click 1   # back to the single colour

menu_keys alt+h Down Return
D=$(wait_visible '^Settings$') || fail "no Settings dialog"
escape_from "$D" Settings

menu_keys alt+h Up Return
D=""
for _ in $(seq 50); do D=$(about_box) && break; sleep 0.1; done
[ -n "$D" ] || fail "no About box"
escape_from "$D" About

# Browse in the Open dialog: the file selector comes up, no alert box, and
# Escape in both leaves everything as it was.
menu_keys ctrl+o
answer_no "Open (Browse)"
D=$(wait_visible '^Open$') || fail "no Open dialog for Browse"
read -r DW DH < <(xwininfo -id "$D" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
xdotool mousemove --window "$D" $((DW - 70)) $((DH - 99)) click 1
C=$(wait_visible '^Choose a file$') || fail "Browse showed no file selector"
check_toolkit_asserts || fail "Browse raised a toolkit assertion"
stays_away 'assert|Assert' || fail "an alert box came up with the file selector"
xdotool windowactivate --sync "$C" > /dev/null 2>&1 || true
xdotool key Escape
wait_gone '^Choose a file$' || fail "the file selector stayed after Escape"
escape_from "$D" "Open (after Browse)"

# Every dialog handed the brush back: a second stroke paints.
paint_stroke 120
kill -0 "$APP_PID" 2> /dev/null || fail "the painter ended"
echo "dialog_escape: Escape left New, Open, Export, Gradient, Settings and About without touching the artwork; Browse raised no alert"
