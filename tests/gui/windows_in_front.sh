#!/usr/bin/env bash
# Every window the painter opens for what a person did on the canvas comes up
# in front of the canvas with the focus, whichever of the painter's windows
# was active before: the close question after the close button in the
# canvas's title bar (Cancel keeps both windows), the save selector after
# Ctrl+S and Ctrl+Shift+S on the canvas, the overwrite question, and the box
# of a save that fails, and the New and Open dialogs after Ctrl+N and Ctrl+O
# on the canvas. Each is only typed into once it is on top and active.
# The close question and the selector stay on top when the canvas beside
# them is clicked. The canvas brought up from another program's window comes
# up with the panel and keeps the focus.
#
# It runs under each window manager (CORVEL_WM): openbox gives the focus to
# any window related to the focused one, metacity and xfwm4 judge a new
# window by its owner, its group and its user time, as most desktops do.
source "$(dirname "$0")/lib.sh"

start_desktop
start_painter
wait_ready
OUT="$WORK/out"
mkdir -p "$OUT"

# The panel's "Color" heading: a click there touches no control.
click_panel() {
    click_in "$P" 150 37
    await "the panel to take the focus from a click" is_active "$P"
}
# A short stroke across the canvas at a hand's pace, seen through to its end
# (the canvas takes no keys while a stroke fades out): the mouse rests in the
# canvas's corner until the artwork has settled. The press gives the canvas
# the focus.
stroke() {
    local x y w h
    read -r x y w h < <(client_geometry "$C")
    drag_stroke $((x + 300)) $((y + 250 + $1)) $((x + 450))
    pointer_to $((x + w - 10)) $((y + h - 10))
    shot_settled stroke "400x300+$((x + 250))+$((y + 200))"
    await "the canvas to have the focus after a stroke" is_active "$C"
}
# A click on a corner of the canvas that the window in front leaves to be
# seen, as a person clicks the canvas beside a question; the window in front
# must stay on top (a question or selector lost behind the canvas would wait
# unseen). The person then clicks the window's title to type into it.
click_canvas_beside_front() {
    local what=$1 cx cy cw ch fx fy fw fh l r t b px py
    read -r cx cy cw ch < <(client_geometry "$C")
    read -r fx fy fw fh < <(frame_geometry "$FRONT")
    read -r l r t b < <(frame_extents "$FRONT")
    for px in $((cx + 10)) $((cx + cw - 10)); do
        for py in $((cy + 10)) $((cy + ch - 10)); do
            if [ "$px" -lt "$fx" ] || [ "$px" -ge $((fx + l + fw + r)) ] ||
                [ "$py" -lt "$fy" ] || [ "$py" -ge $((fy + t + fh + b)) ]; then
                click_at "$px" "$py"
                holds 2 on_top "$FRONT" || fail "$what went behind the canvas after a click on the canvas (stacking from the bottom: $(stacking_titles))"
                click_title "$FRONT"
                return 0
            fi
        done
    done
    fail "$what covers the whole canvas"
}
on_top() { [ "$(($(stacking_top)))" = "$(($1))" ]; }
question_gone() { ! shown_window '^Info$'; }
selector_gone() { ! shown_window '^Save'; }
# Types a full path into the selector in front and confirms it.
answer_selector() {
    await_front "$1" '^Save'
    xdotool key ctrl+a
    xdotool type --delay 5 "$2"
    sleep 0.6   # a completion popup may otherwise take the Return
    xdotool key Return
    await "the selector to close ($1)" selector_gone
}

# 1. The close button with the panel active, then with the canvas active:
# the question is in front, and stays there when the canvas is clicked;
# Cancel keeps both windows.
stroke 0
for before in panel canvas; do
    if [ "$before" = panel ]; then click_panel; fi
    click_close_button "$C"
    await_front "the close question ($before active before)" '^Info$'
    click_canvas_beside_front "the close question"
    keys_to_front "the close question after a click on the canvas" '^Info$' Escape
    await "the close question to go after Cancel" question_gone
    painter_running || fail "Cancel on the close question ended the painter"
    wait_until "$WAIT_SECS" painter_window_now 1 || fail "the panel went away after Cancel"
    painter_window_now 0 > /dev/null || fail "the canvas went away after Cancel"
done

# 2. Ctrl+N and Ctrl+O on the canvas, twice each (the second time the
# dialog, hidden by Escape, is shown again): the New and the Open dialog come
# up in front with the focus.
for round in 1 2; do
    for dialog in New Open; do
        click_title "$C"
        if [ "$dialog" = New ]; then xdotool key ctrl+n; else xdotool key ctrl+o; fi
        keys_to_front "the $dialog dialog from the canvas (round $round)" "^$dialog\$" Escape
        wait_gone "^$dialog\$" || fail "the $dialog dialog stayed after Escape"
    done
done

# 3. Ctrl+S on the canvas, the panel active before the click on the canvas:
# the selector is in front, and stays there when the canvas is clicked; the
# picture is written.
click_panel
click_title "$C"
xdotool key ctrl+s
await_front "Ctrl+S on the canvas" '^Save'
click_canvas_beside_front "the save selector"
answer_selector "Ctrl+S on the canvas" "$OUT/front.png"
wait_file "$OUT/front.png" || fail "Ctrl+S on the canvas wrote nothing"
cp "$OUT/front.png" "$WORK/first.png"

# 4. Ctrl+Shift+S on the canvas, the canvas active: the selector, then the
# overwrite question in front; Yes writes the new stroke over the file.
stroke 60
xdotool key ctrl+shift+s
answer_selector "Ctrl+Shift+S on the canvas" "$OUT/front.png"
keys_to_front "the overwrite question" '^Info$' alt+y
await "the overwrite question to go after Yes" question_gone
wait_until "$WAIT_SECS" sh -c '! cmp -s "$1" "$2"' - "$OUT/front.png" "$WORK/first.png" ||
    fail "Yes on the overwrite question did not write the new stroke"

# 5. A save that fails (its folder is gone), from the canvas with the panel
# active before and then with the canvas active: the box is in front.
mkdir -p "$OUT/gone"
stroke 120
xdotool key ctrl+shift+s
answer_selector "Ctrl+Shift+S before the folder goes" "$OUT/gone/lost.png"
wait_file "$OUT/gone/lost.png" || fail "the save into the folder wrote nothing"
rm -rf "$OUT/gone"
for before in panel canvas; do
    stroke 180
    if [ "$before" = panel ]; then click_panel; click_title "$C"; fi
    xdotool key ctrl+s
    keys_to_front "the failed save's box ($before active before)" '^Info$' Return
    await "the failed save's box to go after OK" question_gone
done
painter_running || fail "the painter ended after a failed save"

# 6. Another program's window in front of both, then a click on the
# canvas's title bar: the panel comes up with the canvas, and the canvas
# keeps the focus.
xmessage -geometry 500x400+150+150 "another program" > /dev/null 2>&1 &
OTHER_PID=$!
other_window() { xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n1 | grep .; }
OTHER=$(wait_until "$WAIT_SECS" other_window && other_window) || fail "the other program's window did not appear"
click_title "$OTHER"
read -r x y w _ < <(frame_geometry "$C")
read -r _ _ t _ < <(frame_extents "$C")
click_at $((x + w - 200)) $((y + t / 2))
both_up_canvas_active() { is_active "$C" && above "$C" "$OTHER" && above "$P" "$OTHER"; }
await "the canvas and the panel above the other program, the canvas active" both_up_canvas_active
holds 2 both_up_canvas_active ||
    fail "the canvas brought up from another program lost the focus or the panel (stacking from the bottom: $(stacking_titles); active: '$(window_title "$(active_window)")')"
kill "$OTHER_PID"

# 7. The close question once more: Yes saves to the last name (its folder
# back) and ends the painter.
mkdir -p "$OUT/gone"
click_close_button "$C"
keys_to_front "the close question before Yes" '^Info$' Return
wait_file "$OUT/gone/lost.png" || fail "Yes on the close question saved nothing"
wait_exit 15
[ "$RC" = 0 ] || fail "exit code $RC after Yes on the close question"
echo "windows_in_front ($CORVEL_WM): the close question, the New and Open dialogs, the save selector, the overwrite question and a failed save's box came up in front with the focus; the question and the selector stayed there; the canvas came up from another program with the panel and the focus"
