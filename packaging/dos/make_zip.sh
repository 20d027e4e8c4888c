#!/usr/bin/env bash
# Packs files into a ZIP for DOS: each under its own name, which must be an 8.3 name in upper
# case, since that is what DOS gives the file on unpacking. Debian's zip writes it; -k marks the
# entries as made under DOS with only the DOS attributes, -X leaves out the Unix extra fields.
#   make_zip.sh OUTPUT.ZIP FILE...
set -euo pipefail
output=$1
shift
for file in "$@"; do
  name=$(basename "$file")
  if ! printf '%s\n' "$name" | LC_ALL=C grep -qxE '[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?'; then
    echo "make_zip: $name is not an 8.3 name in upper case" >&2
    exit 1
  fi
  [ -f "$file" ] || { echo "make_zip: $file missing" >&2; exit 1; }
done
rm -f "$output.tmp"
zip -q -9 -j -k -X "$output.tmp" "$@"
mv -f "$output.tmp" "$output"
