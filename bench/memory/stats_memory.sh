#!/bin/sh
# What --stats keeps: the largest resident memory of a title menu run of FRAMES frames (kept
# running by an input event at its end) with --stats and a --stats-file, against the same run
# without; the two are close when nothing grows with the run.
#
#   bench/memory/stats_memory.sh [BRIM] [FRAMES]     (defaults: build/brim, 2000000)
set -e
brim=${1:-build/brim}
frames=${2:-2000000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo "$frames mouse 1 1" >"$dir/late.txt"
peak() { /usr/bin/time -f '%M' -o "$dir/rss" "$@" >/dev/null 2>&1 || true; tail -1 "$dir/rss"; }
echo "$frames frames with --stats --stats-file: $(peak "$brim" run titlemenu --input "$dir/late.txt" --max-frames "$frames" --stats --stats-file "$dir/stats.csv") KB (CSV of $(wc -c <"$dir/stats.csv") bytes)"
echo "$frames frames without: $(peak "$brim" run titlemenu --input "$dir/late.txt" --max-frames "$frames") KB"
