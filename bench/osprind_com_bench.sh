#!/usr/bin/env bash
# OSPRIND.COM in DOSBox on a 4 MiB TSTHOST.MAC beside DOSBox's own COPY of the same file, each
# less the time of an empty DOSBox start (best of 3 runs each). DOSBox's COPY is its own shell's
# command, run at the host's speed, so it shows the cost of the emulated program rather than of
# the disk. Prints figures; checks only that OSPRIND.COM ended with 0 and COPY copied.
#   bench/osprind_com_bench.sh [OSPRIND.COM] [SIZE_MIB]
set -euo pipefail
source "$(dirname "$0")/macro_file.sh"
source "$(dirname "$0")/dosbox_run.sh"

com=$(realpath "${1:-build/release/osprind/OSPRIND.COM}")
size_mib=${2:-4}
runs=3
dosbox_setup osprind_com_bench
cp "$com" "$work/c/OSPRIND.COM"
macro_file "$size_mib" "$work/source.mac"

bench_prepare() {
  cp "$work/source.mac" "$work/c/TSTHOST.MAC"
  rm -f "$work/c/OUT.MAC" "$work/c/FILE.TMP" "$work/c/RESULT.TXT"
  sync
}

empty=$(dosbox_time "REM nothing")
osprind=$(dosbox_time "OSPRIND.COM TSTHOST.MAC :M$middle >NUL" \
  "IF ERRORLEVEL 1 GOTO END" "ECHO done>RESULT.TXT" ":END")
[[ -s $work/c/RESULT.TXT ]] || { echo "OSPRIND.COM did not end with exit code 0" >&2; exit 1; }
copy=$(dosbox_time "COPY TSTHOST.MAC OUT.MAC >NUL")
cmp -s "$work/source.mac" "$work/c/OUT.MAC" || { echo "COPY did not copy the file" >&2; exit 1; }

printf 'TSTHOST.MAC: %d bytes, %d blocks; block :M%d removed; DOSBox cycles=max; best of %d\n' \
  "$(stat -c %s "$work/source.mac")" "$blocks" "$middle" "$runs"
printf '%-36s %8s\n' "" "seconds"
printf '%-36s %8s\n' "empty DOSBox start" "$empty"
awk -v o="$osprind" -v c="$copy" -v e="$empty" 'BEGIN {
  printf "%-36s %8.3f\n", "OSPRIND.COM (less the empty start)", o - e
  printf "%-36s %8.3f\n", "COPY (less the empty start)", c - e
  if (c - e > 0) printf "OSPRIND.COM / COPY = %.2f\n", (o - e) / (c - e)
}'
