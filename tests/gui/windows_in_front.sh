#!/usr/bin/env bash
# Every window the painter opens for what a person did on the canvas comes up
# in front of the canvas with the focus, whichever of the painter's windows
# was active before: the close question after the close button in the
# canvas's title bar (Cancel keeps both windows), the save selector after
# Ctrl+S and Ctrl+Shift+S on the canvas, the overwrite question, and the box
# of a save that fails, the save question after Ctrl+N and Ctrl+O on the
# canvas with a stroke not saved (Cancel keeps it), the New dialog after its
# No, and the New and Open dialogs after Ctrl+N and Ctrl+O on the canvas with
# nothing to save. Each is only typed into once it is on top and active.
# The close question and the selector stay on top when the canvas beside
# them is clicked. Escape on the New and Open dialogs opened from the canvas
# leaves the panel as it is (never hidden and shown again). The canvas
# brought up from another program's window comes up with the panel and keeps
# the focus, also while the panel's Settings dialog is open, which comes up
# with them. The backquote key on the canvas brings the panel to the front
# with the focus, before and after the canvas came up from another program;
# hidden and shown again, the panel is still kept off the taskbar.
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
    STROKE_BOX="400x300+$((x + 250))+$((y + 200))"
    shot_settled stroke "$STROKE_BOX"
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
# Records every unmapping of the panel from now on, however brief (the panel
# hidden and shown again blinks).
watch_panel_unmaps() {
    stdbuf -oL xev -id "$P" -event structure > "$WORK/panel-structure" 2>&1 &
    UNMAP_WATCH=$!
}
panel_never_unmapped() { ! grep -q UnmapNotify "$WORK/panel-structure"; }
# The backquote key on the canvas: the panel comes to the front with the
# focus.
backquote_panel() {
    click_title "$C"
    xdotool key grave
    await_front "the panel after the backquote key on the canvas ($1)" '^Corvel Painter$'
    panel_off_taskbar "after the backquote key on the canvas ($1)"
}
# canvas_from_other_program WHAT NAME SECS [WINDOW...]: a click on the
# canvas's title bar while another program's window is in front: the canvas
# and the panel (and the windows given) come up above the other program, and
# stay so for SECS seconds; the canvas takes the focus and keeps it: from the
# moment it is active, the window manager's active window is never another.
canvas_from_other_program() {
    local what=$1 x y w t spy=$WORK/active-$2 secs=$3
    shift 3
    click_title "$OTHER"
    stdbuf -oL xprop -root -spy _NET_ACTIVE_WINDOW > "$spy" 2> /dev/null &
    local spy_pid=$!
    await "the watch of the active window ($what)" test -s "$spy"
    read -r x y w _ < <(frame_geometry "$C")
    read -r _ _ t _ < <(frame_extents "$C")
    click_at $((x + w - 200)) $((y + t / 2))
    UP_TOO="$P $*"
    await "the canvas and the panel above the other program, the canvas active ($what)" all_up_canvas_active
    await_off_taskbar "after the canvas came up from another program ($what)"
    holds "$secs" all_up_off_taskbar ||
        fail "$what: the canvas brought up from another program lost the focus, or a window of the panel stayed behind, or the panel lost its mark that keeps it off the taskbar (stacking from the bottom: $(stacking_titles); active: '$(window_title "$(active_window)")'; the panel's state '$(xprop -id "$P" _NET_WM_STATE | sed 's/.*= //')')"
    kill "$spy_pid"
    focus_kept "$spy" ||
        fail "$what: the focus left the canvas after it came up (active windows, the canvas $C: $(sed 's/.*# //; s/,.*//' "$spy" | tr '\n' ' '))"
}
all_up_off_taskbar() { all_up_canvas_active && skips_taskbar "$P"; }
# Whether the active windows a watch recorded, from the first that is the
# canvas on, are all the canvas (the first value of a line is the window).
focus_kept() {
    local line a up=""
    while read -r line; do
        [[ "$line" == *"# "* ]] || continue
        a=${line#*# }
        a=${a%%,*}
        [ $((a)) = $((C)) ] && up=1
        [ -z "$up" ] || [ $((a)) = $((C)) ] || return 1
    done < "$1"
}
all_up_canvas_active() {
    local w
    is_active "$C" && above "$C" "$OTHER" || return 1
    for w in $UP_TOO; do above "$w" "$OTHER" || return 1; done
}

# Choosers opened from a dialog, before anything is painted (no save
# question comes first): as the New dialog's colour chooser or the Open
# dialog's file selector (Browse) closes, answered or cancelled, the dialog
# it was opened from is in front with the focus again, whether the dialog
# came from the canvas (Ctrl+N, Ctrl+O) or from the panel; the person's
# Escape then reaches the dialog, which goes. Each case: the dialog, where it
# is opened from, and the answer.
convert -size 8x8 xc:gray "$OUT/chosen.png"
for case in "New canvas Return" "Open canvas $OUT/chosen.png" "New panel Escape" "Open panel Escape"; do
    read -r dialog from answer <<< "$case"
    if [ "$from" = canvas ]; then click_title "$C"; else click_panel; fi
    if [ "$dialog" = New ]; then xdotool key ctrl+n; else xdotool key ctrl+o; fi
    await_front "the $dialog dialog from the $from" "^$dialog\$"
    D=$FRONT
    read -r _ _ DW DH < <(client_geometry "$D")
    if [ "$dialog" = New ]; then
        click_in "$D" 212 37   # the colour button
        chooser='^Choose colour$'
    else
        click_in "$D" $((DW - 70)) $((DH - 99))   # Browse
        chooser='^Choose a file$'
    fi
    await_front "the chooser of the $dialog dialog from the $from" "$chooser"
    case "$answer" in
        /*) xdotool key ctrl+l type --delay 5 "$answer" && sleep 0.6 && xdotool key Return ;;   # (a completion popup may take an early Return)
        *) xdotool key "$answer" ;;
    esac
    wait_gone "$chooser" || fail "the chooser of the $dialog dialog stayed after $answer"
    await_front "the $dialog dialog from the $from after its chooser closed ($answer)" "^$dialog\$"
    [ "$((FRONT))" = "$((D))" ] || fail "another window than the $dialog dialog is in front after its chooser closed"
    xdotool key Escape
    wait_gone "^$dialog\$" || fail "Escape after the chooser did not reach the $dialog dialog from the $from"
done
# A question asked right after a chooser keeps the focus: OK in the Export
# dialog, a name that exists in its save selector, and the overwrite
# question is in front; No closes the dialog too.
click_panel
open_menu alt+f
xdotool key Down Down Down Down Return
await_front "the Export dialog" '^Export$'
read -r _ _ DW DH < <(client_geometry "$FRONT")
click_in "$FRONT" $((DW / 2 - 48)) $((DH - 24))   # OK
answer_selector "the Export dialog" "$OUT/chosen.png"
keys_to_front "the overwrite question after the export selector" '^Info$' alt+n
wait_gone '^Export$' || fail "No on the overwrite question left the Export dialog open"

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

# The save question before a new or opened artwork, asked for with Ctrl+N
# and Ctrl+O on the canvas while its stroke is not saved: in front with the
# focus. Cancel opens no dialog and keeps the stroke. No on the New question
# goes on to the New dialog, in front with the focus, whose OK makes a new
# artwork: nothing is left to save for what follows.
for key in ctrl+n ctrl+o; do
    click_title "$C"
    xdotool key "$key"
    keys_to_front "the save question after $key on the canvas" '^Info$' Escape
    await "the save question to go after Cancel ($key)" question_gone
    holds 1 none_shown '^(New|Open)$' || fail "Cancel on the save question after $key on the canvas opened a dialog"
done
read -r x y w h < <(client_geometry "$C")
pointer_to $((x + w - 10)) $((y + h - 10))
shot_settled kept "$STROKE_BOX"
cmp -s <(convert "$WORK/stroke-box.png" rgb:-) <(convert "$WORK/kept-box.png" rgb:-) ||
    fail "the stroke changed after Cancel on the save questions"
click_title "$C"
xdotool key ctrl+n
keys_to_front "the save question after Ctrl+N on the canvas, before No" '^Info$' alt+n
await_front "the New dialog after No on the save question" '^New$'
click_in "$FRONT" 163 243
await "the new artwork after OK in the New dialog" region_differs "$STROKE_BOX" "$WORK/stroke-box.png"

# 2. Ctrl+N and Ctrl+O on the canvas with nothing to save, twice each (the
# second time the dialog, hidden by Escape, is shown again): the New and the
# Open dialog come up at once, in front with the focus. The canvas coming
# back after Escape has come from the program's own window: the panel stays
# mapped throughout.
watch_panel_unmaps
for round in 1 2; do
    for dialog in New Open; do
        click_title "$C"
        if [ "$dialog" = New ]; then xdotool key ctrl+n; else xdotool key ctrl+o; fi
        keys_to_front "the $dialog dialog from the canvas (round $round)" "^$dialog\$" Escape
        wait_gone "^$dialog\$" || fail "the $dialog dialog stayed after Escape"
        # (Watched for a moment the first time, as the canvas takes the
        # focus back; the second round's look at the end.)
        if [ "$round" = 1 ]; then holds 1 panel_never_unmapped; else panel_never_unmapped; fi ||
            fail "the panel was hidden and shown again after Escape on the $dialog dialog from the canvas (round $round)"
    done
done
holds 1 panel_never_unmapped || fail "the panel was hidden and shown again after Escape on the Open dialog from the canvas (round 2)"
kill "$UNMAP_WATCH"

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
# The selector asked for from the canvas leaves the focus with the canvas.
await "the canvas to have the focus after the save selector asked for from it" is_active "$C"
holds 1 is_active "$C" ||
    fail "the canvas lost the focus after the save selector asked for from it closed (active: '$(window_title "$(active_window)")')"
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

# 6. The backquote key on the canvas brings the panel up with the focus.
# Then another program's window in front of both, and a click on the
# canvas's title bar: the panel comes up with the canvas, and the canvas
# keeps the focus; the backquote key still brings the panel up with the
# focus. Then the same with the panel's Settings dialog open, opened from
# the panel's Help menu: it comes up with the panel.
backquote_panel "before another program"
xmessage -geometry 450x350+1100+600 "another program" > /dev/null 2>&1 &
OTHER_PID=$!
other_window() { xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n1 | grep .; }
OTHER=$(wait_until "$WAIT_SECS" other_window && other_window) || fail "the other program's window did not appear"
canvas_from_other_program "the canvas from another program" plain 2
backquote_panel "after the canvas came up from another program"
click_panel
open_menu alt+h
xdotool key Down Return
S=$(wait_window '^Settings$') || fail "Help > Settings opened nothing"
await_front "the Settings dialog" '^Settings$'
canvas_from_other_program "the canvas from another program, Settings open" settings 1 "$S"
click_title "$S"
keys_to_front "the Settings dialog before Escape" '^Settings$' Escape
wait_gone '^Settings$' || fail "the Settings dialog stayed after Escape"
kill "$OTHER_PID"

# 7. The close question once more: Yes saves to the last name (its folder
# back) and ends the painter.
mkdir -p "$OUT/gone"
click_close_button "$C"
keys_to_front "the close question before Yes" '^Info$' Return
wait_file "$OUT/gone/lost.png" || fail "Yes on the close question saved nothing"
wait_exit 15
[ "$RC" = 0 ] || fail "exit code $RC after Yes on the close question"
echo "windows_in_front ($CORVEL_WM): the close question, the New and Open dialogs, the save selector, the overwrite question and a failed save's box came up in front with the focus; the question and the selector stayed there; the panel stayed mapped after Escape on the New and Open dialogs; the canvas came up from another program with the panel (and the open Settings dialog) and kept the focus; the backquote key brought the panel up with the focus"
