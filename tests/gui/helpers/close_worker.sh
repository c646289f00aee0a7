#!/usr/bin/env bash
# One desktop that runs the given close paths RUNS times each, a fresh painter
# every time (see close_paths.sh). Prints one line per path.
source "$(dirname "$0")/../lib.sh"
RUNS=${RUNS:-20}

start_desktop

# Complaints that must never appear on the painter's standard error.
BAD='Segmentation|Aborted|malloc|double free|corrupted|threads were not terminated|AddressSanitizer|runtime error|Gtk-CRITICAL.*(destroy|finalize)'

# A fresh painter in a fresh working directory; C is its canvas, P its panel.
launch() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    rm -rf "$WORK/run" && start_painter
    C=$(canvas_window) || fail "no canvas window appeared"
    P=$(panel_window) || fail "no panel window appeared"
    sleep 0.8   # the first frames and the panel's placement
}

# Window ids of the painter's windows before a step, to find a new one after.
known_windows() { wmctrl -l 2>/dev/null | awk '{print $1}' | sort; }

# Waits for a window that was not there before (a question or a selector)
# and activates it.
new_window() {
    local before=$1 id
    for _ in $(seq 50); do
        id=$(comm -13 <(echo "$before") <(known_windows) | head -n1)
        if [ -n "$id" ]; then
            xdotool windowactivate --sync "$id" > /dev/null 2>&1 || true
            sleep 0.3
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# A short stroke across the middle of the canvas.
stroke() {
    local x y w h
    x=$(xwininfo -id "$C" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$C" | awk '/Absolute upper-left Y/ {print $4}')
    xdotool mousemove $((x + 300)) $((y + 300))
    sleep 0.3
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8; do xdotool mousemove $((x + 300 + step * 25)) $((y + 300)); sleep 0.03; done
    xdotool mouseup 1
    sleep 0.6   # the fade-out ends the stroke
}

# Asks a window to close through the window manager and answers the question
# that follows with the given keys (none: no question expected).
close_and_answer() {
    local win=$1 keys=$2 before q
    before=$(known_windows)
    wmctrl -i -c "$win"
    [ -z "$keys" ] && return 0
    q=$(new_window "$before") || fail "$path: no question after closing"
    xdotool key $keys
}

# Types a full path into the save selector that has the focus.
answer_selector() {
    local sel=$1 file=$2
    xdotool key ctrl+a
    xdotool type --delay 5 "$file"
    sleep 0.6   # a completion popup may otherwise take the Return
    xdotool key Return
}

check_exit() {
    local want=$1
    wait_exit 15
    [ "$RC" = "$want" ] || fail "$path run $run: exit code $RC, expected $want"
    if grep -E -q "$BAD" "$WORK/app.err"; then fail "$path run $run: $(grep -E "$BAD" "$WORK/app.err" | head -n1)"; fi
}

saved_png() {
    [ -s "$1" ] || fail "$path run $run: nothing saved at $1"
    pngcheck -q "$1" > /dev/null || fail "$path run $run: $1 is not a valid PNG"
}

one_run() {
    case "$path" in
    untouched)
        launch; close_and_answer "$C" ""; check_exit 0 ;;
    no)
        launch; stroke; close_and_answer "$C" "alt+n"; check_exit 0
        if ls "$WORK/run"/*.png "$WORK/run/data"/*.png 2>/dev/null | grep -q .; then fail "$path: No saved a picture"; fi ;;
    cancel)
        launch; stroke; close_and_answer "$C" "Escape"
        sleep 0.8
        kill -0 "$APP_PID" 2>/dev/null || fail "$path run $run: Cancel ended the painter"
        stroke   # still painting
        kill -0 "$APP_PID" 2>/dev/null || fail "$path run $run: painting after Cancel ended the painter"
        close_and_answer "$C" "alt+n"; check_exit 0 ;;
    yes_named)
        launch
        local file="$WORK/named-$run.png" before sel
        before=$(known_windows)
        xdotool windowactivate --sync "$C" > /dev/null 2>&1; xdotool key ctrl+s
        sel=$(new_window "$before") || fail "$path: no save selector"
        answer_selector "$sel" "$file"
        for _ in $(seq 50); do [ -s "$file" ] && break; sleep 0.1; done
        saved_png "$file"
        local t0; t0=$(stat -c %Y.%s "$file"); cp "$file" "$WORK/first.png"
        stroke; close_and_answer "$C" "Return"; check_exit 0
        saved_png "$file"
        if cmp -s "$file" "$WORK/first.png"; then fail "$path run $run: Yes did not save the stroke"; fi ;;
    yes_selector)
        launch; stroke
        local file="$WORK/chosen-$run.png" before sel
        before=$(known_windows)
        close_and_answer "$C" "Return"
        sel=$(new_window "$(known_windows)") || true
        # The selector appears after the question has gone.
        for _ in $(seq 50); do
            sel=$(comm -13 <(echo "$before") <(known_windows) | head -n1)
            [ -n "$sel" ] && break
            sleep 0.1
        done
        [ -n "$sel" ] || fail "$path: no save selector after Yes"
        xdotool windowactivate --sync "$sel" > /dev/null 2>&1; sleep 0.3
        answer_selector "$sel" "$file"
        check_exit 0
        saved_png "$file" ;;
    panel)
        launch; close_and_answer "$P" ""; check_exit 0
        launch; stroke; close_and_answer "$P" "Escape"
        sleep 0.8
        kill -0 "$APP_PID" 2>/dev/null || fail "$path run $run: Cancel on the panel ended the painter"
        wmctrl -l | grep -q " Corvel Painter$" || fail "$path run $run: the panel went away after Cancel"
        close_and_answer "$P" "alt+n"; check_exit 0 ;;
    quit)
        launch
        xdotool windowactivate --sync "$P" > /dev/null 2>&1; sleep 0.2
        xdotool key alt+f; sleep 0.3; xdotool key Up Return
        check_exit 0 ;;
    *) fail "unknown close path $path" ;;
    esac
}

for path in "$@"; do
    for run in $(seq "$RUNS"); do one_run; done
    echo "close path $path: $RUNS runs, clean"
done
