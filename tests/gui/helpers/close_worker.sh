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

# The save selector (its title begins with "Save") is shown, or gone.
selector_shown() { xdotool search --onlyvisible --name '^Save' 2>/dev/null | grep -q .; }
selector_gone() { ! selector_shown; }
# No question is shown any more.
question_gone() { ! xdotool search --onlyvisible --name '^Info$' 2>/dev/null | grep -q .; }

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

# Clicks the close button in a window's title bar and answers the question
# that follows with the given keys (none: no question expected), typed once
# the question is on top with the focus; waits until the question has gone.
close_and_answer() {
    local win=$1 keys=$2
    click_close_button "$win"
    [ -z "$keys" ] && return 0
    answer_question "$keys" "closing"
}
# answer_question KEYS WHAT: the question that came up after WHAT answered
# with KEYS.
answer_question() {
    # shellcheck disable=SC2086
    keys_to_front "$path run $run: the question after $2" '^Info$' $1
    wait_until "$WAIT_SECS" question_gone || fail "$path run $run: the question after $2 stayed"
}

# File > Quit from the panel's menu.
quit_from_menu() {
    click_title "$P"
    open_menu alt+f
    xdotool key Up Return
}

# Types a full path into the save selector, once it is on top with the
# focus, and confirms it.
answer_selector() {
    await_front "$path run $run: the save selector" '^Save'
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
    sleep 0.6   # a completion popup may otherwise take the Return
    xdotool key Return
}

# Ctrl+S on the canvas, then a path typed into the selector.
save_as_from_canvas() {
    click_title "$C"
    xdotool key ctrl+s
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
        answer_selector "$file"
        check_exit 0
        saved_png "$file" ;;
    yes_cancelled)
        # Yes, then the selector cancelled: the painter keeps running, and a
        # later save does not end it by surprise.
        launch; stroke
        close_and_answer "$C" "Return"
        await_front "$path run $run: the save selector after Yes" '^Save'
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
        quit_from_menu
        answer_question Escape "Quit"
        alive "Cancel after Quit ended the painter"
        quit_from_menu
        answer_question alt+n "the second Quit"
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
