#!/usr/bin/env bash
# On a screen too narrow for the canvas beside the panel (1024 pixels), the
# canvas docks beside the panel as it starts and narrows so that both stand
# on the screen side by side, frames included, without overlapping; and so it
# does again when the person maximises it. It runs under each window manager
# (CORVEL_WM): xfwm4's frame sides (5 pixels) are wider than the room the
# docked width leaves, and metacity keeps a window moved past the screen's
# edge on the screen.
source "$(dirname "$0")/lib.sh"

CORVEL_SCREEN=1024x768
start_desktop
start_painter
wait_ready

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
    [ "$cl" -ge 0 ] && [ "$ct" -ge 0 ] && [ "$cr" -lt 1024 ] && [ "$cb" -lt 768 ] &&
        [ "$pl" -ge 0 ] && [ "$pt" -ge 0 ] && [ "$pr" -lt "$cl" ] && [ "$pb" -lt 768 ] &&
        [ "$(frame_geometry "$P" | cut -d' ' -f1,2)" = "7 28" ]
}
report() {
    echo "canvas $(outer_edges "$C"), panel $(outer_edges "$P") (left top right bottom, screen 1024x768;" \
        "the panel's frame at $(frame_geometry "$P" | cut -d' ' -f1,2), its home 7 28)"
}

wait_until "$WAIT_SECS" docked_on_screen || fail "as it started: $(report)"
holds 1 docked_on_screen || fail "as it settled: $(report)"
started=$(report)

# The person maximises the canvas with a double click on its title bar: it
# docks beside the panel again (it comes back taller: it keeps the height of
# the maximised canvas, as far as its frame leaves room).
read -r x y w h < <(frame_geometry "$C")
read -r _ _ t _ < <(frame_extents "$C")
pointer_to $((x + w / 3)) $((y + t / 2))
xdotool click --repeat 2 --delay 80 1
redocked() { [ "$(frame_geometry "$C" | cut -d' ' -f4)" -gt "$h" ] && docked_on_screen; }
wait_until "$WAIT_SECS" redocked || fail "after a double click on the canvas's title bar: $(report)"
holds 1 docked_on_screen || fail "as it settled after the maximise: $(report)"
echo "narrow_screen ($CORVEL_WM): as it started, $started; after the maximise, $(report)"
