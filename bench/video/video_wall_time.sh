#!/bin/sh
# What a video costs in time a person waits: the wall-clock time of whole runs of a scene writing
# its WAV, its .mkv, .mp4 and .webm, and of a title menu of FRAMES frames to .mp4, the median of
# RUNS runs each, with each video's time over the WAV run's and the largest resident memory. Given
# two brims (before and after a change) it measures them side by side, run by run in turn, so that
# both meet the same load of the machine.
#
#   bench/video/video_wall_time.sh [-r RUNS] [-f FRAMES] BRIM [BRIM ...]     (defaults: 5, 4200)
set -e
runs=5
frames=4200
while getopts r:f: flag; do
    case $flag in
        r) runs=$OPTARG ;;
        f) frames=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r RUNS] [-f FRAMES] BRIM [BRIM ...]" >&2; exit 2; }
brims="$*"  # names without spaces
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cases="wav:animscene:--wav:run.wav mkv:animscene:--video:run.mkv mp4:animscene:--video:run.mp4"
cases="$cases webm:animscene:--video:run.webm menu-mp4:titlemenu:--video:menu.mp4"
for brim in "$@"; do "$brim" run animscene --max-frames 1 >/dev/null 2>&1 || true; done  # the sample archive made
i=0
while [ $i -lt "$runs" ]; do
    b=0
    for brim in "$@"; do
        for c in $cases; do
            name=${c%%:*}; rest=${c#*:}; program=${rest%%:*}; rest=${rest#*:}; option=${rest%%:*}; file=${rest#*:}
            limit=""
            [ "$program" = titlemenu ] && limit="--max-frames $frames"
            /usr/bin/time -f '%e %M' -o "$dir/time" "$brim" run "$program" $limit "$option" "$dir/$file" \
                >/dev/null 2>&1 </dev/null || true
            tail -1 "$dir/time" >>"$dir/$b.$name"  # after "Command exited with non-zero status" if so
        done
        b=$((b + 1))
    done
    i=$((i + 1))
done

median() { sort -n "$1" | awk '{ t[NR] = $1; m[NR] = $2 } END { print t[int((NR + 1) / 2)], m[int((NR + 1) / 2)] }'; }
printf '%-10s' case
for brim in $brims; do printf ' | %-33.33s' "$brim"; done
printf '\n%-10s' ""
for brim in $brims; do printf ' | %8s %10s %13s' "wall s" "over wav" "max RSS KB"; done
printf '\n'
for c in $cases; do
    name=${c%%:*}
    printf '%-10s' "$name"
    b=0
    for brim in $brims; do
        m=$(median "$dir/$b.$name")
        wav=$(median "$dir/$b.wav" | cut -d' ' -f1)
        over=$(awk -v t="${m% *}" -v w="$wav" 'BEGIN { if (w > 0) printf "%.1fx", t / w; else print "-" }')
        printf ' | %8s %10s %13s' "${m% *}" "$over" "${m#* }"
        b=$((b + 1))
    done
    printf '\n'
done
