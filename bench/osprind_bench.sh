#!/usr/bin/env bash
# OSPRIND on a large TSTHOST.MAC: removes one block from the middle of a file of many blocks
# and prints wall time and peak memory beside `cat FILE > OUT` and the same removal in awk.
#   bench/osprind_bench.sh [OSPRIND_BINARY] [SIZE_MIB]
# Build OSPRIND for it with -DCMAKE_BUILD_TYPE=Release (build/release is the default). Target:
# at most 1.25 x "cat + sync" and a peak under 8 MiB. The scratch files (about 4 x SIZE)
# go under $TMPDIR. Prints figures; checks nothing but that OSPRIND and awk agree.
set -euo pipefail
source "$(dirname "$0")/macro_file.sh"

osprind=$(realpath "${1:-build/release/osprind/osprind}")
size_mib=${2:-256}
runs=3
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

# Runs "$@" under GNU time and prints "seconds kib" of its best (fastest) run; $prepare
# runs untimed before each run.
measure() {
  local best_t="" best_m="" t m
  for _ in $(seq "$runs"); do
    eval "$prepare"
    sync
    $timer -f "%e %M" -o time.out "$@" > /dev/null
    read -r t m < time.out
    if [[ -z $best_t ]] || awk -v a="$t" -v b="$best_t" 'BEGIN { exit !(a < b) }'; then
      best_t=$t; best_m=$m
    fi
  done
  echo "$best_t $best_m"
}

prepare="rm -f out.mac"
read -r cat_t cat_m < <(measure sh -c 'cat source.mac > out.mac')
read -r catsync_t catsync_m < <(measure sh -c 'cat source.mac > out.mac && sync out.mac')
read -r awk_t awk_m < <(measure sh -c "awk -v name=M$middle -f remove.awk source.mac > out.mac")
mv out.mac expected.mac
prepare="cp source.mac TSTHOST.MAC"
read -r osp_t osp_m < <(measure "$osprind" TSTHOST.MAC ":M$middle")

cmp -s TSTHOST.MAC expected.mac || { echo "OSPRIND and awk disagree" >&2; exit 1; }
removed=$(( bytes - $(stat -c %s TSTHOST.MAC) ))

printf 'TSTHOST.MAC: %d bytes, %d blocks; block :M%d removed (%d bytes); best of %d runs\n' \
  "$bytes" "$blocks" "$middle" "$removed" "$runs"
printf '%-34s %8s %10s\n' "" "seconds" "peak KiB"
printf '%-34s %8s %10s\n' "cat FILE > OUT" "$cat_t" "$cat_m"
printf '%-34s %8s %10s\n' "cat FILE > OUT && sync OUT" "$catsync_t" "$catsync_m"
printf '%-34s %8s %10s\n' "awk removal ($(readlink -f "$(command -v awk)" | xargs basename))" "$awk_t" "$awk_m"
printf '%-34s %8s %10s\n' "osprind (with fsync)" "$osp_t" "$osp_m"
# Where OSPRIND's extra time over cat goes: the fsyncs of File.Tmp and the folder, the rename,
# and the close that drops the last hold on the old file, which frees its blocks (cat frees
# nothing). Shown when strace is at hand.
if command -v strace > /dev/null; then
  cp source.mac TSTHOST.MAC && sync
  strace -T -e trace=fsync,rename,close -o strace.out "$osprind" TSTHOST.MAC ":M$middle" > /dev/null
  awk '/^(fsync|rename|close)\(/ { t = $NF; gsub(/[<>]/, "", t); split($1, call, "(")
         sum[call[1]] += t; if (call[1] == "close" && t > slowest) slowest = t }
       END { printf "of which (one traced run): fsync %.3f s, rename %.3f s, freeing the old file %.3f s\n",
                    sum["fsync"], sum["rename"], slowest }' strace.out
fi
awk -v o="$osp_t" -v c="$cat_t" -v s="$catsync_t" -v a="$awk_t" 'BEGIN {
  if (c > 0) printf "osprind / cat = %.2f   ", o / c
  if (s > 0) printf "osprind / (cat + sync) = %.2f   ", o / s
  if (a > 0) printf "osprind / awk = %.2f", o / a
  print ""
}'
