#!/usr/bin/env bash
# A short run of every fuzz target on its seed corpus (fuzz/corpus/TARGET/, which also keeps
# the inputs of earlier findings as regression cases). Run by ctest.
# Usage: fuzz/smoke.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$1"
"$here/build.sh" "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for target in line_reader config_reader osprind_rules; do
  # New inputs go to a scratch corpus; the seeds are only read.
  mkdir -p "$work/$target"
  if ! TMPDIR="$work" "$out/$target" -runs=20000 -max_total_time=10 -max_len=4096 \
      -artifact_prefix="$work/$target-" "$work/$target" "$here/corpus/$target" \
      >"$work/$target.log" 2>&1; then
    echo "fuzz target $target failed:"
    tail -40 "$work/$target.log"
    status=1
  else
    echo "$target: $(grep -E '^(#[0-9]+|Done)' "$work/$target.log" | tail -1)"
  fi
done
exit $status
