#!/usr/bin/env bash
# QUELMAR in a real terminal, started in a copy of the station template: the first screen,
# settings changed with the keyboard, "&Save Config" and "E&xit", QUELMAR.CFG compared byte for
# byte, then a second start that shows the saved settings again.
set -euo pipefail

source "$E2E_LIB/tmux.sh"
source "$E2E_LIB/station.sh"

tmp=$(mktemp -d)
trap 'tmux_cleanup; rm -rf "$tmp"' EXIT

station=$tmp/station
station_copy "$station"

wait_for() { tmux_wait_for "$1" || tmux_fail "the screen never showed \"$1\""; }
expect_row() {
  tmux_row "$1" | grep -qF -- "$2" ||
    tmux_fail "row $1 is \"$(tmux_row "$1")\", expected it to hold \"$2\""
}
keys() { tmux_keys "$@"; }
type_text() { tmux_type "$1"; }

launch() { tmux_start -C "$station" -e LANG=C.UTF-8 -- "$QUELMAR"; }
start() {
  launch
  wait_for "Quelmar ver 1.5"
}
expect_exit() {
  local status
  status=$(tmux_wait_exit) || tmux_fail "QUELMAR did not end"
  [ "$status" = "$1" ] || tmux_fail "QUELMAR ended with status $status, expected $1"
  tmux_tty_restored || tmux_fail "the terminal was not given back as it was"
}

# Replaces the text of the focused one-line box: End, enough Backspaces, the new text.
retype() {
  keys End
  local i
  for ((i = 0; i < 30; i++)); do keys BSpace; done
  type_text "$1"
}

# --- first start: the template's settings -------------------------------------------------
start
expect_row 2 "[ ] Disabilita lista unproto         BBS  BBSNODE        Canale  1"
expect_row 4 "[ ] Una connesione per yapp          Tipo di trasferimento YU"
expect_row 5 "Ritardo di connesione 20"
expect_row 6 "Tempo medio di risp.  60"
expect_row 7 "Prompt BBS  >"
expect_row 8 "[X] Abilita riconoscimanto prompt    Prompt DOS  >"
expect_row 20 "File                         Macro AYAPP              Lista LISTA.LST"
expect_row 22 "Save Config"

# Options: unproto on, retry on, then reconnect on (which clears retry), FBB DOS mode on
# (the command becomes YGET), prompt recognition off, password on.
keys M-u
wait_for "[X] Disabilita lista unproto"
keys M-e
wait_for "[X] Riprova in caso di errore"
keys M-n
wait_for "[X] Riconnetti in caso di errore"
expect_row 6 "[ ] Riprova in caso di errore"
keys M-d
wait_for "[X] Modalit"
wait_for "Tipo di trasferimento YGET"
keys M-p
wait_for "[ ] Abilita riconoscimanto prompt"
keys M-w
wait_for "[X] Invio password"

# Texts: Tab from the last check box of the left column goes to BBS, then Canale, YappTime.
keys M-a M-a  # focus MacCheck; toggled twice, it stays clear
wait_for "[ ] Elimina macro da TSTHOST.MAC"
keys Tab
retype "ik0xyz"
keys Tab
retype "3"
keys Tab
retype "02:30"
wait_for "2:30"  # the box is five cells wide: it scrolls to show the cursor
# NomeMacro through Tab from PassTx, in lower case with a trailing space
keys M-w M-w Tab
retype "mymac "
wait_for "Macro mymac"
wait_for "BBS  ik0xyz"

keys M-s
keys M-x
expect_exit 0

expected=$tmp/expected.cfg
printf ' 1 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n' >"$expected"
printf '02:30\r\n3\r\nYGET\r\nIK0XYZ\r\n>\r\n>\r\n\r\nMYMAC \r\n60\r\n20\r\n' >>"$expected"
cmp "$expected" "$station/QUELMAR.CFG" ||
  tmux_fail "QUELMAR.CFG differs: $(od -c "$station/QUELMAR.CFG" | head -20)"
[ -s "$station/TSTHOST.MAC" ] && tmux_fail "TSTHOST.MAC was written"
[ -s "$station/TSTHOST.CRN" ] && tmux_fail "TSTHOST.CRN was written"

# --- second start: the saved settings come back, BBS and the macro name upper-cased --------
start
expect_row 2 "[X] Disabilita lista unproto         BBS  IK0XYZ         Canale  3"
expect_row 3 "Inizio ore 02:30"
expect_row 4 "Tipo di trasferimento YGET"
expect_row 5 "[X] Modalit"
expect_row 6 "[ ] Riprova in caso di errore"
expect_row 7 "[X] Riconnetti in caso di errore"
expect_row 8 "[ ] Abilita riconoscimanto prompt"
expect_row 10 "[X] Invio password"
expect_row 20 "Macro MYMAC"

# Exit without saving leaves the file as it was.
keys M-u
wait_for "[ ] Disabilita lista unproto"
keys M-x
expect_exit 0
cmp "$expected" "$station/QUELMAR.CFG" || tmux_fail "Exit changed QUELMAR.CFG"

# --- a station without QUELMAR.CFG: the report, then the program ends after a key ----------
rm "$station/QUELMAR.CFG"
launch
wait_for "File not found"
wait_for "Press any key to return to system"
keys Enter
expect_exit 2
[ -e "$station/QUELMAR.CFG" ] && tmux_fail "a missing QUELMAR.CFG was created"

echo "PASS"
