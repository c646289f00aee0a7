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
exec 5> "$WORK/displayfd"
Xvfb -displayfd 5 -screen 0 1600x1000x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$WORK/displayfd")"
read -r -a wm_args <<< "${PANEL_WM_ARGS:-}"
"${PANEL_WM:-openbox}" "${wm_args[@]}" > "$WORK/wm.log" 2>&1 &
WM_PID=$!
for _ in $(seq 100); do wmctrl -m > /dev/null 2>&1 && break; sleep 0.1; done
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
