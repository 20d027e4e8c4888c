#!/usr/bin/env bash
# The station folder as ./run and scripts/dos-station.sh prepare it: the template copied only
# where a file is missing, the build's DOS programs put in (or over an older copy, under the
# name the folder already has), and a program the build does not make left out with a message.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
ln -s "$SOURCE_DIR/station" station
station_build=$tmp/build
source "$SOURCE_DIR/scripts/station.sh"

mkdir -p build station-work
printf 'new osprind' >build/OSPRIND.COM
printf 'new quelmar' >build/QUELMAR.EXE
printf 'operator settings\r\n' >station-work/quelmar.cfg
printf 'old osprind' >station-work/osprind.com
chmod 600 station-work/osprind.com

# A build without QUELMAR.EXE: OSPRIND.COM replaces the older one, QUELMAR.EXE is only named.
printf 'OSPRIND.COM\t%s\n' "$tmp/build/OSPRIND.COM" >build/dos-programs.txt
prepare_station 2>"$tmp/messages"
cmp -s build/OSPRIND.COM station-work/osprind.com || fail "OSPRIND.COM not replaced under its name"
[ "$(stat -c %a station-work/osprind.com)" = 644 ] || fail "OSPRIND.COM not readable by all"
[ ! -e station-work/OSPRIND.COM ] || fail "a second OSPRIND.COM beside osprind.com"
[ ! -e station-work/QUELMAR.EXE ] || fail "a QUELMAR.EXE that the build did not make"
grep -q 'makes no QUELMAR.EXE' "$tmp/messages" || fail "no word that QUELMAR.EXE is missing"
[ "$(cat station-work/quelmar.cfg)" = $'operator settings\r' ] || fail "the operator's settings overwritten"
[ ! -e station-work/QUELMAR.CFG ] || fail "the template's QUELMAR.CFG beside the operator's"
cmp -s station/TSTHOST.MAC station-work/TSTHOST.MAC || fail "the template's TSTHOST.MAC not copied"
cmp -s station/work/LISTA.LST station-work/work/LISTA.LST || fail "the template's work folder not copied"

# With QUELMAR.EXE built, it comes in as well; a program already current is left as it is.
printf 'QUELMAR.EXE\t%s\n' "$tmp/build/QUELMAR.EXE" >>build/dos-programs.txt
touch -d '2001-01-01' station-work/osprind.com
prepare_station 2>"$tmp/messages"
cmp -s build/QUELMAR.EXE station-work/QUELMAR.EXE || fail "QUELMAR.EXE not put into station-work/"
[ "$(stat -c %Y station-work/osprind.com)" = "$(date -d 2001-01-01 +%s)" ] ||
  fail "an OSPRIND.COM that was current was copied again"
[ ! -s "$tmp/messages" ] || { cat "$tmp/messages" >&2; fail "messages with every program built"; }
[ -z "$(find station-work -name '.dosprogram.*')" ] || fail "a temporary copy left behind"
echo "station folder: ok"
