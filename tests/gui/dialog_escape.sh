#!/usr/bin/env bash
# Escape in a dialog is a way out, never a way in: with an unsaved stroke on
# the canvas a person opens each dialog (New, Open, Export, Gradient,
# Settings, About) and presses Escape. Each dialog goes away, nothing is
# opened, no save selector appears, the stroke stays on the canvas, and the
# brush paints again afterwards. Browse in the Open dialog shows the file
# selector without any toolkit alert (lib.sh fails the test on a toolkit
# assertion on the painter's standard error).
source "$(dirname "$0")/lib.sh"

start_desktop
start_painter
wait_ready
W=$C
title() { window_title "$W"; }
wait_title_shows "$W" '^corvelArtwork\.png' || fail "canvas title '$(title)'"
START_TITLE=$(title)

read -r CX CY CW CH < <(client_geometry "$W")
read -r PX PY _ _ < <(client_geometry "$P")

# Orange paint somewhere in the middle of the canvas (the brush cursor is
# moved away first; it is white).
painted_at() {
    pointer_to 5 990
    import -window root -crop "300x150+$((CX + CW / 2 - 150))+$((CY + CH / 2 + $1 - 75))" "$WORK/paint.png"
    [ "$(convert "$WORK/paint.png" -fx 'r>0.6 && b<0.3' -format '%[fx:maxima]' info:)" = 1 ]
}
# A stroke through the middle of the canvas, $1 pixels below its centre,
# repeated until it shows (the first one after start-up is sometimes lost
# while the windows come up together).
paint_stroke() {
    for _ in 1 2 3; do
        click_title "$W"
        drag_stroke $((CX + CW / 2 - 100)) $((CY + CH / 2 + $1)) $((CX + CW / 2 + 100))
        wait_until 5 painted_at "$1" && return 0
    done
    fail "no stroke showed on the canvas"
}

# No window whose title matches shows up within a second.
stays_away() { holds 1 none_shown "$1"; }
# The window transient for the panel (the About box has no title).
about_box() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,//g'); do
        xprop -id "$id" WM_TRANSIENT_FOR 2> /dev/null | grep -qi "$(printf '0x%x' "$P")\$" || continue
        [ -z "$(xprop -id "$id" _NET_WM_NAME 2> /dev/null | sed -n 's/.*= "\(.*\)"$/\1/p')" ] && { echo "$id"; return 0; }
    done
    return 1
}
# Answers the save question that a changed picture brings with No.
answer_no() {
    keys_to_front "the save question before $1" '^Info$' alt+n
    wait_gone '^Info$' || fail "the save question stayed after No ($1)"
}
# Keys on the panel; a first key alt+... drops its menu down first.
menu_keys() {
    click_title "$P"
    case "$1" in
        alt+*) open_menu "$1"; shift ;;
    esac
    xdotool key "$@"
}
# Whether a window is shown.
viewable() { xwininfo -id "$1" 2> /dev/null | grep -q IsViewable; }
not_viewable() { ! viewable "$1"; }
# Escape in the dialog $2 (found by $1, titled $3), typed once it is on top
# with the focus; it must go and leave the artwork as it was.
escape_from() {
    local D=$1 name=$2
    await_front "the $name dialog" "$3"
    [ "$((FRONT))" = "$((D))" ] || fail "another window than the $name dialog is in front: '$(window_title "$FRONT")'"
    xdotool key Escape
    wait_until "$WAIT_SECS" not_viewable "$D" || fail "Escape left the $name dialog open"
    stays_away '^Save|^Info$' || fail "Escape in the $name dialog brought up the save selector or a message"
    [ "$(title)" = "$START_TITLE" ] || fail "after Escape in the $name dialog the canvas reads '$(title)'"
    painted_at 0 || fail "the stroke is gone after Escape in the $name dialog"
}

paint_stroke 0

menu_keys ctrl+n
answer_no New
D=$(wait_window '^New$') || fail "no New dialog"
escape_from "$D" New '^New$'

# A picture named in the Open dialog's path field: Escape must not open it.
convert -size 64x48 'xc:rgb(20,40,200)' "$WORK/picture.png"
menu_keys ctrl+o
answer_no Open
D=$(wait_window '^Open$') || fail "no Open dialog"
read -r _ _ DW DH < <(client_geometry "$D")
click_in "$D" $((DW - 205)) $((DH - 99))
xdotool key ctrl+a
type_seen "$D" "$WORK/picture.png" "the name typed into the Open dialog"
escape_from "$D" Open '^Open$'

menu_keys alt+f Down Down Down Down Return
D=$(wait_window '^Export$') || fail "no Export dialog"
escape_from "$D" Export '^Export$'

# The Gradient button, then the colour swatch, which shows the gradient tool.
click_seen $((PX + 151)) $((PY + 60)) "the Gradient button to show"
click_at $((PX + 38)) $((PY + 67))
D=$(wait_window '^Gradient tool$') || fail "no Gradient dialog"
escape_from "$D" Gradient '^Gradient tool$'
click_seen $((PX + 90)) $((PY + 60)) "the single colour to show"   # back to the single colour

menu_keys alt+h Down Return
D=$(wait_window '^Settings$') || fail "no Settings dialog"
escape_from "$D" Settings '^Settings$'

menu_keys alt+h Up Return
about_shown() { D=$(about_box); }
D=""
wait_until "$WAIT_SECS" about_shown || fail "no About box"
escape_from "$D" About '^$'

# Browse in the Open dialog: the file selector comes up, no alert box, and
# Escape in both leaves everything as it was.
menu_keys ctrl+o
answer_no "Open (Browse)"
D=$(wait_window '^Open$') || fail "no Open dialog for Browse"
read -r _ _ DW DH < <(client_geometry "$D")
click_in "$D" $((DW - 70)) $((DH - 99))
C=$(wait_window '^Choose a file$') || fail "Browse showed no file selector"
check_toolkit_asserts || fail "Browse raised a toolkit assertion"
stays_away 'assert|Assert' || fail "an alert box came up with the file selector"
keys_to_front "the file selector" '^Choose a file$' Escape
wait_gone '^Choose a file$' || fail "the file selector stayed after Escape"
escape_from "$D" "Open (after Browse)" '^Open$'

# Every dialog handed the brush back: a second stroke paints.
paint_stroke 120
kill -0 "$APP_PID" 2> /dev/null || fail "the painter ended"
echo "dialog_escape: Escape left New, Open, Export, Gradient, Settings and About without touching the artwork; Browse raised no alert"
