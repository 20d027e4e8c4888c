#!/usr/bin/env bash
# `quelmar create` as cron runs it: no terminal, no TERM, no locale, stdin closed. The dry run's
# bytes are what the run then appends to TSTHOST.MAC; a question without an answer, and a bad
# option, leave the station as it was.
set -euo pipefail

source "$E2E_LIB/station.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
station=$tmp/station
# Prompt recognition on; channel 2, BBS BBSNODE, command YU, BBS prompt ">", macro AYAPP.
station_make "$station" 0000001000 "" 2 YU BBSNODE '>' '>' "" AYAPP 60 20
printf ':WEEKLY 1\r\n5000 DISC\r\n:OTHER 1\r\n5000 DISC\r\n' >"$station/TSTHOST.MAC"
printf '* 01:00 OTHER\r\n' >"$station/TSTHOST.CRN"
printf 'BOLL1.TXT\r\nBOLL2.TXT\r\n' >"$station/work/WEEKLY.LST"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# runs quelmar create in the station with an empty environment; sets status, out and err
create() {
  status=0
  (cd "$station" && env -i "$QUELMAR" create "$@" </dev/null >"$tmp/out" 2>"$tmp/err") || status=$?
}
snapshot() { (cd "$station" && find . -type f -exec md5sum {} + | sort); }

args=(--once --at 02:30 --macro WEEKLY --list WEEKLY.LST --prefix 'C:\BOLL\')
before=$(snapshot)

create "${args[@]}"
[ "$status" = 3 ] || fail "no answer: status $status"
[ ! -s "$tmp/out" ] || fail "no answer: something on stdout"
grep -qx 'La macro WEEKLY é gia presente nel file TSTHOST.MAC. Bisogna sostituirla ?' "$tmp/err" ||
  fail "no answer: stderr was $(cat "$tmp/err")"
[ "$(snapshot)" = "$before" ] || fail "no answer: the station changed"

create --bogus
[ "$status" = 1 ] || fail "bad option: status $status"
grep -q '^Usage: quelmar create' "$tmp/err" || fail "bad option: no usage"
[ "$(snapshot)" = "$before" ] || fail "bad option: the station changed"

create --dry-run --yes "${args[@]}"
[ "$status" = 0 ] || fail "dry run: status $status, $(cat "$tmp/err")"
printf ':WEEKLY 2\r\n2 CONNECT BBSNODE\r\n3 DELAY 20 \r\n6 +WAITSTRING 60 (5000) >\r\n' >"$tmp/block"
printf ' 30  +SAY YU C:\\BOLL\\BOLL1.TXT\r\n 31  +WAITSTRING 60 ( 31 ) >\r\n' >>"$tmp/block"
printf ' 60  +SAY YU C:\\BOLL\\BOLL2.TXT\r\n 61  +WAITSTRING 60 ( 61 ) >\r\n' >>"$tmp/block"
printf '5000 DISC\r\n5002 RUN OSPRIND TSTHOST.CRN WEEKLY\r\n5003 RUN OSPRIND TSTHOST.MAC :WEEKLY\r\n' \
  >>"$tmp/block"
cp "$tmp/block" "$tmp/expected"
printf '* 02:30 WEEKLY\r\n' >>"$tmp/expected"
cmp "$tmp/out" "$tmp/expected" || fail "dry run: stdout differs from the expected block and entry"
[ "$(snapshot)" = "$before" ] || fail "dry run: the station changed"

if [ -w /dev/full ]; then
  status=0
  (cd "$station" && env -i "$QUELMAR" create --dry-run --yes "${args[@]}" </dev/null >/dev/full \
    2>"$tmp/err") || status=$?
  [ "$status" = 101 ] || fail "full standard output: status $status"
  grep -qx 'Error 101: Disk full in quelmar create: standard output' "$tmp/err" ||
    fail "full standard output: stderr was $(cat "$tmp/err")"
  [ "$(snapshot)" = "$before" ] || fail "full standard output: the station changed"
fi

create --yes "${args[@]}"
[ "$status" = 0 ] || fail "run: status $status, $(cat "$tmp/err")"
printf 'TSTHOST.MAC: macro WEEKLY, 2 files\nTSTHOST.CRN: * 02:30 WEEKLY\n' | cmp - "$tmp/out" ||
  fail "run: stdout was $(cat "$tmp/out")"
{ printf ':OTHER 1\r\n5000 DISC\r\n'; cat "$tmp/block"; } | cmp - "$station/TSTHOST.MAC" ||
  fail "run: TSTHOST.MAC"
printf '* 01:00 OTHER\r\n* 02:30 WEEKLY\r\n' | cmp - "$station/TSTHOST.CRN" || fail "run: TSTHOST.CRN"
[ -z "$(find "$station" -name '*.BAK')" ] || fail "run: a work copy was left"
echo "quelmar create: all cases passed"
