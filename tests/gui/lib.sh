# Shared helpers for the desktop tests: a private X server with a real window
# manager, the program started in a scratch working directory, and queries
# through the window manager.
set -euo pipefail

CORVEL_BIN=${CORVEL_BIN:?path to the corvel program}
SRC_DIR=${SRC_DIR:?source tree}

WORK=$(mktemp -d /tmp/corvel-gui-XXXXXX)
XVFB_PID=""
WM_PID=""
APP_PID=""
FAILED=""

# The window manager of the desktop: openbox, metacity, xfwm4, mutter or
# fluxbox. openbox gives the focus to any window related to the focused one;
# metacity, xfwm4 and mutter (GNOME's) judge a new window by its owner, its
# group and its user time, as most desktops do, and mutter, a compositing
# window manager, keeps a minimised window mapped; fluxbox gives the focus to
# every window it maps.
CORVEL_WM=${CORVEL_WM:-openbox}

# However long a condition is waited for at most, in seconds of the clock
# (generous: a loaded two-core machine is slow, and a condition that holds
# ends the wait at once).
WAIT_SECS=${GUI_WAIT_SECS:-30}

# ---- ending -------------------------------------------------------------------

# Ends the painter, the window manager and the X server, whatever state they
# are in.
stop_all() {
    local pid
    for pid in $APP_PID ${WM_PID:+-$WM_PID} $XVFB_PID; do kill -- "$pid" 2>/dev/null || true; done
    wait_until 3 none_alive $APP_PID $WM_PID $XVFB_PID || true
    for pid in $APP_PID ${WM_PID:+-$WM_PID} $XVFB_PID; do kill -KILL -- "$pid" 2>/dev/null || true; done
    APP_PID="" WM_PID="" XVFB_PID=""
}
# True when none of the processes runs any more (an ended one not yet
# collected counts as ended).
none_alive() {
    local pid st
    for pid in "$@"; do
        st=$(ps -o stat= -p "$pid" 2>/dev/null) && [ "${st:0:1}" != Z ] && return 1
    done
    return 0
}

# What a failure leaves to look at: a screenshot and the painter's complaints.
report_failure() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "$XVFB_PID" ]; then
        import -window root "$WORK/fail.png" 2>/dev/null && echo "screenshot: $WORK/fail.png" >&2 || true
    fi
    [ -s "$WORK/app.err" ] && sed 's/^/  app: /' "$WORK/app.err" | tail -n 40 >&2 || true
}

# Ends the test at once with its reason (the exit ends everything it started).
fail() {
    FAILED=1
    report_failure "$@"
    exit 1
}

# A toolkit assertion on the painter's standard error fails the test, even
# when everything else went right: a person would have met an alert box. So
# does a critical complaint of the toolkit's libraries (a widget given less
# room than it needs, say).
check_toolkit_asserts() {
    [ -f "$WORK/app.err" ] || return 0
    if grep -E 'assert .* failed in |-CRITICAL \*\*' "$WORK/app.err" >&2; then
        echo "FAIL: a toolkit assertion failed, or the toolkit complained, in the painter" >&2
        return 1
    fi
}

on_exit() {
    local rc=$?
    if [ "$rc" != 0 ] && [ -z "$FAILED" ]; then
        report_failure "a step failed (status $rc)${FAILED_STEP:+: $FAILED_STEP}"
    fi
    stop_all
    check_toolkit_asserts || rc=1
    if [ "$rc" = 0 ]; then rm -rf "$WORK"; fi
    exit "$rc"
}
trap on_exit EXIT
trap 'exit 1' INT TERM
trap 'FAILED_STEP="line $LINENO: $BASH_COMMAND"' ERR

# ---- waiting --------------------------------------------------------------------

# wait_until SECS COMMAND...: runs COMMAND (its output dropped) until it
# succeeds, for at most SECS seconds; false when it never did.
wait_until() {
    local end=$((SECONDS + $1))
    shift
    until "$@" > /dev/null; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# await WHAT COMMAND...: waits for COMMAND to succeed; the test fails naming
# WHAT when it does not within WAIT_SECS.
await() {
    local what=$1
    shift
    wait_until "$WAIT_SECS" "$@" || fail "waited $WAIT_SECS s for $what"
}

# Waits for a file to be written whole: there, and its size the same a
# moment later.
wait_file() { wait_until "$WAIT_SECS" file_complete "$1"; }
file_complete() {
    local size
    size=$(stat -c %s "$1" 2>/dev/null) && [ "$size" -gt 0 ] || return 1
    sleep 0.2
    [ "$(stat -c %s "$1")" = "$size" ]
}

# ---- the desktop and the painter ------------------------------------------------

# The screen's size, WIDTHxHEIGHT.
CORVEL_SCREEN=${CORVEL_SCREEN:-1600x1000}

start_desktop() {
    exec 5> "$WORK/displayfd"
    Xvfb -displayfd 5 -screen 0 "${CORVEL_SCREEN}x24" -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_until "$WAIT_SECS" test -s "$WORK/displayfd" || fail "the X server did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -n1 "$WORK/displayfd")"
    wait_until "$WAIT_SECS" xdpyinfo || fail "the X server $DISPLAY does not answer: $(cat "$WORK/xvfb.log")"
    # A window manager that could not reach the server at once is started
    # again rather than waited for. It leads a process group of its own
    # (with its message bus, where it has one), which is ended whole.
    for _ in 1 2 3; do
        case "$CORVEL_WM" in
            openbox) setsid openbox > "$WORK/wm.log" 2>&1 & ;;
            # These two want a session bus, and take over from whatever
            # manages the screen only when asked to.
            metacity | xfwm4) setsid dbus-run-session -- "$CORVEL_WM" --replace > "$WORK/wm.log" 2>&1 & ;;
            mutter) setsid dbus-run-session -- mutter --x11 --replace > "$WORK/wm.log" 2>&1 & ;;
            # With a home of its own, where it keeps its settings: told to
            # leave the screen's background alone (its wallpaper setter,
            # without the tools it wants, opens a window saying so).
            fluxbox)
                mkdir -p "$WORK/wm-home/.fluxbox"
                echo "background: none" > "$WORK/wm-home/.fluxbox/overlay"
                HOME="$WORK/wm-home" setsid fluxbox > "$WORK/wm.log" 2>&1 &
                ;;
            *) fail "no such window manager for the tests: '$CORVEL_WM'" ;;
        esac
        WM_PID=$!
        wait_until "$WAIT_SECS" wm_running_or_gone || true
        wm_running && return 0
        kill -KILL -- "-$WM_PID" 2>/dev/null || true
    done
    fail "the window manager $CORVEL_WM did not start: $(cat "$WORK/wm.log")"
}
wm_running() { wmctrl -m > /dev/null 2>&1; }
wm_running_or_gone() { wm_running || ! kill -0 "$WM_PID" 2>/dev/null; }

start_painter() {
    mkdir -p "$WORK/run"
    ln -s "$SRC_DIR/data" "$WORK/run/data"
    (cd "$WORK/run" && exec env GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 CORVEL_FRAME_REPORT="$WORK/report" "$CORVEL_BIN" > "$WORK/app.out" 2> "$WORK/app.err") &
    APP_PID=$!
}

# A desktop of the screen size given (WIDTHxHEIGHT), with the painter
# started afresh on it and come up: the desktop and the painter started
# before end first. Sets SW and SH to the screen's width and height.
desktop_with_painter() {
    if [ -n "$XVFB_PID" ]; then
        stop_all
        check_toolkit_asserts || fail "on the screen of $CORVEL_SCREEN"
        rm -rf "$WORK/run"
    fi
    CORVEL_SCREEN=$1
    SW=${1%x*} SH=${1#*x}
    start_desktop
    start_painter
    wait_ready
}

# True while the painter runs.
painter_running() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

# The painter's managed window that is (1) or is not (0) the tool panel,
# waited for.
# (The painter hides and shows its panel to bring both windows up together,
# so the window seen once may be gone from the list a moment later: the id
# is taken from the look that found it.)
painter_window() {
    local id end=$((SECONDS + WAIT_SECS))
    until id=$(painter_window_now "$1"); do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
    echo "$id"
}
painter_window_now() {
    local id
    id=$(wmctrl -lx 2>/dev/null | awk -v panel="$1" '$3 ~ /[Cc]orvel/ && (($0 ~ / Corvel Painter$/) == panel) {print $1; exit}')
    [ -n "$id" ] && echo "$id"
}
canvas_window() { painter_window 0; }
panel_window() { painter_window 1; }

# A window's title (empty when it has none).
window_title() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"//; s/"$//p'; }
# Whether a window's title matches a pattern (grep -E style), and the same
# waited for.
title_shows() { [[ "$(window_title "$1")" =~ $2 ]]; }
wait_title_shows() { wait_until "$WAIT_SECS" title_shows "$1" "$2"; }

# Waits until the painter has come up: both windows mapped, the panel in its
# place (at its home beside the canvas, or wherever it has stayed for three
# seconds: the tests of the panel's place check that it goes home), the
# canvas titled and showing the black artwork in its middle. Sets C and P to
# the canvas's and the panel's window ids.
wait_ready() {
    C=$(canvas_window) || fail "no canvas window appeared"
    P=$(panel_window) || fail "no panel window appeared"
    PANEL_AT="" PANEL_SINCE=$SECONDS
    wait_until "$WAIT_SECS" painter_shown ||
        fail "the painter did not come up: canvas '$(window_title "$C")', panel at $(frame_geometry "$P")"
}
painter_shown() {
    local cx cy cw ch at
    painter_running || fail "the painter ended while starting"
    case "$(window_title "$C")" in *" | "*) ;; *) return 1 ;; esac
    at=$(frame_geometry "$P" | cut -d' ' -f1,2)
    if [ "$at" != "$PANEL_AT" ]; then PANEL_AT=$at PANEL_SINCE=$SECONDS; fi
    [ "$at" = "7 28" ] || [ $((SECONDS - PANEL_SINCE)) -ge 3 ] || return 1
    read -r cx cy cw ch < <(client_geometry "$C")
    import -window root -crop "1x1+$((cx + cw / 2 - 300))+$((cy + ch / 2 + 200))" "$WORK/ready.png" 2>/dev/null || return 1
    [ "$(convert "$WORK/ready.png" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)" = "0,0,0" ]
}

# The first visible window whose title matches a pattern (grep -E style), and
# the same waited for.
shown_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 | grep .; }
wait_window() { wait_until "$WAIT_SECS" shown_window "$1" && shown_window "$1"; }
# Waits until no visible window's title matches the pattern.
wait_gone() { wait_until "$WAIT_SECS" none_shown "$1"; }
none_shown() { ! shown_window "$1" > /dev/null; }

# holds SECS COMMAND...: whether COMMAND succeeds at every look for SECS
# seconds of the clock (something that must not happen, watched for a while).
holds() {
    local end=$((${EPOCHREALTIME/./} + $1 * 1000000))
    shift
    while [ "${EPOCHREALTIME/./}" -lt "$end" ]; do
        "$@" > /dev/null || return 1
        sleep 0.1
    done
}

# Whether a window is marked to be kept off the taskbar.
skips_taskbar() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q SKIP_TASKBAR; }
# await_off_taskbar WHEN: waits until the panel (P) is marked to be kept off
# the taskbar; the test fails naming WHEN otherwise. (A window manager drops
# a window's marks as it handles its hide, which may come after the window
# was shown again: the tests then watch that the mark stays.)
await_off_taskbar() { await "the panel to be kept off the taskbar $1" skips_taskbar "$P"; }
# panel_off_taskbar WHEN: the same, and the mark still there a second later.
panel_off_taskbar() {
    await_off_taskbar "$1"
    holds 1 skips_taskbar "$P" || fail "the panel lost its mark that keeps it off the taskbar $1"
}

# A click on a window's button in a taskbar: the taskbar asks the window
# manager to activate the window (_NET_ACTIVE_WINDOW, as a pager), which
# also restores a minimised one. (The desktops under test have no taskbar
# to click.)
taskbar_click() { xdotool windowactivate "$1"; }

# Whether a window has the focus.
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))" ]; }

# ---- windows the painter opens ------------------------------------------------------
# A window the painter opens for what a person did must come up where the
# person sees it and can type into it: on top of the window manager's
# stacking order, with the focus. Tests type into such a window only after
# this check; they never bring it up themselves.

# The window on top of the stacking order, the active window, and the titles
# of the stacking order from the bottom up (for a failure's report).
stacking_top() { xprop -root _NET_CLIENT_LIST_STACKING | awk -F'# ' '{n = split($2, w, ", "); print w[n]}'; }
# (xfwm4 writes a second value after the active window.)
active_window() { xprop -root _NET_ACTIVE_WINDOW | awk -F'# ' '{split($2, w, ", "); print w[1]}'; }
stacking_titles() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        printf "'%s' " "$(window_title "$w")"
    done
}
# A window's place in the stacking order, counted from the bottom (nothing
# when it is not there), and whether one window is stacked above another.
stack_position() {
    local i=0 w
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        [ $((w)) = $(($1)) ] && echo "$i"
        i=$((i + 1))
    done
}
above() {
    local a b
    a=$(stack_position "$1") && b=$(stack_position "$2") && [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}
# The id of the window on top when it is also the active one and its title
# matches a pattern (grep -E style).
in_front() {
    local top active
    top=$(stacking_top) && active=$(active_window) || return 1
    [ -n "$top" ] && [ -n "$active" ] && [ "$((top))" = "$((active))" ] || return 1
    title_shows "$top" "$1" || return 1
    echo "$top"
}
# await_front WHAT PATTERN: waits until a window titled PATTERN is on top with
# the focus, and stays so for a moment (the painter may still be bringing its
# windows up); sets FRONT to its id. The test fails naming WHAT otherwise.
await_front() {
    local what=$1 pattern=$2 end=$((SECONDS + WAIT_SECS))
    while :; do
        if wait_until 1 in_front "$pattern" && sleep 0.3 && FRONT=$(in_front "$pattern"); then return 0; fi
        [ "$SECONDS" -lt "$end" ] ||
            fail "$what: no window '$pattern' on top with the focus (stacking from the bottom: $(stacking_titles); active: '$(window_title "$(active_window)")')"
    done
}
# keys_to_front WHAT PATTERN KEYS...: the keys typed into the window titled
# PATTERN once it is on top with the focus.
keys_to_front() {
    local what=$1 pattern=$2
    shift 2
    await_front "$what" "$pattern"
    xdotool key "$@"
}

# ---- the mouse --------------------------------------------------------------------

# Where the mouse is: "x y ".
mouse_xy() { xdotool getmouselocation --shell | awk -F= '$1 == "X" || $1 == "Y" {printf "%s ", $2}'; }
mouse_at() { [ "$(mouse_xy)" = "$1 $2 " ]; }
# Moves the mouse and waits until the X server has it there.
pointer_to() {
    xdotool mousemove "$1" "$2"
    await "the mouse at $1,$2" mouse_at "$1" "$2"
}

# The button is pressed as a person presses it: at the spot of its last
# click or release (within 20 pixels) not again until a second has passed,
# longer than any of the window managers' double-click time, and a double
# click not until a second after the last click wherever it was. Otherwise
# the window manager takes the presses together as a double or a triple
# click: a title bar clicked for the focus and then double-clicked to
# maximise the window would be maximised and then clicked once more, which
# raises the window over the one the maximise brought up.
# (The last click or release is kept in a file, "x y microseconds", so that
# a click made in a subshell counts too.)
button_used() { echo "$(mouse_xy)${EPOCHREALTIME/./}" > "$WORK/last-button"; }
# button_rested [anywhere]: whether a press where the mouse is (a double
# click: anywhere) is a click of its own.
button_rested() {
    local x y t mx my
    [ -f "$WORK/last-button" ] || return 0
    read -r x y t < "$WORK/last-button"
    [ $((${EPOCHREALTIME/./} - t)) -lt 1000000 ] || return 0
    [ "${1:-}" != anywhere ] || return 1
    read -r mx my < <(mouse_xy)
    [ $(((mx - x) * (mx - x) + (my - y) * (my - y))) -gt 400 ]
}
rest_button() { wait_until 2 button_rested "$@" || fail "the last click was still too recent after two seconds"; }
# The button pressed and released where the mouse is (a drag's steps lie
# between the two).
mouse_down() {
    rest_button
    xdotool mousedown 1
}
mouse_up() {
    xdotool mouseup 1
    button_used
}
# A click at a point of the screen, the mouse there first.
click_at() {
    pointer_to "$1" "$2"
    rest_button
    xdotool click 1
    button_used
}
# A double click at a point of the screen, as a person's: the two clicks
# 80 ms apart.
double_click_at() {
    pointer_to "$1" "$2"
    rest_button anywhere
    xdotool click --repeat 2 --delay 80 1
    button_used
}
# A point on a window's title bar, left of its buttons: "x y".
title_point() {
    local x y w _h t
    read -r x y w _h < <(frame_geometry "$1")
    read -r _ _ t _ < <(frame_extents "$1")
    echo "$((x + w / 3)) $((y + t / 2))"
}
# A click on a window's title bar: the window comes to the front with the
# focus and nothing inside it is touched; waited for until it has the focus.
# (The click is made again every two seconds, as a person clicks again: the
# painter may take the focus back to the canvas as it hides and shows its
# panel to bring both windows up.)
click_title() {
    local end=$((SECONDS + WAIT_SECS))
    while :; do
        click_at $(title_point "$1")
        wait_until 2 is_active "$1" && return 0
        [ "$SECONDS" -lt "$end" ] || fail "the window $1 did not take the focus from a click on its title"
    done
}
# A double click on a window's title bar, which maximises the window on most
# desktops.
double_click_title() { double_click_at $(title_point "$1"); }
# A click on the close button at the right end of a window's title bar (in
# the middle of the bar's height, as far from the frame's right edge as half
# that height: where each of the window managers draws it).
click_close_button() {
    local x y w _h l r t
    read -r x y w _h < <(frame_geometry "$1")
    read -r l r t _ < <(frame_extents "$1")
    click_at $((x + l + w + r - t / 2)) $((y + t / 2))
}
# click_in ID X Y: a click at a point of a window's client area.
click_in() {
    local x y _w _h
    read -r x y _w _h < <(client_geometry "$1")
    click_at $((x + $2)) $((y + $3))
}

# ---- menus ----------------------------------------------------------------------

# True while a menu the painter dropped down is shown.
menu_shown() {
    local id
    for id in $(xdotool search --onlyvisible --class . 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q POPUP_MENU && return 0
    done
    return 1
}
# open_menu KEY: drops a menu down from the keyboard (e.g. alt+f on the
# panel) and waits until it is shown, so that the keys after it reach it.
open_menu() {
    xdotool key "$1"
    await "the menu of $1" menu_shown
}

# Light pixels (brighter than a quarter of white) in a box WxH+X+Y of the screen.
light_pixels() {
    import -window root -crop "$1" +repage "$WORK/light.png" 2>/dev/null || return 1
    convert "$WORK/light.png" -fx '(r+g+b)/3' -threshold 25% -format '%[fx:int(mean*w*h+0.5)]' info:
}
# The brush cursor drawn around the mouse at X, Y.
brush_cursor_at() {
    local n
    n=$(light_pixels "61x61+$(($1 - 30))+$(($2 - 30))") || return 1
    [ "$n" -gt 0 ]
}

# click_seen X Y WHAT: a click at a screen point on the panel, waited for
# until the panel shows it (its picture changes).
click_seen() {
    local box
    box=$(client_geometry "$P" | awk '{printf "%dx%d+%d+%d", $3, $4, $1, $2}')
    import -window root -crop "$box" +repage "$WORK/panel-before.png"
    click_at "$1" "$2"
    await "$3" region_differs "$box" "$WORK/panel-before.png"
}
# type_seen ID TEXT WHAT: types into the window ID (the focused field)
# and waits until the window shows it (its picture changes).
type_seen() {
    local box
    box=$(client_geometry "$1" | awk '{printf "%dx%d+%d+%d", $3, $4, $1, $2}')
    import -window root -crop "$box" +repage "$WORK/typed-before.png"
    xdotool type --delay 10 "$2"
    await "$3" region_differs "$box" "$WORK/typed-before.png"
}
region_differs() {
    import -window root -crop "$1" +repage "$WORK/region.png" 2>/dev/null || return 1
    ! cmp -s <(convert "$2" rgb:-) <(convert "$WORK/region.png" rgb:-)
}

# shot_settled NAME BOX: screenshots of the box WxH+X+Y until three in a row
# are alike (the canvas has stopped changing); leaves NAME-box.png (the box)
# and NAME.png (the whole screen) in WORK.
shot_settled() {
    local name=$1 box=$2
    rm -f "$WORK/$name-box.rgb"
    ALIKE=0
    await "the canvas to settle ($name)" box_alike "$name" "$box"
    import -window root "$WORK/$name.png"
    convert -size "${box%%+*}" -depth 8 "rgb:$WORK/$name-box.rgb" "$WORK/$name-box.png"
}
box_alike() {
    local name=$1 box=$2
    [ -f "$WORK/$name-box.rgb" ] && mv "$WORK/$name-box.rgb" "$WORK/$name-prev.rgb"
    import -window root -crop "$box" +repage -depth 8 "rgb:$WORK/$name-box.rgb" 2>/dev/null || return 1
    if [ -f "$WORK/$name-prev.rgb" ] && cmp -s "$WORK/$name-prev.rgb" "$WORK/$name-box.rgb"; then
        ALIKE=$((ALIKE + 1))
    else
        ALIKE=0
    fi
    [ "$ALIKE" -ge 2 ]
}

# A stroke as a hand draws it: the brush gathers at (x0, y), the button goes
# down, the mouse runs right to x1 in steps of 10 pixels at a hand's pace and
# the button comes up. The fade-out then ends the stroke: wait for the canvas
# to settle before looking at it.
drag_stroke() {
    local x=$1 y=$2 x1=$3
    pointer_to "$x" "$y"
    await "the brush cursor at $x,$y" brush_cursor_at "$x" "$y"
    mouse_down
    while [ "$x" -lt "$x1" ]; do
        x=$((x + 10))
        xdotool mousemove "$x" "$y"
        sleep 0.03   # the hand's pace
    done
    mouse_up
}

# Client area of a window on the screen: "x y w h".
client_geometry() {
    # Without an id, xwininfo would wait for a click on a window.
    [ -n "$1" ] || return 1
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# Outer frame position and client size of a window: "x y w h".
frame_geometry() {
    local ax ay w h l t
    read -r ax ay w h < <(client_geometry "$1")
    read -r l _ t _ < <(frame_extents "$1")
    echo "$((ax - l)) $((ay - t)) $w $h"
}
# The widths of a window's frame: "left right top bottom".
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }

# Waits (up to SECS seconds, 15 unless given) for a window's frame position
# to become "x y" (the painter reacts on its next frames); sets X and Y to
# where it is. With 0 seconds it looks once.
wait_position() {
    local id=$1 want=$2 end=$((SECONDS + ${3:-15})) _w _h
    while :; do
        read -r X Y _w _h < <(frame_geometry "$id")
        [ "$X $Y" = "$want" ] && return 0
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# Waits up to SECS seconds (WAIT_SECS at least: a sanitized painter on a
# loaded machine takes its time) for the painter to end; sets RC to its exit
# code, or "running".
wait_exit() {
    local secs=$1
    [ "$secs" -ge "$WAIT_SECS" ] || secs=$WAIT_SECS
    RC=running
    wait_until "$secs" painter_ended_now || return 0
    RC=0
    wait "$APP_PID" || RC=$?
    APP_PID=""
}
painter_ended_now() { ! kill -0 "$APP_PID" 2>/dev/null; }
