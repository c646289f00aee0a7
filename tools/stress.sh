#!/usr/bin/env bash
# Every way of closing the painter, twenty times each (the faults the close
# paths guard against were intermittent): run this after any change to the
# exit road. The suite runs each path three times.
#   CLOSE_RUNS  repetitions per path (default 20)
#   CORVEL_BIN  the program to close (default build/corvel; for instance
#               build-asan/corvel for the sanitized one)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/corvel ] || tools/setup.sh
CLOSE_RUNS=${CLOSE_RUNS:-20} CORVEL_BIN=${CORVEL_BIN:-$PWD/build/corvel} SRC_DIR="$PWD" \
    exec bash tests/gui/close_paths.sh
