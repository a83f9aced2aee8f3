#!/bin/sh
# What a video's writing keeps: the largest resident memory of a title menu run (which waits for
# input and so runs as long as asked) of SHORT and of LONG frames, for each format. The two are the
# same when nothing of the run is kept.
#
#   bench/video/video_memory.sh [BRIM] [SHORT] [LONG]     (defaults: build/brim, 1000, 10000)
set -e
brim=${1:-build/brim}
short=${2:-1000}
long=${3:-10000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '%-8s %18s %18s\n' format "$short frames KB" "$long frames KB"
for format in mkv mp4 webm; do
    line=$format
    for frames in "$short" "$long"; do
        /usr/bin/time -f '%M' -o "$dir/rss" "$brim" run titlemenu --max-frames "$frames" --video "$dir/run.$format" \
            >/dev/null 2>&1 || true
        line="$line $(tail -1 "$dir/rss")"
    done
    printf '%-8s %18s %18s\n' $line
done
