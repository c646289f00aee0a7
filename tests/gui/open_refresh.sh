#!/usr/bin/env bash
# A person opens pictures whose comments name their background colours, a
# light one and a dark one by turns, and then touches nothing: each time the
# panel's background swatch and its Lighten/Darken choice follow within a
# second, with no further mouse move or key press to wake the panel.
source "$(dirname "$0")/lib.sh"

export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

PICS="$WORK/pics"
mkdir -p "$PICS"
convert -size 160x120 'xc:rgb(250,200,40)' -set Comment 'bRGB 250 200 40' "$PICS/light.png"
convert -size 160x120 'xc:rgb(20,40,90)' -set Comment 'bRGB 20 40 90' "$PICS/dark.png"

start_desktop
start_painter
C=$(canvas_window) || fail "no canvas window appeared"
P=$(panel_window) || fail "no panel window appeared"

# The panel's background swatch, Lighten and Darken buttons: "r,g,b r,g,b r,g,b".
panel_state() {
    import -window "$P" "$WORK/panel.png" 2>/dev/null || return 1
    local at
    for at in "+38+94" "+75+84" "+135+84"; do
        convert "$WORK/panel.png" -crop "1x1$at" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)] ' info:
    done
}

# Whether the panel shows that state; sets STATE to what it shows.
panel_shows() { STATE=$(panel_state | sed 's/ $//'); [ "$STATE" = "$1" ]; }

wait_title_shows "$C" '^corvelArtwork.png \| 800x600 pixels' || fail "start-up title '$(window_title "$C")'"

CHOSEN="245,180,110" OTHER="240,240,240"
for round in 1 2 3 4 5 6; do
    if [ $((round % 2)) = 1 ]; then
        NAME=light.png WANT="250,200,40 $OTHER $CHOSEN"   # light: Darken
    else
        NAME=dark.png WANT="20,40,90 $CHOSEN $OTHER"      # dark: Lighten
    fi
    click_title "$C"
    xdotool key ctrl+o
    await_front "round $round: the Open dialog after Ctrl+O on the canvas" '^Open$'
    D=$FRONT
    click_in "$D" 239 74
    xdotool key ctrl+a
    type_seen "$D" "$PICS/$NAME" "round $round: the name typed into the Open dialog"
    # OK, and from here on nothing is touched.
    click_in "$D" 181 151
    wait_title_shows "$C" "^$NAME \\| 160x120 pixels" || fail "round $round: title after Open '$(window_title "$C")'"
    STATE=""
    wait_until 2 panel_shows "$WANT" ||
        fail "round $round: a second after $NAME opened the panel shows swatch, Lighten, Darken '$STATE', expected '$WANT'"
done

kill -0 "$APP_PID" 2>/dev/null || fail "the painter ended"
echo "open_refresh: the panel followed 6 opened pictures by itself"
