#!/bin/bash
# How soon Ctrl-C ends `brim dos run` while it puts a large --archive into its run folder: the
# seconds from SIGINT to brim's exit, and its status (130: it was stopped), for a SPARSE_GIB GiB
# sparse archive (the sample archive and a hole) and a DENSE_MIB MiB dense one, each with the
# signal sent AFTER seconds from the start.
#
#   bench/dos/archive_copy_interrupt.sh [BRIM] [SPARSE_GIB] [DENSE_MIB] [AFTER]
#                                          (defaults: build/brim, 6, 2048, 0.5)
set -e
brim=${1:-build/brim}
sparse=${2:-6}
dense=${3:-2048}
after=${4:-0.5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$brim" archive build "$dir/sample.bin" >/dev/null
cp "$dir/sample.bin" "$dir/sparse.bin"
truncate -s "${sparse}G" "$dir/sparse.bin"
cp "$dir/sample.bin" "$dir/dense.bin"
head -c "$((dense * 1024 * 1024))" /dev/zero | tr '\0' 'x' >>"$dir/dense.bin"
stop_during() {
    "$brim" dos run titlemenu --archive "$1" --max-frames 100000 >/dev/null 2>"$dir/err" &
    local pid=$! status=0
    sleep "$after"
    local start=$(date +%s.%N)
    kill -INT "$pid"
    wait "$pid" || status=$?
    local end=$(date +%s.%N)
    echo "$2: status $status, $(echo "$end - $start" | bc) s from SIGINT to exit"
}
stop_during "$dir/sparse.bin" "${sparse} GiB sparse archive"
stop_during "$dir/dense.bin" "$((dense + 6)) MiB dense archive"
