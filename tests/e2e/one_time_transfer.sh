#!/usr/bin/env bash
# A one-time timed transfer from start to end: QUELMAR in a real terminal writes the macro
# (with both removal lines) and its cron entry into a station that already holds other
# macros and timed commands; then the host's part is played: the two "RUN OSPRIND" lines of
# the new block are run as TstHost runs them, in the station folder. Afterwards both host
# files must be byte for byte what they were before QUELMAR touched them.
set -euo pipefail

source "$E2E_LIB/tmux.sh"
source "$E2E_LIB/station.sh"

tmp=$(mktemp -d)
trap 'tmux_cleanup; rm -rf "$tmp"' EXIT

station=$tmp/station
# Timed transfer, prompt recognition and both removal lines on; start 02:30, channel 2,
# BBS BBSNODE, command YU, BBS prompt ">", macro AYAPP, response time 60, delay 20.
station_make "$station" 0010001110 02:30 2 YU BBSNODE '>' '>' "" AYAPP 60 20
# Other macros, among them one whose name begins with the new one's, and a lower-case prompt
# that must come back as it was.
printf '; stazione IW0XYZ\r\n:AYAPP2 1\r\n2 CONNECT ALTRO\r\n6 +WAITSTRING 60 (5000) bbs>\r\n' \
  >"$station/TSTHOST.MAC"
printf '5000 DISC\r\n:BEACON 1\r\n1 SAY ciao\r\n' >>"$station/TSTHOST.MAC"
printf '* 01:00 BEACON\r\n* 04:00 YAPP\r\n' >"$station/TSTHOST.CRN"
cp "$station/TSTHOST.MAC" "$tmp/before.mac"
cp "$station/TSTHOST.CRN" "$tmp/before.crn"

fail() { tmux_fail "$@"; }
wait_for() { tmux_wait_for "$1" || fail "the screen never showed \"$1\""; }

tmux_start -e LANG=C.UTF-8 -C "$station" -- "$QUELMAR"
wait_for "Quelmar ver 1.5"
for name in "FILE1.ZIP" "FILE2.ZIP"; do
  tmux_type "$name"
  tmux_keys Enter
  wait_for "√ $name"
done
tmux_keys M-m
# No line of the cron file holds AYAPP: no question, the entry is appended.
for ((i = 0; i < 200; i++)); do
  grep -q $'^\* 02:30 AYAPP\r$' "$station/TSTHOST.CRN" && break
  sleep 0.05
done
grep -q $'^\* 02:30 AYAPP\r$' "$station/TSTHOST.CRN" || fail "no cron entry for AYAPP"
tmux_keys M-x
status=$(tmux_wait_exit) || fail "QUELMAR did not end after Alt+X"
[ "$status" = 0 ] || fail "QUELMAR ended with status $status"

grep -q $'^:AYAPP 2\r$' "$station/TSTHOST.MAC" || fail "no AYAPP block in TSTHOST.MAC"
mapfile -t runs < <(grep -a '^500[23] RUN OSPRIND ' "$station/TSTHOST.MAC" | tr -d '\r')
[ "${#runs[@]}" = 2 ] || fail "expected the two removal lines, found ${#runs[@]}"

# The host's part: each "RUN OSPRIND ..." line starts the remover with the rest of the line.
for run in "${runs[@]}"; do
  read -r -a args <<<"${run#* RUN OSPRIND }"
  out=$(cd "$station" && "$OSPRIND" "${args[@]}") || fail "osprind ${args[*]} failed: $out"
  [ "$out" = $'Osprind for TstHost\r\nUsage ; TSTHOST.[CRN,MAC] MacroName\r' ] ||
    fail "osprind ${args[*]} printed: $out"
done

cmp "$tmp/before.mac" "$station/TSTHOST.MAC" ||
  fail "TSTHOST.MAC is not as it was: $(od -c "$station/TSTHOST.MAC" | head -20)"
cmp "$tmp/before.crn" "$station/TSTHOST.CRN" ||
  fail "TSTHOST.CRN is not as it was: $(od -c "$station/TSTHOST.CRN")"
for work in TSTMAC.BAK TSTCRN.BAK File.Tmp; do
  [ -e "$station/$work" ] && fail "$work was left behind"
done
echo "PASS"
