#!/usr/bin/env bash
# "Create &Macro" in a real terminal: three names typed into the file box, the second one
# unmarked in the list, Alt+M, Y to the question about the older AYAPP block, and TSTHOST.MAC
# compared byte for byte (the older block gone, the new one last). Then Alt+M straight from the
# file box after the Enter that added a fourth name: the question comes again and waits, N
# and the OK box leave TSTHOST.MAC as it was.
set -euo pipefail

source "$E2E_LIB/tmux.sh"
source "$E2E_LIB/station.sh"

tmp=$(mktemp -d)
trap 'tmux_cleanup; rm -rf "$tmp"' EXIT

station=$tmp/station
# Unproto, retry, prompt recognition and both removal lines on; channel 2, BBS BBSNODE,
# command YU, BBS prompt ">", macro AYAPP, response time 60, delay 20.
station_make "$station" 1000101110 "" 2 YU BBSNODE '>' '>' "" AYAPP 60 20
printf '; stazione\r\n:AYAPP 1\r\n2 CONNECT OLD\r\n5000 DISC\r\n:OTHER 1\r\n5000 DISC\r\n' \
  >"$station/TSTHOST.MAC"
: >"$station/TSTHOST.CRN"

fail() { tmux_fail "$@"; }
keys() { tmux_keys "$@"; }
type_text() { tmux_type "$1"; }
wait_for() { tmux_wait_for "$1" || fail "the screen never showed \"$1\""; }
wait_gone() { tmux_wait_gone "$1" || fail "the screen kept showing \"$1\""; }

tmux_start -e LANG=C.UTF-8 -C "$station" -- "$QUELMAR"
wait_for "Quelmar ver 1.5"

# The focus starts in the file box; each Enter appends a marked item.
for name in "FILE1.ZIP" "FILE2.ZIP" "FILE3.ZIP "; do
  type_text "$name"
  keys Enter
  wait_for "√ ${name% }"
done

# Into the list (the last item is selected), up to FILE2.ZIP, Enter unmarks it.
keys Tab
keys Up
keys Enter
wait_gone "√ FILE2.ZIP"
wait_for "  FILE2.ZIP"

keys M-m
wait_for "La macro AYAPP é gia presente nel file TSTHOST.MAC."
wait_for "Bisogna sostituirla ?"
keys y
wait_gone "Bisogna sostituirla ?"

expected=$tmp/expected.mac
{
  printf '; stazione\r\n:OTHER 1\r\n5000 DISC\r\n'
  printf ':AYAPP 2\r\n1 UL D\r\n2 CONNECT BBSNODE\r\n3 DELAY 20 \r\n'
  printf '6 +WAITSTRING 60 (5000) >\r\n'
  printf ' 30  +SAY YU FILE1.ZIP\r\n 31  +WAITSTRING 60 ( 31 ) >\r\n 33  +IFYAPPERROR 30 \r\n'
  printf ' 90  +SAY YU FILE3.ZIP \r\n 91  +WAITSTRING 60 ( 91 ) >\r\n 93  +IFYAPPERROR 90 \r\n'
  printf '5000 DISC\r\n5001 UL E\r\n5002 RUN OSPRIND TSTHOST.CRN AYAPP\r\n'
  printf '5003 RUN OSPRIND TSTHOST.MAC :AYAPP\r\n'
} >"$expected"
for ((i = 0; i < 200; i++)); do
  cmp -s "$expected" "$station/TSTHOST.MAC" && break
  sleep 0.05
done
cmp "$expected" "$station/TSTHOST.MAC" ||
  fail "TSTHOST.MAC differs: $(od -c "$station/TSTHOST.MAC" | tail -20)"
[ -e "$station/TSTMAC.BAK" ] && fail "TSTMAC.BAK was left behind"
[ -s "$station/TSTHOST.CRN" ] && fail "TSTHOST.CRN was written without a timed transfer"

# Back to the file box (Alt+M left the focus on Create Macro), a fourth name, and Alt+M as
# soon as its item is there, with the focus still in the file box.
keys Tab Tab Tab
type_text "FILE4.ZIP"
keys Enter
wait_for "√ FILE4.ZIP"
keys M-m
wait_for "Bisogna sostituirla ?"
sleep 0.3
wait_for "Bisogna sostituirla ?"  # it waits for its answer
[ -e "$station/TSTMAC.BAK" ] || fail "no work copy while the question waits"
keys n
wait_for "La macro non é stata creata"
sleep 0.3
wait_for "La macro non é stata creata"
keys Enter
wait_gone "La macro non é stata creata"
cmp "$expected" "$station/TSTHOST.MAC" || fail "TSTHOST.MAC changed after No"
[ -e "$station/TSTMAC.BAK" ] && fail "TSTMAC.BAK was left behind after No"

# The form is still there with its list; Exit ends the program normally.
wait_for "√ FILE3.ZIP"
keys M-x
status=$(tmux_wait_exit) || fail "QUELMAR did not end after Alt+X"
[ "$status" = 0 ] || fail "QUELMAR ended with status $status"
tmux_tty_restored || fail "the terminal was not given back as it was"
echo "PASS"
