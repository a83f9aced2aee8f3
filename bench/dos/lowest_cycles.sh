#!/bin/sh
# The lowest DOSBox speed (--cycles) at which animscene's frame loop misses no retrace: the frames
# from its first music request (0xBB, play) to its last (0xBA, stop) are as many under DOSBox as in
# the simulator. Tries a descending series and prints each result and the answer.
#
#   bench/dos/lowest_cycles.sh [BRIM] [CYCLES...]
#
# titlemenu joins when it has its menu passes to count.
set -eu

brim=${1:-build/brim}
[ $# -gt 0 ] && shift
series=${*:-20000 19000 18000 17000 16000 15000 12000 10000 8000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Frames between the first play and the last stop request of a trace.
loop_frames() {
    awk -F'"frame":' '
        /"ax":"0x00bb"/ && first == "" { split($2, f, ","); first = f[1] }
        /"ax":"0x00ba"/ { split($2, f, ","); last = f[1] }
        END { if (first == "" || last == "") print "none"; else print last - first }' "$1"
}

"$brim" run animscene --trace "$work/sim.jsonl" >/dev/null 2>&1 || true
want=$(loop_frames "$work/sim.jsonl")
echo "simulator: $want frames from play to stop"

lowest=""
for cycles in $series; do
    "$brim" dos run animscene --cycles "$cycles" --trace "$work/dos.jsonl" >/dev/null 2>&1 || true
    got=$(loop_frames "$work/dos.jsonl")
    if [ "$got" = "$want" ]; then
        echo "--cycles $cycles: $got frames, no retrace missed"
        lowest=$cycles
    else
        echo "--cycles $cycles: $got frames"
        break
    fi
done
if [ -n "$lowest" ]; then
    echo "lowest --cycles without a missed retrace in the frame loop: $lowest"
else
    echo "every speed tried misses retraces"
fi
