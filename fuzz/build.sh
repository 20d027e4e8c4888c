#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# each straight from the few sources it needs. A target is rebuilt only when one of its sources
# or headers is newer than it.
# Usage: fuzz/build.sh OUTPUT_DIR [TARGET...]   (default: every target)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(dirname "$here")"
out="$1"
shift
mkdir -p "$out"
CXX="${CXX:-clang++}"

sources_of() {
  case "$1" in
    line_reader) echo "dostext/linux/lines.cpp dostext/shared/line_buffering.cpp dostext/linux/errno_error.cpp dostext/core/error.cpp" ;;
    config_reader) echo "quelmar/formats/config_file.cpp quelmar/formats/decimal_float.cpp dostext/linux/lines.cpp dostext/shared/line_buffering.cpp dostext/linux/errno_error.cpp dostext/core/error.cpp dostext/core/text.cpp" ;;
    osprind_rules) echo "dostext/core/text.cpp" ;;
    *) echo "unknown fuzz target: $1" >&2; exit 2 ;;
  esac
}

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(line_reader config_reader osprind_rules)

build_one() {
  local target="$1" binary="$out/$1" file
  local files=("$here/$target.cpp")
  for file in $(sources_of "$target"); do files+=("$src/$file"); done
  local newest
  newest="$(ls -t "${files[@]}" "$here"/*.h "$src"/tests/support/reference_rules.h \
    "$src"/dostext/include/dostext/*.h "$src"/dostext/linux/include/dostext/*.h "$src"/hostfiles/include/hostfiles/*.h "$src"/osprind/*.h "$src"/quelmar/formats/*.h | head -1)"
  if [ -x "$binary" ] && [ "$binary" -nt "$newest" ]; then return 0; fi
  "$CXX" -std=c++20 -O1 -g -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src/dostext/include" -I"$src/hostfiles/include" -I"$src/dostext/linux/include" -I"$src/osprind" -I"$src/quelmar/formats" -I"$src/tests/support" \
    "${files[@]}" -o "$binary.new"
  mv "$binary.new" "$binary"
}

pids=()
for target in "${targets[@]}"; do
  sources_of "$target" >/dev/null
  build_one "$target" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
