#!/usr/bin/env bash
# The whole test suite, in stages, each timed:
#   build        the packages, then the program and every test program (build/)
#   unit         unit, threading and panel tests, short fuzzing runs and the
#                benchmarks' smoke run
#   desktop      the desktop tests (each starts its own X server and window
#                manager; a few run side by side where the machine has cores)
#   asan         unit, threading and panel tests under AddressSanitizer +
#                UndefinedBehaviorSanitizer, and every way of closing the
#                painter once against the sanitized program (build-asan/)
#   tsan         the threading tests under ThreadSanitizer (build-tsan/)
# Each build folder is configured once and kept, and a compiler cache is used
# where one is installed, so that a second run compiles only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
SUITE_START=$SECONDS

# stage NAME COMMAND...: runs a stage and reports its wall time.
stage() {
    local name=$1 start=$SECONDS
    shift
    echo "== stage $name"
    "$@"
    echo "== stage $name passed ($((SECONDS - start)) s)"
}

# configure DIR ARGS...: configures a build folder unless it already is.
configure() {
    local dir=$1
    shift
    [ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja "$@" > /dev/null
}

build_all() {
    tools/setup.sh
}

unit_stage() {
    ctest --test-dir build --output-on-failure -j "$JOBS" -LE gui
}

desktop_stage() {
    ctest --test-dir build --output-on-failure -j "$JOBS" -L gui
}

asan_stage() {
    configure build-asan -DCMAKE_BUILD_TYPE=Debug -DCORVEL_SANITIZE=address
    cmake --build build-asan --target corvel_unit_tests corvel_thread_tests corvel_panel_tests corvel corvel-decode
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j "$JOBS" -L 'unit|threads|panel'
    echo "-- every way of closing the painter, once, under AddressSanitizer"
    ASAN_OPTIONS=detect_leaks=0 CLOSE_RUNS=1 CORVEL_BIN="$PWD/build-asan/corvel" SRC_DIR="$PWD" \
        bash tests/gui/close_paths.sh
}

tsan_stage() {
    configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DCORVEL_SANITIZE=thread
    cmake --build build-tsan --target corvel_thread_tests
    TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
        ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -L threads
}

stage build build_all
stage unit unit_stage
stage desktop desktop_stage
stage asan asan_stage
stage tsan tsan_stage
echo "== the whole suite passed on $JOBS cores ($((SECONDS - SUITE_START)) s)"
