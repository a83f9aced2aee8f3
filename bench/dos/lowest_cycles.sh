#!/bin/sh
# The lowest DOSBox speed (--cycles) at which each program's frame loop misses no retrace. For
# animscene: the frames from its first music request (0xBB, play) to its last (0xBA, stop) are as
# many under DOSBox as in the simulator. For titlemenu, left idle at its menu: from its 300th mouse
# poll (0x72, one a pass) on, 300 more polls take 300 frames, one pass a frame. Tries a descending
# series for each program, stops at its first miss, and prints each result and the answers.
#
#   bench/dos/lowest_cycles.sh [BRIM] [CYCLES...]
#
# PROGRAMS (default "animscene titlemenu") picks the programs.
set -eu

brim=${1:-build/brim}
[ $# -gt 0 ] && shift
series=${*:-20000 19000 18000 17000 16000 15000 12000 10000 8000}
programs=${PROGRAMS:-animscene titlemenu}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Frames between the first play and the last stop request of a trace.
scene_frames() {
    awk -F'"frame":' '
        /"ax":"0x00bb"/ && first == "" { split($2, f, ","); first = f[1] }
        /"ax":"0x00ba"/ { split($2, f, ","); last = f[1] }
        END { if (first == "" || last == "") print "none"; else print last - first }' "$1"
}

# Frames from the 300th mouse poll to the 600th of a trace.
menu_frames() {
    awk -F'"frame":' '
        /"ax":"0x0072"/ { ++n; split($2, f, ","); if (n == 300) first = f[1]; if (n == 600) last = f[1] }
        END { if (first == "" || last == "") print "none"; else print last - first }' "$1"
}

# The menu waits for a user: its run stops at the frame limit (status 3), with enough polls.
run_program() {  # machine program cycles trace
    case $2 in
    animscene) opts="" ;;
    titlemenu) opts="--max-frames 1300" ;;
    esac
    if [ "$1" = sim ]; then
        # shellcheck disable=SC2086
        "$brim" run "$2" $opts --trace "$4" >/dev/null 2>&1 || true
    else
        # shellcheck disable=SC2086
        "$brim" dos run "$2" $opts --cycles "$3" --trace "$4" >/dev/null 2>&1 || true
    fi
}

loop_frames() {  # program trace
    case $1 in
    animscene) scene_frames "$2" ;;
    titlemenu) menu_frames "$2" ;;
    esac
}

answers=""
for program in $programs; do
    run_program sim "$program" 0 "$work/sim.jsonl"
    want=$(loop_frames "$program" "$work/sim.jsonl")
    echo "$program, simulator: $want frames"
    lowest=""
    for cycles in $series; do
        run_program dos "$program" "$cycles" "$work/dos.jsonl"
        got=$(loop_frames "$program" "$work/dos.jsonl")
        if [ "$got" = "$want" ]; then
            echo "$program, --cycles $cycles: $got frames, no retrace missed"
            lowest=$cycles
        else
            echo "$program, --cycles $cycles: $got frames"
            break
        fi
    done
    if [ -n "$lowest" ]; then
        answers="$answers$program: lowest --cycles without a missed retrace in the frame loop: $lowest
"
    else
        answers="$answers$program: every speed tried misses retraces
"
    fi
done
printf '%s' "$answers"
