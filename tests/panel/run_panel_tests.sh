#!/usr/bin/env bash
# Runs the panel tests under a private X server with a window manager:
# openbox, or the program PANEL_WM names (with the words of PANEL_WM_ARGS as
# its arguments).
set -euo pipefail
BIN=${1:?test program}
shift
WORK=$(mktemp -d /tmp/corvel-paneltest-XXXXXX)
XVFB_PID=""
WM_PID=""
cleanup() {
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
# wait_until SECS COMMAND...: runs COMMAND (its output dropped) until it
# succeeds, for at most SECS seconds; false when it never did. The deadlines
# are long: on a loaded machine a server or window manager can take many
# seconds to come up, and a test run without one tests nothing.
wait_until() {
    local end=$((SECONDS + $1))
    shift
    until "$@" > /dev/null 2>&1; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
exec 5> "$WORK/displayfd"
Xvfb -displayfd 5 -screen 0 1600x1000x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
wait_until 60 test -s "$WORK/displayfd" || fail "the X server did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$(head -n1 "$WORK/displayfd")"
wait_until 60 xdpyinfo || fail "the X server $DISPLAY does not answer: $(cat "$WORK/xvfb.log")"
# The tests start only once the window manager has taken the screen over: a
# window mapped before that is never managed. One that ended without taking
# it over is started again.
read -r -a wm_args <<< "${PANEL_WM_ARGS:-}"
wm_running() { wmctrl -m; }
wm_running_or_gone() { wm_running || ! kill -0 "$WM_PID"; }
for _ in 1 2 3; do
    "${PANEL_WM:-openbox}" "${wm_args[@]}" > "$WORK/wm.log" 2>&1 &
    WM_PID=$!
    wait_until 60 wm_running_or_gone || true
    wm_running > /dev/null 2>&1 && break
    kill -KILL "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
    WM_PID=""
done
[ -n "$WM_PID" ] || fail "the window manager ${PANEL_WM:-openbox} did not start: $(cat "$WORK/wm.log")"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
# Standard error is kept as well as shown: a toolkit assertion, or a critical
# complaint of the toolkit's libraries, fails the run even when every test
# passed.
rc=0
{ "$BIN" "$@" 2>&1 1>&3 3>&- | tee "$WORK/stderr" >&2; } 3>&1 || rc=$?
complaint='assert .* failed in |-CRITICAL \*\*'
if grep -E "$complaint" "$WORK/stderr" > /dev/null; then
    echo "FAIL: a toolkit assertion failed, or the toolkit complained:" >&2
    grep -E "$complaint" "$WORK/stderr" >&2
    exit 1
fi
exit "$rc"
