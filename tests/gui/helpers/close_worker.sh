#!/usr/bin/env bash
# One desktop that runs the given close paths RUNS times each, a fresh painter
# every time (see close_paths.sh). Prints one line per path.
source "$(dirname "$0")/../lib.sh"
RUNS=${RUNS:-20}

start_desktop

# Complaints that must never appear on the painter's standard error.
BAD='Segmentation|Aborted|malloc|double free|corrupted|threads were not terminated|AddressSanitizer|runtime error|terminate called|assert "|Gtk-CRITICAL.*(destroy|finalize)|GLib-CRITICAL|Gdk-CRITICAL'

# A fresh painter in a fresh working directory; C is its canvas, P its panel.
launch() {
    if [ -n "$APP_PID" ]; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
        APP_PID=""
    fi
    rm -rf "$WORK/run" && start_painter
    wait_ready
    PAINTED=0   # the new artwork is black
}

# Window ids before a step, to find a new one after it.
known_windows() { wmctrl -l 2>/dev/null | awk '{print $1}' | sort; }

# Waits for the command to print a window id, then activates that window and
# prints its id.
activate_when() {
    local id
    wait_until "$WAIT_SECS" prints_id "$@" || return 1
    id=$("$@" | head -n1)
    activate "$id"
    echo "$id"
}
prints_id() { "$@" | head -n1 | grep -q .; }
# (Not the canvas or the panel: the painter hides and shows its panel to
# bring both windows up together, so a list taken at that moment lacks it.)
windows_since() { comm -13 <(echo "$1") <(known_windows) | grep -vx -e "$C" -e "$P"; }
visible_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

# A window that was not there before (a question).
new_window() { activate_when windows_since "$1"; }
# The save selector: its title begins with "Save".
save_selector() { activate_when visible_named '^Save'; }
selector_gone() { ! visible_named '^Save' | grep -q .; }

# Where the canvas's client area is: CX, CY.
canvas_place() {
    CX=$(xwininfo -id "$C" | awk '/Absolute upper-left X/ {print $4}')
    CY=$(xwininfo -id "$C" | awk '/Absolute upper-left Y/ {print $4}')
}

# Light (painted) pixels in the middle of the artwork once it has settled,
# the brush cursor parked in the canvas's corner off the artwork.
painted_pixels() {
    canvas_place
    pointer_to $((CX + 930)) $((CY + 660))
    shot_settled painted "500x200+$((CX + 200))+$((CY + 200))"
    convert "$WORK/painted-box.png" -fx '(r+g+b)/3' -threshold 25% -format '%[fx:int(mean*w*h+0.5)]' info:
}

# A short stroke across the middle of the canvas at a hand's pace, seen on
# the canvas (one taken before the canvas was quite ready is repeated, as a
# person would). PAINTED: the light pixels before, then after it.
stroke() {
    local before=$PAINTED
    for _ in 1 2 3; do
        canvas_place
        pointer_to $((CX + 300)) $((CY + 300))
        await "the brush cursor at the mouse" brush_cursor_at $((CX + 300)) $((CY + 300))
        xdotool mousedown 1
        for step in 1 2 3 4 5 6 7 8; do xdotool mousemove $((CX + 300 + step * 25)) $((CY + 300)); sleep 0.03; done
        xdotool mouseup 1
        PAINTED=$(painted_pixels)
        [ "$PAINTED" != "$before" ] && return 0
    done
    fail "$path run $run: no stroke showed on the canvas"
}

# Asks a window to close through the window manager and answers the question
# that follows with the given keys (none: no question expected); waits until
# the question has gone.
close_and_answer() {
    local win=$1 keys=$2 before
    before=$(known_windows)
    wmctrl -i -c "$win"
    [ -z "$keys" ] && return 0
    answer_question "$before" "$keys" "closing"
}
# answer_question BEFORE KEYS WHAT: the question that came up after WHAT
# (a window not among BEFORE) answered with KEYS.
answer_question() {
    local q
    q=$(new_window "$1") || fail "$path run $run: no question after $3"
    # shellcheck disable=SC2086
    xdotool key $2
    wait_until "$WAIT_SECS" window_gone "$q" || fail "$path run $run: the question after $3 stayed"
}
window_gone() { ! known_windows | grep -qx "$1"; }

# File > Quit from the panel's menu.
quit_from_menu() {
    activate "$P"
    open_menu alt+f
    xdotool key Up Return
}

# Types a full path into the active save selector and confirms it.
answer_selector() {
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
    sleep 0.6   # a completion popup may otherwise take the Return
    xdotool key Return
}

# Ctrl+S on the canvas, then a path typed into the selector.
save_as_from_canvas() {
    activate "$C"
    xdotool key ctrl+s
    save_selector > /dev/null || fail "$path: no save selector for Ctrl+S"
    answer_selector "$1"
    wait_file "$1" || true
}

check_exit() {
    wait_exit 15
    [ "$RC" = "$1" ] || fail "$path run $run: exit code $RC, expected $1"
    if grep -E -q "$BAD" "$WORK/app.err"; then fail "$path run $run: $(grep -E "$BAD" "$WORK/app.err" | head -n1)"; fi
}

saved_png() {
    [ -s "$1" ] || fail "$path run $run: nothing saved at $1"
    pngcheck -q "$1" > /dev/null || fail "$path run $run: $1 is not a valid PNG"
}

alive() { kill -0 "$APP_PID" 2>/dev/null || fail "$path run $run: $1"; }
panel_listed() { wmctrl -l | grep -q " Corvel Painter$"; }

one_run() {
    local file before after
    case "$path" in
    untouched)
        launch; close_and_answer "$C" ""; check_exit 0 ;;
    no)
        launch; stroke; close_and_answer "$C" "alt+n"; check_exit 0
        if ls "$WORK/run"/*.png "$WORK/run/data"/*.png 2>/dev/null | grep -q .; then fail "$path: No saved a picture"; fi ;;
    cancel)
        launch; stroke
        before=$PAINTED
        close_and_answer "$C" "Escape"
        alive "Cancel ended the painter"
        [ "$(painted_pixels)" = "$before" ] || fail "$path run $run: the picture changed after Cancel"
        stroke   # still painting
        alive "painting after Cancel ended the painter"
        close_and_answer "$C" "alt+n"; check_exit 0 ;;
    yes_named)
        launch
        file="$WORK/named-$run.png"
        save_as_from_canvas "$file"
        saved_png "$file"
        cp "$file" "$WORK/first.png"
        stroke; close_and_answer "$C" "Return"; check_exit 0
        saved_png "$file"
        if cmp -s "$file" "$WORK/first.png"; then fail "$path run $run: Yes did not save the stroke"; fi ;;
    yes_selector)
        launch; stroke
        file="$WORK/chosen-$run.png"
        close_and_answer "$C" "Return"
        save_selector > /dev/null || fail "$path: no save selector after Yes"
        answer_selector "$file"
        check_exit 0
        saved_png "$file" ;;
    yes_cancelled)
        # Yes, then the selector cancelled: the painter keeps running, and a
        # later save does not end it by surprise.
        launch; stroke
        close_and_answer "$C" "Return"
        save_selector > /dev/null || fail "$path: no save selector after Yes"
        xdotool key Escape
        wait_until "$WAIT_SECS" selector_gone || fail "$path run $run: the selector stayed after Escape"
        alive "cancelling the selector ended the painter"
        file="$WORK/later-$run.png"
        save_as_from_canvas "$file"
        saved_png "$file"
        # Nothing to wait for: the painter must go on running.
        sleep 1
        alive "a later save ended the painter"
        close_and_answer "$C" ""; check_exit 0 ;;
    panel)
        launch; close_and_answer "$P" ""; check_exit 0
        launch; stroke; close_and_answer "$P" "Escape"
        alive "Cancel on the panel ended the painter"
        # The painter may hide and show its panel as the focus comes back to
        # its windows: the panel must be there again, not at every instant.
        wait_until "$WAIT_SECS" panel_listed || fail "$path run $run: the panel went away after Cancel"
        close_and_answer "$P" "alt+n"; check_exit 0 ;;
    quit)
        launch; quit_from_menu; check_exit 0
        # Changed: Cancel keeps it running, then No ends it.
        launch; stroke
        before=$(known_windows)
        quit_from_menu
        answer_question "$before" Escape "Quit"
        alive "Cancel after Quit ended the painter"
        before=$(known_windows)
        quit_from_menu
        answer_question "$before" alt+n "the second Quit"
        check_exit 0 ;;
    *) fail "unknown close path $path" ;;
    esac
}

for path in "$@"; do
    for run in $(seq "$RUNS"); do
        start=$SECONDS
        one_run
        echo "close path $path run $run of $RUNS: clean ($((SECONDS - start)) s)"
    done
done
