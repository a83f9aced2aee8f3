#!/bin/sh
# Runs both programs through two builds of brim over the same scenarios and compares everything a
# user or a test sees: standard output and error, exit status, trace, GIF, WAV, PNG frames and the
# per-frame access counts (--stats-file).
# A change to the simulator that is meant to be invisible must leave every file byte-identical;
# PNGs are compared by the pixels they hold (png-pixels, built into tests/equivalence/ of the
# candidate brim's build), as the encoder's settings are free to change.
#
#   tests/equivalence/same_outputs.sh REFERENCE_BRIM CANDIDATE_BRIM [WORK_DIR]
#
# REFERENCE_BRIM is a brim built from the tree before the change (its runners beside it).
set -eu

ref=$(realpath "$1")
new=$(realpath "$2")
work=${3:-$(mktemp -d)}
pixels=$(dirname "$new")/tests/equivalence/png-pixels
[ -x "$pixels" ] || { echo "same_outputs.sh: $pixels is not built (make all)" >&2; exit 2; }
mkdir -p "$work"

printf '200 key esc down\n205 key esc up\n' >"$work/esc200.txt"
printf '0 key esc down\n3 key esc up\n' >"$work/esc0.txt"
printf '10 mouse 100 80\n30 mouse 160 100 left\n32 mouse 160 100\n60 key enter down\n62 key enter up\n' >"$work/mouse.txt"

# name | program | options (FRAMES are the PNG frames; files go to the run's own folder)
scenarios() {
    cat <<'LIST'
plain|animscene|
esc200|animscene|--input @/esc200.txt
esc0|animscene|--input @/esc0.txt
failopen|animscene|--fail-open 0x27E532
nomusic|animscene|--no-music
slow|animscene|--vram-cost 22 --port-cost 22
vram|animscene|--vram-cost 22
port|animscene|--port-cost 22
limit|animscene|--max-frames 100
nohost|animscene|--no-host
title|titlemenu|
titlemouse|titlemenu|--input @/mouse.txt
titlenohost|titlemenu|--no-host
LIST
}

run_one() {  # brim dir program options; file names are relative so messages read the same
    brim=$1 dir=$2 program=$3
    shift 3
    mkdir -p "$dir"
    (
        cd "$dir"
        set +e
        "$brim" run "$program" "$@" --trace trace.jsonl --gif run.gif --wav run.wav --stats-file stats.csv \
            --png 0=f0.png --png 1=f1.png --png 36=f36.png --png 100=f100.png \
            --png 300=f300.png --png 487=f487.png >stdout 2>stderr
        echo $? >status
        # The same run without capture must end the same way.
        "$brim" run "$program" "$@" >bare.stdout 2>bare.stderr
        echo $? >bare.status
        # The summary's last figure is the run's wall-clock time, which no two runs share.
        for f in stdout stderr bare.stdout bare.stderr; do
            sed -i 's/ of machine time, [0-9.]* s)/ of machine time, * s)/' "$f"
        done
        for f in *.png; do
            [ -e "$f" ] || continue
            "$pixels" "$f" >"$f.pixels" && rm "$f"
        done
    )
}

scenarios | while IFS='|' read -r name program options; do
    opts=$(printf '%s' "$options" | sed "s|@|$work|g")
    # shellcheck disable=SC2086
    run_one "$ref" "$work/ref/$name" "$program" $opts
    # shellcheck disable=SC2086
    run_one "$new" "$work/new/$name" "$program" $opts
    if diff -r "$work/ref/$name" "$work/new/$name" >"$work/$name.diff" 2>&1; then
        echo "same: $name ($(cat "$work/ref/$name/status"))"
    else
        echo "DIFFERENT: $name"
        sed 's/^/  /' "$work/$name.diff" | head -20
        echo x >>"$work/failed"
    fi
done
if [ -f "$work/failed" ]; then
    echo "outputs differ (runs kept in $work)"
    exit 1
fi
echo "all outputs byte-identical"
