#!/usr/bin/env bash
# `cmake --install` of the build that ctest runs from: the two programs, the DOS programs, their
# compressed manual pages, the licence, the changelog and the station template land where
# GNUInstallDirs puts them, the installed programs run, the manual pages are clean man macros,
# and the Debian package of the same build passes lintian.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# The build dir is the one that holds the quelmar binary, found by walking up from it.
build=$(dirname "$QUELMAR")
while [ ! -f "$build/CMakeCache.txt" ]; do
  [ "$build" != / ] || fail "no CMakeCache.txt above $QUELMAR"
  build=$(dirname "$build")
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }

for program in quelmar osprind; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
  gzip -t "$prefix/share/man/man1/$program.1.gz" 2>/dev/null ||
    fail "share/man/man1/$program.1.gz missing or not gzip"
done
cmp -s "$QUELMAR" "$prefix/bin/quelmar" || fail "bin/quelmar differs from the built program"
cmp -s "$OSPRIND" "$prefix/bin/osprind" || fail "bin/osprind differs from the built program"

# The DOS programs this build made (OSPRIND.COM, QUELMAR.EXE), from its list of them, are
# installed beside the template, and nothing else is.
dos_names=()
while IFS=$'\t' read -r name file; do
  dos_names+=("$name")
  cmp -s "$file" "$prefix/share/quelmar/dos/$name" ||
    fail "share/quelmar/dos/$name missing or not the built one"
done <"$build/dos-programs.txt"
echo "DOS programs of this build: ${dos_names[*]:-none}"
installed_dos=$(ls "$prefix/share/quelmar/dos" 2>/dev/null | sort | tr '\n' ' ')
built_dos=$(printf '%s\n' ${dos_names[@]+"${dos_names[@]}"} | sed '/^$/d' | sort | tr '\n' ' ')
[ "$installed_dos" = "$built_dos" ] ||
  fail "share/quelmar/dos holds '$installed_dos', the build made '$built_dos'"

# The copyright file carries LICENSE's permission text, indented, "." for an empty line.
doc=$prefix/share/doc/quelmar
grep -qx 'Copyright: 2026 The QUELMAR and OSPRIND developers' "$doc/copyright" ||
  fail "copyright file without the copyright line of LICENSE"
awk 'p && /^ / { l = substr($0, 2); print (l == "." ? "" : l); next } { p = 0 }
     /^License: Expat$/ { p = 1 }' "$doc/copyright" >"$tmp/license.text"
sed -n '/^Permission is hereby granted/,$p' "$SOURCE_DIR/LICENSE" | cmp -s - "$tmp/license.text" ||
  fail "the licence text of share/doc/quelmar/copyright differs from LICENSE"
gzip -t "$doc/changelog.gz" 2>/dev/null || fail "share/doc/quelmar/changelog.gz missing or not gzip"

# The template holds exactly what station/ holds, git's own files aside.
diff -r -x '.git*' "$SOURCE_DIR/station" "$prefix/share/quelmar/station" >"$tmp/station.diff" 2>&1 ||
  { cat "$tmp/station.diff" >&2; fail "share/quelmar/station differs from station/"; }
[ -d "$prefix/share/quelmar/station/work" ] || fail "share/quelmar/station/work missing"
[ -z "$(find "$prefix/share/quelmar" -name '.git*')" ] || fail "git files installed with the station"

# The installed OSPRIND runs from its new place: its banner, and a refused call touches nothing.
run=$tmp/run
mkdir "$run"
printf ':AYAPP 2\r\n5000 DISC\r\n' >"$run/TSTHOST.MAC"
status=0
(cd "$run" && "$prefix/bin/osprind" TSTHOST.BAD AYAPP) >"$tmp/osprind.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "installed osprind with a bad file name: exit $status, expected 1"
head -n 2 "$tmp/osprind.out" | cmp -s - <(printf 'Osprind for TstHost\r\nUsage ; TSTHOST.[CRN,MAC] MacroName\r\n') ||
  fail "installed osprind does not begin with its two lines"
[ "$(ls "$run")" = TSTHOST.MAC ] || fail "a refused osprind left files: $(ls "$run")"

# Each page has the sections an operator looks for.
for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" "SEE ALSO"; do
  for program in quelmar osprind; do
    zcat "$prefix/share/man/man1/$program.1.gz" | grep -q "^\.SH \"\?$section\"\?$" ||
      fail "$program.1 has no $section section"
  done
done

# What follows reads the pages and the package in C.UTF-8.
source "$E2E_LIB/locale.sh"
require_utf8_locale "groff, cpack and lintian"

# groff (groff-base on Debian) parses the pages; -ww reports every warning on stderr.
if command -v groff >/dev/null; then
  for program in quelmar osprind; do
    page=$tmp/$program.1
    zcat "$prefix/share/man/man1/$program.1.gz" >"$page"
    LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>"$tmp/groff.err" ||
      fail "groff failed on $program.1"
    [ ! -s "$tmp/groff.err" ] || { cat "$tmp/groff.err" >&2; fail "groff warns on $program.1"; }
    LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou "$page" 2>/dev/null | grep -q "^NAME$" ||
      fail "$program.1 renders no NAME heading"
    # an 80-column terminal: man sets the line length from its width, examples included
    LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL=80n -P-cbou "$page" 2>/dev/null |
      LC_ALL=C.UTF-8 awk 'length($0) > 80 { print length($0) " columns: " $0; wide = 1 }
                          END { exit wide }' >&2 ||
      fail "$program.1 has lines wider than 80 columns"
  done
else
  echo "groff not installed: the manual pages were not parsed"
fi

# The package of this build, made into a folder of the test's own: lintian's errors and
# warnings fail the test, its information tags do not. cpack reads a folder name that is not
# ASCII only in a UTF-8 locale.
LC_ALL=C.UTF-8 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" \
  >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$tmp/deb" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || fail "cpack made no .deb"
# Listed into a file: grep -q ends at the first match, and dpkg-deb on a closed pipe fails.
dpkg-deb -c "$deb" >"$tmp/deb.list"
for name in ${dos_names[@]+"${dos_names[@]}"}; do
  awk -v path="./usr/share/quelmar/dos/$name" '$NF == path { found = 1 } END { exit !found }' \
    "$tmp/deb.list" ||
    fail "the package holds no usr/share/quelmar/dos/$name"
done
# lintian unpacks into TMPDIR and loses its way in a folder whose name is not ASCII; it reads
# no configuration of the user's, so that the same tags fail the test everywhere.
if printf '%s' "${TMPDIR:-}" | LC_ALL=C grep -q '[^ -~]'; then
  echo "skipped: lintian cannot unpack into TMPDIR $TMPDIR, whose name is not ASCII" >&2
  exit 77
fi
lintian --no-cfg --no-user-dirs --ignore-lintian-env --fail-on error,warning "$deb" \
  >"$tmp/lintian.out" 2>&1 ||
  { cat "$tmp/lintian.out" >&2; fail "lintian finds errors or warnings in the package"; }

echo "install: ok"
