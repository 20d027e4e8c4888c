#!/usr/bin/env bash
# The DOS runtime's figures on each memory host, in DOSBox-X at a fixed 10,000 cycles per
# emulated millisecond (turbo: as fast as the host runs it): one round trip from protected
# mode to real mode and back (ROUNDTRP.EXE, timed inside DOS against the BIOS ticks, so in
# emulated time: a microsecond is 10 cycles), the conventional memory QUELMAR.EXE holds (its
# own report), and the emulated time from a batch line to QUELMAR.EXE's first frame and back
# to the shell (Alt+X at the first key request), between two NOW.COM, less two NOW.COM in a
# row. Then the stub's size. The same on every run; DOSBox-X's own DOS and VCPI server are
# C++, so they cost less here than on a PC.
# Needs a build with the tests, which installs DOSBox-X. Prints figures; checks nothing.
# No DPMI host comes with the project: DOSRT_DPMI_HOST="FILE ARGUMENTS" adds a row for one
# of the operator's own, made resident by that line first (CWSDPMI.EXE takes -p).
#   bench/dosrt_hosts_bench.sh [BUILD_DIR]     (default build/test)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build/test}")
modules=$build/dosbox-x/node_modules
runner=$here/../tests/dos/dosbox_x/dosbox_x.js
for file in "$build/bench/ROUNDTRP.EXE" "$build/bench/NOW.COM" "$build/quelmar/QUELMAR.EXE" \
  "$build/tests/dos/keyfeed/KEYFEED.COM" "$build/dosrt/tests/XMSFRAG.COM" "$build/dosrt/stub.bin"; do
  [[ -f $file ]] || { echo "no $file: build with the tests and g++-multilib" >&2; exit 2; }
done
[[ -d $modules/emulators ]] || { echo "no DOSBox-X in $modules (the test build installs it)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/dosrt_hosts.XXXXXX")
trap 'rm -rf "$work"' EXIT

# run MODE: one DOSBox-X start for the host MODE names; the drive is left in $work/c.
run() {
  local conf="" before="REM"
  case $1 in
    raw-xms) conf=$'[dos]\nems=false\n' ;;
    raw-bios) conf=$'[dos]\nxms=false\nems=false\n' ;;
    vcpi-xms) conf=$'[dos]\nxms=true\nems=emm386\nvcpi=true\nemm386 startup active=true\n' ;;
    vcpi-pages) conf=$'[dos]\nxms=true\nems=emm386\nvcpi=true\nemm386 startup active=true\n'
      before="XMSFRAG.COM" ;;
    dpmi) conf=$'[dos]\nems=false\n'
      before="$(basename "${dpmi_host%% *}")${dpmi_host#"${dpmi_host%% *}"}" ;;
  esac
  rm -rf "$work/c" && mkdir -p "$work/c"
  cp -r "$here/../station/." "$work/c/"
  cp "$build/bench/ROUNDTRP.EXE" "$build/bench/NOW.COM" "$build/quelmar/QUELMAR.EXE" "$build/tests/dos/keyfeed/KEYFEED.COM" \
    "$build/dosrt/tests/XMSFRAG.COM" "$work/c/"
  [[ $1 == dpmi ]] && cp "${dpmi_host%% *}" "$work/c/"
  printf 'final 2D 00\r\n' > "$work/c/FIRST.KEY"
  printf '%s\r\n' "@ECHO OFF" "$before" "ROUNDTRP.EXE >TRIP.TXT" "SET DOSRT_MEMORY=1" \
    "KEYFEED.COM FIRST.KEY >NUL" "NOW.COM >T0.TXT" "QUELMAR.EXE >MEM.TXT" "NOW.COM >T1.TXT" \
    "KEYFEED.COM /U >NUL" "NOW.COM >N0.TXT" "NOW.COM >N1.TXT" > "$work/c/RUN.BAT"
  printf '%s' "$conf" > "$work/x.conf"
  NODE_PATH=$modules node "$runner" --drive "$work/c" --batch RUN.BAT --conf "$work/x.conf" \
    --timeout 120 --log "$work/x.log" > /dev/null
}

# Milliseconds of emulated time from the first frame's stretch, less NOW.COM's own.
frame_ms() {
  local t0 t1 n0 n1
  t0=$(tr -d '\r' < "$work/c/T0.TXT") t1=$(tr -d '\r' < "$work/c/T1.TXT")
  n0=$(tr -d '\r' < "$work/c/N0.TXT") n1=$(tr -d '\r' < "$work/c/N1.TXT")
  awk -v a="$t0" -v b="$t1" -v c="$n0" -v d="$n1" 'BEGIN { printf "%.1f", ((b - a) - (d - c)) / 1000 }'
}

dpmi_host=${DOSRT_DPMI_HOST:-}
modes=(raw-xms raw-bios vcpi-xms vcpi-pages)
if [[ -n $dpmi_host ]]; then
  [[ -f ${dpmi_host%% *} ]] || { echo "no ${dpmi_host%% *}" >&2; exit 2; }
  modes+=(dpmi)
fi
for mode in "${modes[@]}"; do
  run "$mode"
  echo "$mode:"
  tr -d '\r' < "$work/c/TRIP.TXT" | sed 's/^/  /'
  tr -d '\r' < "$work/c/MEM.TXT" | grep -E '^(memory host|conventional memory):' | sed 's/^/  /'
  echo "  first frame and back to the shell: $(frame_ms) ms emulated"
done
echo "stub: $(stat -c %s "$build/dosrt/stub.bin") bytes"
