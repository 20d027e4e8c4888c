#!/usr/bin/env bash
# OSPRIND on a large TSTHOST.MAC: removes one block from the middle of a file of many blocks
# and prints wall time and peak memory beside the floor for rewriting a file (copy it, flush the
# copy, rename it over the file: `cat F > T && sync T && mv T F`) and the same removal in awk.
#   bench/osprind_bench.sh [OSPRIND_BINARY] [SIZE_MIB] [RUNS]
# Build OSPRIND for it with -DCMAKE_BUILD_TYPE=Release (build/release is the default). Target:
# at most 1.10 x the floor and a peak under 8 MiB. Every run starts after `sync`; the figures
# are medians. The scratch files (about 4 x SIZE) go under $TMPDIR. Prints figures; checks
# nothing but that OSPRIND and awk agree.
set -euo pipefail
source "$(dirname "$0")/macro_file.sh"

osprind=$(realpath "${1:-build/release/osprind/osprind}")
size_mib=${2:-256}
runs=${3:-7}
timer=/usr/bin/time
[[ -x $timer ]] || { echo "needs $timer (GNU time) for peak memory" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/osprind_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

macro_file "$size_mib" source.mac
bytes=$(stat -c %s source.mac)

# The removal as an awk script: the block whose header is ":" + name, then space or end.
cat > remove.awk <<'AWK'
BEGIN { RS = "\r\n"; ORS = "\r\n"; n = length(name) }
/^:/ { rest = substr($0, n + 2, 1)
       drop = (toupper(substr($0, 2, n)) == name && (rest == "" || rest == " ")) }
!drop
AWK

# Runs "$@" under GNU time and prints "seconds kib", the medians of its runs; $prepare runs
# untimed before each run.
measure() {
  local t m
  : > times.out
  for _ in $(seq "$runs"); do
    eval "$prepare"
    sync
    $timer -f "%e %M" -o time.out "$@" > /dev/null
    cat time.out >> times.out
  done
  median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  t=$(cut -d' ' -f1 times.out | median)
  m=$(cut -d' ' -f2 times.out | median)
  echo "$t $m"
}

prepare="rm -f out.mac"
read -r cat_t cat_m < <(measure sh -c 'cat source.mac > out.mac')
read -r awk_t awk_m < <(measure sh -c "awk -v name=M$middle -f remove.awk source.mac > out.mac")
prepare="cp source.mac floor.mac; rm -f floor.tmp"
read -r floor_t floor_m < <(measure sh -c 'cat floor.mac > floor.tmp && sync floor.tmp && mv floor.tmp floor.mac')
rm -f floor.mac
mv out.mac expected.mac
prepare="cp source.mac TSTHOST.MAC"
read -r osp_t osp_m < <(measure "$osprind" TSTHOST.MAC ":M$middle")

cmp -s TSTHOST.MAC expected.mac || { echo "OSPRIND and awk disagree" >&2; exit 1; }
removed=$(( bytes - $(stat -c %s TSTHOST.MAC) ))

printf 'TSTHOST.MAC: %d bytes, %d blocks; block :M%d removed (%d bytes); medians of %d runs\n' \
  "$bytes" "$blocks" "$middle" "$removed" "$runs"
printf '%-40s %8s %10s\n' "" "seconds" "peak KiB"
printf '%-40s %8s %10s\n' "cat FILE > OUT" "$cat_t" "$cat_m"
printf '%-40s %8s %10s\n' "floor: cat F > T && sync T && mv T F" "$floor_t" "$floor_m"
printf '%-40s %8s %10s\n' "awk removal ($(readlink -f "$(command -v awk)" | xargs basename))" "$awk_t" "$awk_m"
printf '%-40s %8s %10s\n' "osprind (with fsync)" "$osp_t" "$osp_m"
# Where OSPRIND's time beside cat goes: the fsyncs of File.Tmp and the folder, the rename, and
# the close that drops the last hold on the old file, which frees its blocks. Shown when strace
# is at hand.
if command -v strace > /dev/null; then
  cp source.mac TSTHOST.MAC && sync
  strace -T -e trace=fsync,rename,close -o strace.out "$osprind" TSTHOST.MAC ":M$middle" > /dev/null
  awk '/^(fsync|rename|close)\(/ { t = $NF; gsub(/[<>]/, "", t); split($1, call, "(")
         sum[call[1]] += t; if (call[1] == "close" && t > slowest) slowest = t }
       END { printf "of which (one traced run): fsync %.3f s, rename %.3f s, freeing the old file %.3f s\n",
                    sum["fsync"], sum["rename"], slowest }' strace.out
fi
awk -v o="$osp_t" -v c="$cat_t" -v s="$floor_t" -v a="$awk_t" 'BEGIN {
  if (c > 0) printf "osprind / cat = %.2f   ", o / c
  if (s > 0) printf "osprind / floor = %.2f   ", o / s
  if (a > 0) printf "osprind / awk = %.2f", o / a
  print ""
}'
