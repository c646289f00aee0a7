#!/usr/bin/env bash
# The canvas and the panel docked side by side, under each window manager
# (CORVEL_WM), whose frames differ: openbox's title bar is 20 pixels high and
# its sides 1, metacity's 37 without sides, xfwm4's 29 with sides of 5 (wider
# than the room the docked width leaves), and none of the three reports the
# sides a maximised window gets back. metacity keeps a window moved past the
# screen's edge on the screen. metacity and xfwm4 report every step of a
# drag and hold the dragged window under the mouse, whatever the program
# asks, until it is dropped.
#
# - On a screen too narrow for the canvas beside the panel (1024 pixels) the
#   canvas docks beside the panel as it starts and narrows so that both stand
#   on the screen side by side, frames included, without overlapping.
# - On that screen and on wider ones (1366x768, 1920x1080), where the canvas
#   does not dock as it starts, a maximise as the first thing after start
#   docks it at its place right of the panel's frame, its frame on the screen.
# - Dragged by its title bar and dropped a few pixels from its docked place,
#   the canvas jumps back into it, and so does the panel dropped a few pixels
#   from home or from its place beside the canvas; dropped 50 pixels away,
#   each stays where it was dropped.
# - Each maximise also brings the panel home, in front with the focus,
#   wherever the person had put it: beside the canvas moved away from its
#   place, or away from both; the panel, hidden and shown again, is still
#   kept off the taskbar.
source "$(dirname "$0")/lib.sh"

# Outer frame of a window: "left top right bottom", the edges inside it.
outer_edges() {
    local x y w h l r t b
    read -r x y w h < <(frame_geometry "$1")
    read -r l r t b < <(frame_extents "$1")
    echo "$x $y $((x + l + w + r - 1)) $((y + t + h + b - 1))"
}
# Both windows on the screen, the panel at its home and its frame left of the
# canvas's.
docked_on_screen() {
    local cl ct cr cb pl pt pr pb
    read -r cl ct cr cb < <(outer_edges "$C")
    read -r pl pt pr pb < <(outer_edges "$P")
    [ "$cl" -ge 0 ] && [ "$ct" -ge 0 ] && [ "$cr" -lt "$SW" ] && [ "$cb" -lt "$SH" ] &&
        [ "$pl" -ge 0 ] && [ "$pt" -ge 0 ] && [ "$pr" -lt "$cl" ] && [ "$pb" -lt "$SH" ] &&
        [ "$(frame_geometry "$P" | cut -d' ' -f1,2)" = "7 28" ]
}
report() {
    echo "canvas $(outer_edges "$C"), panel $(outer_edges "$P") (left top right bottom, screen ${SW}x$SH;" \
        "the panel's frame at $(frame_geometry "$P" | cut -d' ' -f1,2), its home 7 28; on top" \
        "'$(window_title "$(stacking_top)")', active '$(window_title "$(active_window)")'; the panel's state" \
        "'$(xprop -id "$P" _NET_WM_STATE | sed 's/.*= //')')"
}

# The person maximises the canvas with a double click on its title bar: it
# docks at its place right of the panel's frame, taller than it was (it keeps
# the height of the maximised canvas, as far as its frame leaves room), on
# the screen and no longer maximised, and stays there; the panel stands at
# its home, in front with the focus.
maximise_docks() {
    local h
    h=$(frame_geometry "$C" | cut -d' ' -f4)
    double_click_title "$C"
    redocked() {
        [ "$(frame_geometry "$C" | cut -d' ' -f4)" -gt "$h" ] && at_docked_place
    }
    wait_until "$WAIT_SECS" redocked || fail "after a double click on the canvas's title bar: $(report)"
    await_off_taskbar "after the maximise"
    holds 1 settled_off_taskbar || fail "as it settled after the maximise: $(report)"
}
settled_off_taskbar() { at_docked_place && skips_taskbar "$P"; }
at_docked_place() {
    [ "$(frame_geometry "$C" | cut -d' ' -f1,2)" = "201 28" ] && docked_on_screen &&
        ! xprop -id "$C" _NET_WM_STATE | grep -q MAXIMIZED && in_front '^Corvel Painter$'
}

# drag ID DX DY [NEAR]: the person drags a window by its title bar, DX, DY
# pixels from where it stands, and lets go once the window manager has it
# there, or within NEAR pixels of there (a window manager that lines a
# dragged window up with the edges of the others holds it a few pixels off).
# Each drag takes the title bar at another point, so that it need not wait
# out the double-click time after the last drag (none reaches the buttons at
# the right end of the panel's title bar).
DRAGS=0
drag() {
    local id=$1 dx=$2 dy=$3 near=${4:-0} x y w _h t px py i
    read -r x y w _h < <(frame_geometry "$id")
    read -r _ _ t _ < <(frame_extents "$id")
    DRAGS=$((DRAGS + 1))
    px=$((x + w / 4 + 12 * (DRAGS % 6))) py=$((y + t / 2))
    pointer_to "$px" "$py"
    mouse_down
    for i in 1 2 3 4 5; do
        xdotool mousemove $((px + dx * i / 5)) $((py + dy * i / 5))
        sleep 0.05   # the hand's pace
    done
    wait_until 15 near_position "$id" $((x + dx)) $((y + dy)) "$near" ||
        { mouse_up; fail "the window $id dragged to $((x + dx)),$((y + dy)) is at $X,$Y"; }
    mouse_up
}
near_position() {
    local _w _h
    read -r X Y _w _h < <(frame_geometry "$1")
    [ $((X - $2)) -le "$4" ] && [ $(($2 - X)) -le "$4" ] && [ $((Y - $3)) -le "$4" ] && [ $(($3 - Y)) -le "$4" ]
}
# dropped_back WHAT ID DX DY PLACE: dragged and dropped near its place, the
# window jumps back to it.
dropped_back() {
    drag "$2" "$3" "$4"
    wait_position "$2" "$5" || fail "$1 dropped $3,$4 pixels from $5 is at $X,$Y"
}
# dropped_away WHAT ID DX DY: dragged and dropped away from its places, the
# window stays where it was dropped.
dropped_away() {
    local want
    drag "$2" "$3" "$4"
    want=$(frame_geometry "$2" | cut -d' ' -f1,2)
    holds 1 wait_position "$2" "$want" 0 || fail "$1 dropped at ${want/ /,} moved on to $X,$Y"
}

desktop_with_painter 1024x768
wait_until "$WAIT_SECS" docked_on_screen || fail "as it started: $(report)"
holds 1 docked_on_screen || fail "as it settled: $(report)"
started=$(report)
maximise_docks
summary="on 1024x768 as it started, $started; after the maximise, $(report)"

for screen in 1366x768 1920x1080; do
    desktop_with_painter "$screen"
    maximise_docks
    summary+="; on $screen after the maximise, $(report)"
done

# Dropped near their places, the windows jump back; dropped away they stay.
# The canvas at its start size first: docked after the maximise it reaches
# the screen's edge, which the window managers hold a dragged window at.
wmctrl -i -r "$C" -e 0,-1,-1,960,682
start_size() { [ "$(frame_geometry "$C")" = "201 28 960 682" ]; }
start_width() { [ "$(frame_geometry "$C" | cut -d' ' -f3,4)" = "960 682" ]; }
wait_until "$WAIT_SECS" start_size || fail "the canvas at $(frame_geometry "$C") (x y width height), not at its start size"
dropped_back "the canvas" "$C" 15 5 "201 28"
dropped_away "the canvas" "$C" 50 5
dropped_back "the panel" "$P" 10 10 "7 28"
dropped_away "the panel" "$P" 50 50
# (The canvas now stands at 251,33: the panel's place beside it is 57,32.)
dropped_back "the panel" "$P" 0 -40 "57 32"

# Both moved away from their places, then the canvas maximised: the panel
# goes home, dropped beside the moved canvas (it snaps into its place there)
# or left away from both.
for panel_at in beside away; do
    wmctrl -i -r "$C" -e 0,-1,-1,960,682
    wait_until "$WAIT_SECS" start_width || fail "the canvas at $(frame_geometry "$C") (x y width height), not at its start size"
    drag "$C" 300 150
    read -r cx cy _ _ < <(frame_geometry "$C")
    read -r px py _ _ < <(frame_geometry "$P")
    if [ "$panel_at" = beside ]; then
        drag "$P" $((cx - 194 + 6 - px)) $((cy + 4 - py)) 8
        wait_position "$P" "$((cx - 194)) $((cy - 1))" || fail "the panel dropped beside the canvas at $cx,$cy is at $X,$Y"
    else
        drag "$P" 400 300
    fi
    maximise_docks
    summary+="; with the panel $panel_at the moved canvas, after the maximise, $(report)"
done
echo "docking ($CORVEL_WM): $summary; dropped near their places the canvas and the panel jumped back (the panel home and beside the canvas), dropped away they stayed"
