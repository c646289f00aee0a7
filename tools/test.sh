#!/usr/bin/env bash
# The whole test suite: unit tests, desktop tests (each starts its own X
# server and window manager), short fuzzing runs, the unit tests again under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the threading tests
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
JOBS=$(nproc)

echo "== unit tests, desktop tests and fuzzers"
ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== unit tests under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVEL_SANITIZE=address > /dev/null
cmake --build build-asan --target corvel_unit_tests corvel_panel_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS" -LE "gui|fuzz"

echo "== every way of closing the painter, once, under AddressSanitizer"
cmake --build build-asan --target corvel corvel-decode
ASAN_OPTIONS=detect_leaks=0 CLOSE_RUNS=1 CORVEL_BIN="$PWD/build-asan/corvel" SRC_DIR="$PWD" \
    bash tests/gui/close_paths.sh

echo "== threading tests under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVEL_SANITIZE=thread > /dev/null
cmake --build build-tsan --target corvel_unit_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -R 'Handoff|Shutdown'
