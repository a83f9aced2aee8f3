#!/bin/sh
# What each recording of a whole scene costs: the median CPU time (user and system) of RUNS runs of
# `brim run animscene` with that output, pinned to one core, and the file's size.
#
#   bench/video/output_cost.sh [BRIM] [RUNS] [CORE]     (defaults: build/brim, 5, 0)
set -e
brim=${1:-build/brim}
runs=${2:-5}
core=${3:-0}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '%-16s %10s %12s %10s\n' output "CPU s" "size bytes" "max RSS KB"
for output in none --gif:run.gif --video:run.mkv --video:run.mp4 --video:run.webm; do
    option=${output%%:*}
    file=${output#*:}
    : >"$dir/times"
    i=0
    while [ $i -lt "$runs" ]; do
        if [ "$output" = none ]; then
            taskset -c "$core" /usr/bin/time -f '%U %S %M' -o "$dir/time" "$brim" run animscene >/dev/null 2>&1
        else
            taskset -c "$core" /usr/bin/time -f '%U %S %M' -o "$dir/time" "$brim" run animscene "$option" "$dir/$file" >/dev/null 2>&1
        fi
        awk '{ printf "%.2f %s\n", $1 + $2, $3 }' "$dir/time" >>"$dir/times"
        i=$((i + 1))
    done
    median=$(sort -n "$dir/times" | awk '{ a[NR] = $1; m[NR] = $2 } END { print a[int((NR + 1) / 2)], m[int((NR + 1) / 2)] }')
    size=-
    [ "$output" = none ] || size=$(stat -c %s "$dir/$file")
    label=$output
    [ "$output" = none ] || label="$option ${file#run}"
    printf '%-16s %10s %12s %10s\n' "$label" "${median% *}" "$size" "${median#* }"
done
