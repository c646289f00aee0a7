#!/usr/bin/env bash
# Every way the painter can be closed, repeated (the faults this guards
# against were intermittent): an untouched close; after a stroke No, Cancel
# (the picture kept, then still painting), Yes with a name, Yes through the
# save selector, and Yes with the selector cancelled (a later save must not
# end the painter); the panel closed through the window manager; File > Quit
# untouched and changed (Cancel, then No). Each must end
# with exit code 0 (or keep running after Cancel) and print no crash, abort
# or thread complaint. The paths run on a few desktops side by side.
set -euo pipefail
here=$(dirname "$0")
RUNS=${CLOSE_RUNS:-20}
export RUNS
# One desktop per path where the machine has the cores for it, fewer
# (each running several paths in turn) where it has not.
paths=(untouched no cancel yes_named yes_selector yes_cancelled panel quit)
jobs=$(( $(nproc) - 1 ))
[ "$jobs" -lt 2 ] && jobs=2
[ "$jobs" -gt ${#paths[@]} ] && jobs=${#paths[@]}
groups=()
for i in "${!paths[@]}"; do groups[$((i % jobs))]+="${paths[$i]} "; done
pids=()
logs=$(mktemp -d /tmp/corvel-close-XXXXXX)
i=0
for g in "${groups[@]}"; do
    # shellcheck disable=SC2086
    bash "$here/helpers/close_worker.sh" $g > "$logs/$i.log" 2>&1 &
    pids+=($!)
    i=$((i + 1))
done
status=0
for n in "${!pids[@]}"; do
    wait "${pids[$n]}" || status=1
    cat "$logs/$n.log"
done
rm -rf "$logs"
exit $status
