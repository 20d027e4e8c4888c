#!/usr/bin/env bash
# QUELMAR on the terminals a person may have: TERM=xterm-256color and screen in a UTF-8 locale,
# linux and vt220 in the C locale. On each the focus is visible on a text box, the list, a check
# box and a button (the row it is on looks different once the focus has left), the access
# letters are set apart, no colour code is sent that the terminal lacks, lines are drawn in
# UTF-8 or from the terminal's line-drawing set, and Exit leaves the form off the screen with
# the tty as it was. Then: 80 x 24 runs the form, 80 x 23 shows the notice until Esc or q ends
# with status 1, Ctrl+Z and SIGTSTP give the terminal back and SIGCONT takes it again, Ctrl+C
# ends as Exit does, and a fatal report reaches stderr after the key.
set -euo pipefail
source "$E2E_LIB/tmux.sh"
source "$E2E_LIB/station.sh"
: "${QUELMAR:?QUELMAR must name the quelmar binary}"

tmp=$(mktemp -d)
trap 'tmux_cleanup; rm -rf "$tmp"' EXIT

station=$tmp/station
station_copy "$station"

ESC=$'\e'
SO=$'\x0e'

wait_for() { tmux_wait_for "$1" || tmux_fail "$2: the screen never showed \"$1\""; }
wait_gone() { tmux_wait_gone "$1" || tmux_fail "$2: \"$1\" stayed on the screen"; }
# Screen row N (0-based) with its attributes, as tmux has it.
look() { tmux_screen -e | sed -n "$(($1 + 1))p"; }
expect_exit() {
  local status
  status=$(tmux_wait_exit) || tmux_fail "$2: QUELMAR did not end"
  [ "$status" = "$1" ] || tmux_fail "$2: QUELMAR ended with status $status, expected $1"
  tmux_tty_restored || tmux_fail "$2: the tty modes were not given back"
}
settle() { sleep 0.3; }
pane_tty() { tmux -L "$TMUX_E2E_SOCKET" display -p -t e2e '#{pane_tty}'; }

# expect_marked TERM WHAT ROW FOCUSED UNFOCUSED: the row reads the same but looks different
expect_marked() {
  local term=$1 what=$2 row=$3 focused=$4 unfocused=$5
  [ "$(sed -n "$((row + 1))p" <<<"$focused" | sed 's/\x1b\[[0-9;]*m//g')" = \
    "$(sed -n "$((row + 1))p" <<<"$unfocused" | sed 's/\x1b\[[0-9;]*m//g')" ] ||
    tmux_fail "$term: the row of the $what changed its text with the focus"
  [ "$(sed -n "$((row + 1))p" <<<"$focused")" != "$(sed -n "$((row + 1))p" <<<"$unfocused")" ] ||
    tmux_fail "$term: the focused $what looks like an unfocused one"
}

# The SGR parameters of the whole screen, one per line.
sgr_parameters() {
  tmux_screen -e | grep -o "${ESC}\[[0-9;]*m" | sed "s/^${ESC}\[//; s/m\$//" | tr ';' '\n'
}

visit() {
  local term=$1 locale=$2
  tmux_start -t "$term" -e "LANG=$locale" -e "LC_ALL=$locale" -C "$station" -- "$QUELMAR"
  wait_for "Quelmar ver 1.5" "$term"

  # colours: none on vt220, only the eight (30-37, 40-47) on screen and linux
  case $term in
    vt220) ! sgr_parameters | grep -qxE '3[0-7]|4[0-7]|9[0-7]|10[0-7]|38|48' ||
      tmux_fail "$term: colour codes sent to a terminal without colour" ;;
    screen | linux) ! sgr_parameters | grep -qxE '9[0-7]|10[0-7]|38|48' ||
      tmux_fail "$term: bright colour codes sent to a terminal of eight colours" ;;
  esac

  # line drawing
  if [ "$locale" = C ]; then
    look 0 | grep -qF "${SO}lqqq" || tmux_fail "$term: the frame is not in the line-drawing set"
  else
    tmux_row 0 | grep -qF "┌───" || tmux_fail "$term: the frame is not drawn in UTF-8"
  fi

  # access letters set apart: the C of "Cron File"
  look 22 | grep -qE "${ESC}\[[0-9;]*mC(${ESC}\[[0-9;]*m)+ron File" ||
    tmux_fail "$term: the access letter of Cron File is not marked: $(look 22 | cat -v)"

  # the focus: NomeFile at start, then List1, UnprotoCheck, TxTimeCheck; CmdExit before NomeFile
  local nomeFile list unproto txTime exitButton
  nomeFile=$(tmux_screen -e)
  tmux_keys Tab && settle
  list=$(tmux_screen -e)
  tmux_keys Tab && settle
  unproto=$(tmux_screen -e)
  tmux_keys Tab && settle
  txTime=$(tmux_screen -e)
  tmux_keys BTab BTab BTab BTab BTab && settle
  exitButton=$(tmux_screen -e)
  expect_marked "$term" "text box NomeFile" 20 "$nomeFile" "$list"
  expect_marked "$term" "list List1" 12 "$list" "$unproto"
  expect_marked "$term" "check box UnprotoCheck" 2 "$unproto" "$txTime"
  expect_marked "$term" "button Exit" 22 "$exitButton" "$nomeFile"

  tmux_keys M-x
  expect_exit 0 "$term"
  ! tmux_screen | grep -qF "Quelmar ver" || tmux_fail "$term: the form stayed on the screen after Exit"
}

visit xterm-256color C.UTF-8
visit screen C.UTF-8
visit linux C
visit vt220 C

# --- 80 x 24: every control, only the frame's bottom row left out -----------------------------
tmux_start -y 24 -e LANG=C.UTF-8 -C "$station" -- "$QUELMAR"
wait_for "Quelmar ver 1.5" "80 x 24"
tmux_row 23 | grep -qF "│ └───────────┘└" || tmux_fail "80 x 24: the buttons' bottom row is not the last"
tmux_keys Tab Tab && settle
tmux_keys Space && settle
tmux_row 2 | grep -qF "[X] Disabilita lista unproto" || tmux_fail "80 x 24: the form does not work"
tmux_keys C-c
expect_exit 0 "80 x 24, Ctrl+C"

# --- 80 x 23: the notice; only Esc, Ctrl+C, Alt+X and q end ----------------------------------
for key in Escape q; do
  tmux_start -y 23 -e LANG=C.UTF-8 -C "$station" -- "$QUELMAR"
  wait_for "Ingrandire il terminale a 80 x 24 (ora 80 x 23)" "80 x 23"
  tmux_keys Tab x Enter && settle
  [ ! -s "$TMUX_E2E_RUN/status" ] || tmux_fail "80 x 23: a key other than the ending ones ended"
  tmux_keys "$key"
  expect_exit 1 "80 x 23, $key"
done

# --- Ctrl+Z and SIGTSTP give the terminal back, SIGCONT takes it again ----------------------
# Under a shell with job control, as a person runs it: the shell's `fg` continues the program.
jobs=$tmp/jobs
mkdir "$jobs"
# (bash leaves a loop when a job stops in it: the two stops are written out)
cat >"$jobs/shell.sh" <<'SHELL'
set -m
jobs=$1
stopped() {
  stty -g >"$jobs/during.$1"
  touch "$jobs/stopped.$1"
  while [ ! -e "$jobs/go.$1" ]; do sleep 0.05; done
}
stty -g >"$jobs/before"
"$2"
echo $? >"$jobs/status.0"
stopped 0
fg >/dev/null
echo $? >"$jobs/status.1"
stopped 1
fg >/dev/null
status=$?
stty -g >"$jobs/after"
echo "$status" >"$jobs/status"
SHELL
wait_file() {
  local i
  for ((i = 0; i < 200; i++)); do
    [ -e "$1" ] && return 0
    sleep 0.05
  done
  tmux_fail "$2: $1 never appeared"
}
tmux_start -e LANG=C.UTF-8 -C "$station" -- bash "$jobs/shell.sh" "$jobs" "$QUELMAR"
wait_for "Quelmar ver 1.5" "suspend"
n=0
for stop in ctrl-z sigtstp; do
  if [ $stop = ctrl-z ]; then
    tmux_keys C-z
  else
    kill -TSTP "$(ps -o pid= --ppid "$(tmux_pid)" | tr -d ' ')"
  fi
  wait_file "$jobs/stopped.$n" "$stop"
  [ "$(cat "$jobs/status.$n")" = 148 ] || tmux_fail "$stop: the program was not stopped by SIGTSTP"
  wait_gone "Quelmar ver" "$stop"
  cmp -s "$jobs/before" "$jobs/during.$n" || tmux_fail "$stop: the tty modes were not given back"
  touch "$jobs/go.$n"
  wait_for "Quelmar ver 1.5" "$stop: repainted after SIGCONT"
  wait_for "Disabilita lista unproto" "$stop: repainted after SIGCONT"
  n=$((n + 1))
done
tmux_keys Tab Tab && settle
tmux_keys Space && settle
tmux_row 2 | grep -qF "[X] Disabilita lista unproto" || tmux_fail "after SIGCONT the keys do not work"
tmux_keys M-x
wait_file "$jobs/status" "exit after the stops"
[ "$(cat "$jobs/status")" = 0 ] || tmux_fail "after the stops: status $(cat "$jobs/status")"
cmp -s "$jobs/before" "$jobs/after" || tmux_fail "after the stops: the tty modes differ"

# --- a fatal report stays on stderr ------------------------------------------------------------
rm -f "$station/TSTHOST.CRN"
tmux_start -e LANG=C.UTF-8 -C "$station" -- bash -c '"$0" 2>"$1"' "$QUELMAR" "$tmp/stderr"
wait_for "Quelmar ver 1.5" "fatal report"
tmux_keys M-c
wait_for "Press any key to return to system" "fatal report"
tmux_keys Enter
expect_exit 2 "fatal report"
grep -qx "File not found" "$tmp/stderr" || tmux_fail "stderr holds: $(cat "$tmp/stderr")"
grep -q "^in CmdCron_Click" "$tmp/stderr" || tmux_fail "stderr holds: $(cat "$tmp/stderr")"
echo ok
