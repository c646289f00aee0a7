#!/usr/bin/env bash
# The panel follows the canvas through what the window manager does to the
# canvas for the person, on the window managers of the common desktops
# (CORVEL_WM): mutter (GNOME's), which keeps a minimised window mapped and,
# like metacity and xfwm4, refuses the focus to a window asked for at a time
# older than the person's last action; fluxbox, which gives the focus to
# every window it maps and takes a maximised window out of that state in two
# steps.
#
# - After a key on the canvas, the canvas maximised (a double click on its
#   title bar, or fluxbox's maximise button) docks beside the panel at the
#   maximised height, and the panel comes up at home, on top with the focus.
# - After a key on the canvas, the canvas minimised (the window manager's own
#   request, as its menu and keys send it) takes the panel away, and restored
#   (a taskbar's request to activate it) brings it back on top with the
#   focus; also from a fresh start, without a maximise before.
# - After every hide and show the panel keeps its mark that keeps it off the
#   taskbar.
# - The canvas clicked while another program's window is active comes up
#   with the panel and keeps the focus.
#
# The first session runs on a common screen (1920x1080), the fresh start on a
# small one (1024x768, where the canvas docks as it starts).
source "$(dirname "$0")/lib.sh"

# A key on the canvas, pressed once it has the focus from a click on its
# title: the time the canvas tells the window manager is then that key's.
key_on_canvas() {
    click_title "$C"
    xdotool key 1
}

# The panel on top with the focus and kept off the taskbar, and still so a
# second later.
panel_up() {
    await_front "the panel $1" '^Corvel Painter$'
    await_off_taskbar "$1"
    holds 1 panel_up_off_taskbar ||
        fail "the panel $1 lost the top, the focus or its mark that keeps it off the taskbar (stacking from the bottom: $(stacking_titles); active: '$(window_title "$(active_window)")'; the panel's state '$(xprop -id "$P" _NET_WM_STATE | sed 's/.*= //')')"
}
panel_up_off_taskbar() { in_front '^Corvel Painter$' && skips_taskbar "$P"; }

mapped() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
unmapped() { ! mapped "$1"; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q "window state: $2"; }

# The canvas minimised by the window manager's own request and restored by a
# taskbar's: the panel goes while the canvas is minimised and comes back.
minimise_and_restore() {
    xdotool windowminimize "$C"
    await "the canvas minimised ($1)" wm_state "$C" Iconic
    await "the panel to go with the minimised canvas ($1)" unmapped "$P"
    holds 1 unmapped "$P" || fail "the panel came back while the canvas was minimised ($1)"
    taskbar_click "$C"
    await "the canvas restored ($1)" wm_state "$C" Normal
    panel_up "after the canvas was restored ($1)"
}

# The canvas maximised as the person does it on this desktop: docked at its
# place right of the panel, at the height of the maximised canvas (as far as
# its frame leaves room), the panel at home.
maximise() {
    local x y w h l r t b
    read -r x y w h < <(frame_geometry "$C")
    read -r l r t b < <(frame_extents "$C")
    START_HEIGHT=$h
    if [ "$CORVEL_WM" = fluxbox ]; then
        # A double click on fluxbox's title bar shades the window: its
        # maximise button is the middle one of the three at the title bar's
        # right end, 17 pixels apart.
        click_at $((x + l + w + r - 26)) $((y + t / 2))
    else
        double_click_title "$C"
    fi
    await "the canvas docked at the maximised height" docked_tall
    panel_up "after the canvas was maximised"
    wait_position "$P" "7 28" 0 || fail "the panel at $X,$Y after the maximise, not at home (7,28)"
    holds 1 docked_tall || fail "the docked canvas moved on to $(frame_geometry "$C") (x y width height)"
}
# Docked at 201,28, no longer maximised, and taller than at the start, with
# its frame's bottom within 40 pixels of the screen's (the height the window
# manager gave the maximised canvas, less the frame it gets back).
docked_tall() {
    local x y w h b
    read -r x y w h < <(frame_geometry "$C")
    read -r _ _ _ b < <(frame_extents "$C")
    [ "$x $y" = "201 28" ] && [ "$h" -gt "$START_HEIGHT" ] && [ $((y + 40 + h + b)) -ge "$SH" ] &&
        ! xprop -id "$C" _NET_WM_STATE | grep -q MAXIMIZED
}

# The canvas's title clicked while another program's window is active: the
# canvas has the focus and keeps it for two seconds, the panel shown. (Where
# the window manager gives the focus to every window it maps, that focus
# given to the panel races the canvas's taking it back: three rounds there.)
canvas_from_other_program() {
    local x y w t round rounds=1
    [ "$CORVEL_WM" = fluxbox ] && rounds=3
    xmessage -geometry 450x350+1100+600 "another program" > /dev/null 2>&1 &
    OTHER_PID=$!
    other_window() { xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n1 | grep .; }
    OTHER=$(wait_until "$WAIT_SECS" other_window && other_window) || fail "the other program's window did not appear"
    for round in $(seq "$rounds"); do
        click_title "$OTHER"
        read -r x y w _ < <(frame_geometry "$C")
        read -r _ _ t _ < <(frame_extents "$C")
        click_at $((x + w - 200)) $((y + t / 2))
        await "the canvas to have the focus after a click on it, another program active before (round $round)" is_active "$C"
        await_off_taskbar "after the canvas came up from another program (round $round)"
        holds 2 canvas_active_panel_shown ||
            fail "the canvas clicked while another program was active (round $round) lost the focus to '$(window_title "$(active_window)")', or the panel is not shown off the taskbar (its state '$(xprop -id "$P" _NET_WM_STATE | sed 's/.*= //')')"
    done
    kill "$OTHER_PID"
}
canvas_active_panel_shown() { is_active "$C" && mapped "$P" && skips_taskbar "$P"; }

desktop_with_painter 1920x1080
panel_off_taskbar "as the painter started"
# (The canvas at its start size leaves the other program's window to be seen.)
canvas_from_other_program
key_on_canvas
maximise
key_on_canvas
minimise_and_restore "after a maximise"

# From a fresh start.
desktop_with_painter 1024x768
key_on_canvas
minimise_and_restore "from a fresh start"
echo "window_rules ($CORVEL_WM): after a key on the canvas the maximise docked it at the maximised height and the minimise took the panel away, the restore and the maximise brought it back on top with the focus, off the taskbar; the canvas clicked after another program kept the focus"
