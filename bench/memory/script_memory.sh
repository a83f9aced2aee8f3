#!/bin/sh
# What an input script costs to hold: the largest resident memory of a run given a script of about
# SIZE bytes (a hundred key events a frame, each line about 19 bytes), against the same run without
# one; and the time to read past 2^31 blank lines to a bad line, with the line number it names.
#
#   bench/memory/script_memory.sh [BRIM] [SIZE]     (defaults: build/brim, 169000000)
set -e
brim=${1:-build/brim}
size=${2:-169000000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 - "$dir/script.txt" "$size" <<'PY'
import sys
out, size = open(sys.argv[1], 'w'), int(sys.argv[2])
written = i = 0
while written < size:
    line = '%d key 0x39 %s\n' % (i // 100, 'down' if i % 2 == 0 else 'up')
    out.write(line); written += len(line); i += 1
PY
peak() { /usr/bin/time -f '%M' -o "$dir/rss" "$@" >/dev/null 2>&1 || true; tail -1 "$dir/rss"; }
echo "script of $(wc -c <"$dir/script.txt") bytes, $(wc -l <"$dir/script.txt") events: $(peak "$brim" run titlemenu --input "$dir/script.txt" --max-frames 10) KB"
echo "no script: $(peak "$brim" run titlemenu --max-frames 10) KB"
rm "$dir/script.txt"
python3 -c "
import sys
with open(sys.argv[1], 'wb') as f:
    for _ in range(128): f.write(b'\n' * (1 << 24))
    f.write(b'1 key nope down\n')" "$dir/blank.txt"
start=$(date +%s.%N)
"$brim" run titlemenu --input "$dir/blank.txt" --max-frames 10 2>"$dir/err" >/dev/null || true
end=$(date +%s.%N)
echo "2^31 blank lines then a bad one: $(echo "$end - $start" | bc) s: $(head -1 "$dir/err")"
