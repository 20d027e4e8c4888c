#!/usr/bin/env bash
# A long fuzzing run of one target. The corpus grows in build-fuzz/corpus/TARGET (not kept in
# git); findings land in build-fuzz/findings/. A finding, once fixed, goes into
# fuzz/corpus/TARGET/ as a regression case.
# Usage: fuzz/run.sh TARGET SECONDS [extra libFuzzer options]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
target="${1:?target: line_reader, config_reader or osprind_rules}"
seconds="${2:?seconds}"
shift 2
out="$(dirname "$here")/build-fuzz"
"$here/build.sh" "$out" "$target"
mkdir -p "$out/corpus/$target" "$out/findings" "$out/tmp"
TMPDIR="$out/tmp" exec "$out/$target" -max_total_time="$seconds" -max_len=65536 \
  -artifact_prefix="$out/findings/$target-" -print_final_stats=1 "$@" \
  "$out/corpus/$target" "$here/corpus/$target"
