#!/usr/bin/env bash
# The DOS runtime's figures in DOSBox: the size of its programs, the time of one round trip
# from protected mode to real mode (measured inside DOS against the BIOS tick count), the
# time a program takes to start, less an empty DOSBox start, and the time from DOSBox's start
# to DEMO.EXE's first frame, less that to a batch line at the same place (best of 5 runs
# each); then the cells DEMO.EXE writes (bench_dos_demo_cells). Prints figures; checks nothing.
#   bench/dosrt_bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/dosbox_run.sh"
build=$(realpath "${1:-build/release}")
bench=$build/bench/ROUNDTRP.EXE
check=$build/dosrt/tests/RTCHECK.EXE
runs=5
[[ -f $bench ]] || { echo "no $bench: build with g++-multilib" >&2; exit 2; }

dosbox_setup dosrt_bench
cp "$bench" "$work/c/ROUNDTRP.EXE"
com=$build/osprind/OSPRIND.COM
[[ -f $com ]] && cp "$com" "$work/c/OSPRIND.COM"
demo=$build/forms/DEMO.EXE
keyfeed=$build/tests/dos/keyfeed/KEYFEED.COM
[[ -f $keyfeed ]] || keyfeed=$build/bench/KEYFEED.COM
echo "ROUNDTRP.EXE: $(stat -c %s "$bench") bytes"
[[ -f $check ]] && echo "RTCHECK.EXE: $(stat -c %s "$check") bytes"
[[ -f $demo ]] && echo "DEMO.EXE: $(stat -c %s "$demo") bytes"
# DOSBox needs about a second to reach full speed: the trips are timed after that.
run_dosbox "REM warm up" "ROUNDTRP.EXE >TRIP.TXT"
tr -d '\r' < "$work/c/TRIP.TXT"
empty=$(dosbox_time "REM nothing")
once=$(dosbox_time "ROUNDTRP.EXE start")
five=$(dosbox_time "ROUNDTRP.EXE start" "ROUNDTRP.EXE start" "ROUNDTRP.EXE start" \
  "ROUNDTRP.EXE start" "ROUNDTRP.EXE start")
# The first protected-mode program of a DOSBox start also pays for DOSBox's change to its
# dynamic core; the further ones show the program's own start. OSPRIND.COM, which only prints
# its usage, shows what DOSBox spends on starting any program.
awk -v e="$empty" -v one="$once" -v five="$five" 'BEGIN {
  printf "start of a program, first in DOSBox: %.0f ms (DOSBox with it %.3f s, empty %.3f s)\n",
         (one - e) * 1000, one, e
  printf "start of a program, each further one: %.0f ms\n", (five - one) / 4 * 1000 }'
if [[ -f $work/c/OSPRIND.COM ]]; then
  com_once=$(dosbox_time "OSPRIND.COM >NUL")
  com_five=$(dosbox_time "OSPRIND.COM >NUL" "OSPRIND.COM >NUL" "OSPRIND.COM >NUL" \
    "OSPRIND.COM >NUL" "OSPRIND.COM >NUL")
  awk -v e="$empty" -v one="$com_once" -v five="$com_five" 'BEGIN {
    printf "for scale, OSPRIND.COM: first %.0f ms, each further one %.0f ms\n",
           (one - e) * 1000, (five - one) / 4 * 1000 }'
fi

if [[ -f $demo && -f $keyfeed ]]; then
  cp "$demo" "$work/c/DEMO.EXE"
  cp "$keyfeed" "$work/c/KEYFEED.COM"
  # The first frame is dumped when the demo first asks for a key; Alt+X then ends it.
  printf 'dump FIRST.SCR\r\nfinal 2D 00\r\n' > "$work/c/FIRST.KEY"
  mark=$(time_until MARK.TXT "KEYFEED.COM FIRST.KEY >NUL" "ECHO x>MARK.TXT" "KEYFEED.COM /U >NUL")
  frame=$(time_until FIRST.SCR "KEYFEED.COM FIRST.KEY >NUL" "DEMO.EXE" "KEYFEED.COM /U >NUL")
  awk -v m="$mark" -v f="$frame" \
    'BEGIN { printf "DEMO.EXE first frame: %.0f ms after DOSBox reached its batch line (%.3f s, %.3f s)\n", (f - m) * 1000, f, m }'
fi
cells=$build/bench/bench_dos_demo_cells
[[ -x $cells ]] && "$cells"
