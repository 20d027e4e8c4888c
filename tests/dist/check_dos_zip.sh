#!/usr/bin/env bash
# A ZIP for DOS holds exactly the given files, in that order, each under its own name, which is
# an 8.3 name in upper case, with the same bytes; and the packer refuses a name DOS would not
# give back as it is.
#   check_dos_zip.sh MAKE_ZIP ZIP FILE...
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
make_zip=$1 zip=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

unzip -tqq "$zip" || fail "$zip does not test clean"
unzip -Z1 "$zip" >"$tmp/names"
for file in "$@"; do basename "$file"; done >"$tmp/expected"
diff "$tmp/expected" "$tmp/names" >&2 || fail "$zip does not hold exactly the build's files"
while IFS= read -r name; do
  printf '%s\n' "$name" | LC_ALL=C grep -qxE '[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?' ||
    fail "$name is not an 8.3 name in upper case"
done <"$tmp/names"
for file in "$@"; do
  unzip -p "$zip" "$(basename "$file")" | cmp -s - "$file" ||
    fail "$(basename "$file") in $zip differs from $file"
done

# Names that DOS would cut short or change are refused before anything is written.
printf 'x' >"$tmp/ok.txt"
for bad in quelmar.exe LEGGIMI1.TEXT QUELMARDOS.EXE 'A B.TXT'; do
  cp "$tmp/ok.txt" "$tmp/$bad"
  if bash "$make_zip" "$tmp/BAD.ZIP" "$tmp/$bad" 2>/dev/null; then
    fail "the packer took the name $bad"
  fi
  [ ! -e "$tmp/BAD.ZIP" ] || fail "the packer wrote a ZIP for the name $bad"
done
echo "dos zip: ok"
