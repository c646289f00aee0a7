#!/usr/bin/env bash
# Every way the painter can be closed, repeated (the faults this guards
# against were intermittent): an untouched close; after a stroke No, Cancel
# (the picture kept, then still painting), Yes with a name, Yes through the
# save selector, and Yes with the selector cancelled (a later save must not
# end the painter); the panel closed; File > Quit untouched and changed
# (Cancel, then No). The windows are closed with the close button in their
# title bars, and every question and selector is answered with keys only once
# it has come up on top with the focus. Each must end with exit code 0 (or
# keep running after Cancel) and print no crash, abort or thread complaint.
# The paths run on a few desktops side by side; the first that fails ends the
# others.
#   CLOSE_RUNS      repetitions per path (default 3; tools/stress.sh runs 20)
#   CLOSE_DESKTOPS  desktops side by side (default: one per four cores)
set -euo pipefail
here=$(dirname "$0")
RUNS=${CLOSE_RUNS:-3}
export RUNS
# Each desktop runs a painter whose engine and software rendering keep about
# two cores busy, beside the other desktop tests: one desktop per four cores,
# each running several paths in turn.
paths=(untouched no cancel yes_named yes_selector yes_cancelled panel quit)
jobs=${CLOSE_DESKTOPS:-$(( $(nproc) / 4 ))}
[ "$jobs" -lt 1 ] && jobs=1
[ "$jobs" -gt ${#paths[@]} ] && jobs=${#paths[@]}
groups=()
for i in "${!paths[@]}"; do groups[$((i % jobs))]+="${paths[$i]} "; done
declare -A worker=()
stop_workers() {
    for pid in "${!worker[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${!worker[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_workers EXIT
trap 'exit 1' INT TERM
# Each worker prints a line per run as it goes, so that a run stopped from
# outside still shows how far it came.
for g in "${groups[@]}"; do
    # shellcheck disable=SC2086
    bash "$here/helpers/close_worker.sh" $g &
    worker[$!]=1
done
status=0
while [ ${#worker[@]} -gt 0 ]; do
    rc=0
    wait -n -p done_pid "${!worker[@]}" || rc=$?
    unset "worker[$done_pid]"
    if [ "$rc" != 0 ]; then
        status=1
        stop_workers
        worker=()
    fi
done
exit $status
