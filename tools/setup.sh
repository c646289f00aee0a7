#!/usr/bin/env bash
# Installs the Debian packages the painter needs (only the missing ones) and
# builds it into build/. Run as root or with sudo available.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES="g++ cmake ninja-build pkg-config libwxgtk3.2-dev libglut-dev libgl-dev libglu1-mesa-dev
libx11-dev libx11-xcb-dev libxcb1-dev libfreeimage-dev libseccomp-dev libgl1-mesa-dri libgtest-dev libgmock-dev
libbenchmark-dev xvfb xauth openbox metacity xfwm4 mutter fluxbox dbus-daemon xdotool wmctrl x11-utils imagemagick pngcheck xdg-utils clang
poppler-utils groff fonts-urw-base35 ccache"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    SUDO=""
    [ "$(id -u)" = 0 ] || SUDO=sudo
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build
