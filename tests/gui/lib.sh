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

# A toolkit assertion on the painter's standard error fails the test, even
# when everything else went right: a person would have met an alert box.
check_toolkit_asserts() {
    [ -f "$WORK/app.err" ] || return 0
    if grep -E 'assert .* failed in ' "$WORK/app.err" >&2; then
        echo "FAIL: a toolkit assertion failed in the painter" >&2
        return 1
    fi
}

cleanup() {
    local rc=$?
    check_toolkit_asserts || rc=1
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
    exit "$rc"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then import -window root "$WORK/fail.png" 2>/dev/null && echo "screenshot: $WORK/fail.png" >&2 || true; fi
    [ -f "$WORK/app.err" ] && sed 's/^/  app: /' "$WORK/app.err" >&2 || true
    trap - EXIT
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    exit 1
}

start_desktop() {
    exec 5> "$WORK/displayfd"
    Xvfb -displayfd 5 -screen 0 1600x1000x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do [ -s "$WORK/displayfd" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$WORK/displayfd")"
    openbox > "$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do wmctrl -m > /dev/null 2>&1 && break; sleep 0.1; done
    wmctrl -m > /dev/null 2>&1 || fail "window manager did not start"
}

start_painter() {
    mkdir -p "$WORK/run"
    ln -s "$SRC_DIR/data" "$WORK/run/data"
    (cd "$WORK/run" && exec env GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 CORVEL_FRAME_REPORT="$WORK/report" "$CORVEL_BIN" > "$WORK/app.out" 2> "$WORK/app.err") &
    APP_PID=$!
}

# The painter's managed window that is (1) or is not (0) the tool panel.
painter_window() {
    for _ in $(seq 100); do
        for id in $(wmctrl -lx | awk -v panel="$1" '$3 ~ /[Cc]orvel/ && (($0 ~ / Corvel Painter$/) == panel) {print $1}'); do
            echo "$id"
            return 0
        done
        sleep 0.1
    done
    return 1
}
canvas_window() { painter_window 0; }
panel_window() { painter_window 1; }

# A stroke as a hand draws it: the brush gathers at (x0, y), the button goes
# down, the mouse runs right to x1 in steps of 10 pixels, the button comes up
# and the fade-out ends the stroke.
drag_stroke() {
    local x=$1 y=$2 x1=$3
    xdotool mousemove "$x" "$y"
    sleep 1.0
    xdotool mousedown 1
    while [ "$x" -lt "$x1" ]; do
        x=$((x + 10))
        xdotool mousemove "$x" "$y"
        sleep 0.03
    done
    sleep 0.3
    xdotool mouseup 1
    sleep 0.5
}

# Outer frame position and client size of a window: "x y w h".
frame_geometry() {
    local id=$1 ax ay w h ext l t
    ax=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    ay=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    ext=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    l=$(echo "$ext" | awk '{print $1}')
    t=$(echo "$ext" | awk '{print $3}')
    echo "$((ax - l)) $((ay - t)) $w $h"
}

# Waits up to 5 seconds for a window's frame position to become "x y"
# (the painter reacts on its next frames); sets X and Y to where it is.
wait_position() {
    local id=$1 want=$2 _w _h
    for _ in $(seq 50); do
        read -r X Y _w _h < <(frame_geometry "$id")
        [ "$X $Y" = "$want" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits for the painter to end; sets RC to its exit code, or "running".
wait_exit() {
    local secs=$1
    RC=running
    for _ in $(seq $((secs * 10))); do
        if ! kill -0 "$APP_PID" 2>/dev/null; then
            RC=0
            wait "$APP_PID" || RC=$?
            APP_PID=""
            return 0
        fi
        sleep 0.1
    done
}
