#!/usr/bin/env bash
# A tap on the canvas, as a touchpad sends it (press and release at once,
# often between two of the painter's frames), ends its stroke: moving the
# mouse afterwards with no button held paints nothing, and the canvas's keys
# act at once ("-" zooms out).
source "$(dirname "$0")/lib.sh"

start_desktop
start_painter
wait_ready

read -r CX CY CW CH < <(client_geometry "$C")
# The 800x600 artwork is centred in the canvas at 100 %.
L=$((CW / 2 - 400)); T=$((CH / 2 - 300))
# The box watched: the artwork's rows 200 to 400, columns 100 to 700; the
# mouse rests below and right of it, at the artwork's lower right corner.
BOX="600x200+$((CX + L + 100))+$((CY + T + 200))"
park() { pointer_to $((CX + L + 760)) $((CY + T + 570)); }
light() { convert "$WORK/$1-box.png" -fx '(r+g+b)/3' -threshold 25% -format '%[fx:int(mean*w*h+0.5)]' info:; }

# The canvas gets the focus as a person gives it: a click on its title bar.
click_title "$C"

# A few taps, each followed by the mouse running across the box with no
# button held. Each tap may or may not fall between two frames; a tap that
# left its stroke going would paint along the run.
for i in 1 2 3; do
    click_at $((CX + L + 150 + 100 * i)) $((CY + T + 300))
    park
    shot_settled "tap$i" "$BOX"
    for x in $(seq 120 20 680); do
        xdotool mousemove $((CX + L + x)) $((CY + T + 300 + (x / 20 % 3 - 1) * 40))
        sleep 0.02   # the hand's pace
    done
    park
    shot_settled "run$i" "$BOX"
    cmp -s <(convert "$WORK/tap$i-box.png" rgb:-) <(convert "$WORK/run$i-box.png" rgb:-) ||
        fail "after tap $i the mouse, no button held, painted: $(light "tap$i") light pixels before the run, $(light "run$i") after"
    is_active "$C" || fail "the canvas lost the focus after tap $i"
done

# The canvas's keys act: "-" zooms out.
title_shows "$C" ' \| 100%$' || fail "the canvas title reads '$(window_title "$C")' before the zoom key"
xdotool key minus
wait_title_shows "$C" ' \| 70%$' || fail "after the taps, '-' did not zoom out: the title reads '$(window_title "$C")'"

kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended"
echo "tap: three taps ended their strokes; the mouse moved afterwards painted nothing; '-' zoomed out"
