#!/bin/sh
# What the DOS build gains from -O2 against its shipped -Os: the .COM sizes (and the room left in
# the 64 KB segment beside the bss and the 4 KB stack), and under DOSBox the lowest --cycles at
# which animscene's frame loop misses no retrace (bench/dos/lowest_cycles.sh), with the frames of
# set-up (to the play request) and the exit frame at that speed and at the default 20000.
#
#   bench/dos/optimisation_levels.sh [BRIM] [CYCLES...]
#
# Each level is a DOS tree of its own under build/bench-dos/ (the toolchain's flags, then the
# level's, which wins); HOST.COM and the programs are all built at that level.
set -eu

brim=${1:-build/brim}
[ $# -gt 0 ] && shift
series=${*:-20000 19000 18000 17900 17800 17700 17600 17500 17000 16000 15000 14000 12000 10000 8000}
here=$(cd "$(dirname "$0")/../.." && pwd)
trees=$here/build/bench-dos
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build_level() {
    tree=$trees/$1
    cmake -S "$here" -B "$tree/tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/platform/dos/toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Level -DCMAKE_CXX_FLAGS_LEVEL="$1" -DBRIM_DOS_OUTPUT_DIR="$tree/dos" >/dev/null
    cmake --build "$tree/tree" -j "${JOBS:-4}" >/dev/null
}

# Bytes of the .COM file and bytes left in the segment: 64 KB less the bss's end and the stack.
sizes() {
    for name in HOST TITLEMNU ANIMSCEN; do
        elf=$(find "$trees/$1/tree" -name "$name.elf" | head -n 1)
        end=$(nm "$elf" | awk '$3 == "__bss_end" { print $1 }')
        bytes=$(wc -c <"$trees/$1/dos/$name.COM")
        printf '  %-12s %6d bytes, %6d left in the segment\n' "$name.COM" "$bytes" $((65536 - 4096 - 0x$end))
    done
}

# The frame of a trace's first request with that service code, and its exit frame.
first_request() { grep "\"ax\":\"$2\"" "$1" | head -n 1 | sed 's/.*"frame":\([0-9]*\).*/\1/'; }
exit_frame() { grep '"ev":"exit"' "$1" | sed 's/.*"frame":\([0-9]*\).*/\1/'; }

for level in -Os -O2; do
    build_level "$level"
    echo "$level:"
    sizes "$level"
    BRIM_DOS_DIR=$trees/$level/dos "$here/bench/dos/lowest_cycles.sh" "$brim" $series >"$work/lowest.txt"
    sed 's/^/  /' "$work/lowest.txt"
    lowest=$(sed -n 's/^lowest --cycles without a missed retrace in the frame loop: //p' "$work/lowest.txt")
    for cycles in 20000 $lowest; do
        BRIM_DOS_DIR=$trees/$level/dos "$brim" dos run animscene --cycles "$cycles" --trace "$work/dos.jsonl" \
            >/dev/null 2>&1 || true
        echo "  at --cycles $cycles: set-up to frame $(first_request "$work/dos.jsonl" 0x00bb)," \
            "exit at frame $(exit_frame "$work/dos.jsonl")"
    done
done
"$brim" run animscene --trace "$work/sim.jsonl" >/dev/null 2>&1 || true
echo "simulator: set-up to frame $(first_request "$work/sim.jsonl" 0x00bb), exit at frame $(exit_frame "$work/sim.jsonl")"
