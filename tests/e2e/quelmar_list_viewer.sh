#!/usr/bin/env bash
# QUELMAR in a real terminal: a transfer list built with NomeFile, edited with E, marked with
# Enter and trimmed with K, saved with S, loaded back behind a prefix with "&Load File", a
# macro created from it, and TSTHOST.MAC opened in the viewer, edited, saved with Ctrl+F2 and
# closed with Esc. The list file and the macro file are compared byte for byte.
set -euo pipefail

source "$E2E_LIB/tmux.sh"
source "$E2E_LIB/station.sh"

tmp=$(mktemp -d)
trap 'tmux_cleanup; rm -rf "$tmp"' EXIT

station=$tmp/station
station_copy "$station"

fail() { tmux_fail "$@"; }
keys() { tmux_keys "$@"; }
type_text() { tmux_type "$1"; }
screen() { tmux_screen; }
wait_for() { tmux_wait_for "$1" || fail "the screen never showed \"$1\""; }
wait_gone() { tmux_wait_gone "$1" || fail "the screen kept showing \"$1\""; }
hides() { ! screen | grep -qF -- "$1"; }
shows() { screen | grep -qF -- "$1"; }

# Polls until the command after the message succeeds, for at most 10 seconds.
poll() {
  local what=$1 i
  shift
  for ((i = 0; i < 200; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  fail "$what"
}
# Polls until file $2 holds the bytes of file $1.
wait_file() {
  local i
  for ((i = 0; i < 200; i++)); do
    cmp -s "$1" "$2" && return 0
    sleep 0.05
  done
  fail "$2 never became as expected: $(od -c "$2" 2>&1 | head -20)"
}
row_has() { tmux_row "$1" | grep -qF -- "$2"; }
inode() { stat -c %i "$1"; }
replaced() { [ "$(inode "$1")" != "$2" ]; }

tmux_start -C "$station" -e LANG=C.UTF-8 -- "$QUELMAR"
wait_for "Quelmar ver 1.5"

# --- the list: three names typed into NomeFile, where the focus starts ---------------------
for name in A.ZIP B.ZIP C.ZIP; do
  type_text "$name"
  keys Enter
done
wait_for "√ C.ZIP"
shows "√ A.ZIP" || fail "A.ZIP is not in the list"

# E on the first item takes its name into NomeFile; Enter there puts the edited name back.
keys Tab Home
type_text "E"
poll "NomeFile never got A.ZIP" row_has 20 "File A.ZIP"
keys End BSpace BSpace BSpace BSpace BSpace
type_text "D.ZIP"
keys Enter
wait_for "√ D.ZIP"
hides "A.ZIP" || fail "the edited item was not replaced"

# Back in the list on D.ZIP: Down to B.ZIP, Enter unmarks it and moves on to C.ZIP, K deletes
# C.ZIP, and S saves the list, without marks.
keys Down Enter
wait_for "  B.ZIP"
type_text "K"
wait_gone "C.ZIP"
type_text "S"
printf 'D.ZIP\r\nB.ZIP\r\n' >"$tmp/list.expected"
wait_file "$tmp/list.expected" "$station/work/LISTA.LST"

# --- "&Load File": the name in lower case, a prefix, the names appended unmarked -----------
keys M-l
wait_for "Inserisci il nome del file da caricare"
type_text "lista.lst"
keys Enter
wait_for "Inserisci il nome della directory da cui prelevare i file"
type_text 'C:\UP\'
keys Enter
wait_for '  C:\UP\B.ZIP'
shows '  C:\UP\D.ZIP' || fail "the first loaded name is missing"

# The focus is in the list again, still on B.ZIP: Down to C:\UP\D.ZIP, Enter marks it.
keys Down Enter
wait_for '√ C:\UP\D.ZIP'

# --- "Create &Macro": the marked names D.ZIP and C:\UP\D.ZIP go into TSTHOST.MAC ------------
keys M-m
# The work copy is renamed over TSTHOST.MAC in one step: once it is there, it is whole.
poll "TSTHOST.MAC was never written" test -s "$station/TSTHOST.MAC"
grep -qF 'C:\UP\D.ZIP' "$station/TSTHOST.MAC" || fail "the loaded name is not in the macro"
grep -qF 'B.ZIP' "$station/TSTHOST.MAC" && fail "an unmarked name is in the macro"
cp "$station/TSTHOST.MAC" "$tmp/created.mac"

# --- the viewer: TSTHOST.MAC over the settings, one line edited, Ctrl+F2, Esc ---------------
keys M-f
wait_for "File TSTHOST.MAC"
wait_gone "Disabilita lista unproto"
wait_for ":AYAPP"

# The cursor is at the start of the text: Down to the second line, End, then " X".
keys Down End
type_text " X"
sed '2s/\r$/ X\r/' "$tmp/created.mac" >"$tmp/edited.mac"
cmp -s "$tmp/created.mac" "$tmp/edited.mac" && fail "the expected edit changes nothing"
keys C-F2
wait_file "$tmp/edited.mac" "$station/TSTHOST.MAC"
[ -e "$station/TSTMAC.BAK" ] && fail "the work copy was left behind"

keys Escape
wait_for "Disabilita lista unproto"
wait_gone "File TSTHOST.MAC"
cmp "$tmp/edited.mac" "$station/TSTHOST.MAC" || fail "Esc changed TSTHOST.MAC"

# Opened again and saved without edits: the file is replaced (a new inode) by the same bytes.
before=$(inode "$station/TSTHOST.MAC")
keys M-f
wait_for "File TSTHOST.MAC"
keys C-F2
poll "Ctrl+F2 did not replace TSTHOST.MAC" replaced "$station/TSTHOST.MAC" "$before"
cmp "$tmp/edited.mac" "$station/TSTHOST.MAC" || fail "a save without edits changed TSTHOST.MAC"
keys Escape
wait_for "Disabilita lista unproto"

keys M-x
status=$(tmux_wait_exit) || fail "QUELMAR did not end"
[ "$status" = 0 ] || fail "QUELMAR ended with status $status"
cmp "$tmp/list.expected" "$station/work/LISTA.LST" || fail "LISTA.LST changed after S"
echo "PASS"
