#!/usr/bin/env bash
# Draws the panel's undo and redo pictures (16x16, transparent background, a
# dark curved arrow) with ImageMagick and writes them as icons beside this
# script. Run it again after changing the drawing; the icons are checked in.
set -euo pipefail
cd "$(dirname "$0")"
arrow() {
    convert -size 16x16 xc:none -stroke '#303030' -strokewidth 2 -fill none \
        -draw "path 'M 4,6 L 10,6 Q 14,6 14,10 Q 14,14 10,14 L 6,14'" \
        -stroke none -fill '#303030' -draw "polygon 1,6 5,2 5,10" "$@"
}
arrow -define icon:auto-resize=16 undo.ico
arrow -flop -define icon:auto-resize=16 redo.ico
