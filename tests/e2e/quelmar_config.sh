#!/usr/bin/env bash
# QUELMAR in a real terminal, started in a copy of the station template: the first screen,
# settings changed with the keyboard, "&Save Config" and "E&xit", QUELMAR.CFG compared byte for
# byte, then a second start that shows the saved settings again.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  [ -n "${socket:-}" ] && tmux -L "$socket" capture-pane -p -t quelmar >&2 2>/dev/null || true
  exit 1
}

tmp=$(mktemp -d)
# One tmux server per start: a new session on a server that is still shutting down fails.
starts=0
socket=""
stop() { [ -z "$socket" ] || tmux -L "$socket" kill-server 2>/dev/null || true; }
trap 'stop; rm -rf "$tmp"' EXIT

station=$tmp/station
mkdir "$station"
(cd "$SOURCE_DIR/station" && tar --exclude=.gitattributes -cf - .) | tar -C "$station" -xf -

# The screen as text, one line per row.
screen() { tmux -L "$socket" capture-pane -p -t quelmar; }

# Polls the screen until it holds `text` (a fixed string), for at most 10 seconds.
wait_for() {
  local text=$1 i
  for ((i = 0; i < 200; i++)); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "the screen never showed \"$text\""
}

# Row `n` (0-based) of the screen.
row() { screen | sed -n "$(($1 + 1))p"; }

expect_row() {
  local n=$1 text=$2
  row "$n" | grep -qF -- "$text" || fail "row $n is \"$(row "$n")\", expected it to hold \"$text\""
}

keys() { tmux -L "$socket" send-keys -t quelmar "$@"; }
type_text() { tmux -L "$socket" send-keys -t quelmar -l -- "$1"; }

# Starts QUELMAR in the station folder; the shell around it writes its exit status.
launch() {
  stop
  starts=$((starts + 1))
  socket="quelmar-config-$$-$starts"
  tmux -L "$socket" new-session -d -s quelmar -x 80 -y 25 -c "$station" \
    "\"$QUELMAR\"; echo \"QUELMAR-EXIT=\$?\"; sleep 60"
}
start() {
  launch
  wait_for "Quelmar ver 1.5"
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
wait_for "QUELMAR-EXIT=0"

expected=$tmp/expected.cfg
printf ' 1 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n' >"$expected"
printf '02:30\r\n3\r\nYGET\r\nIK0XYZ\r\n>\r\n>\r\n\r\nMYMAC \r\n60\r\n20\r\n' >>"$expected"
cmp "$expected" "$station/QUELMAR.CFG" ||
  fail "QUELMAR.CFG differs: $(od -c "$station/QUELMAR.CFG" | head -20)"
[ -s "$station/TSTHOST.MAC" ] && fail "TSTHOST.MAC was written"
[ -s "$station/TSTHOST.CRN" ] && fail "TSTHOST.CRN was written"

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
wait_for "QUELMAR-EXIT=0"
cmp "$expected" "$station/QUELMAR.CFG" || fail "Exit changed QUELMAR.CFG"

# --- a station without QUELMAR.CFG: the report, then the program ends after a key ----------
rm "$station/QUELMAR.CFG"
launch
wait_for "File not found"
wait_for "Press any key to return to system"
keys Enter
wait_for "QUELMAR-EXIT=1"
[ -e "$station/QUELMAR.CFG" ] && fail "a missing QUELMAR.CFG was created"

echo "PASS"
