#!/usr/bin/env bash
# The forms toolkit on a real terminal: forms_demo driven through tmux with TERM=screen and
# TERM=xterm in a UTF-8 locale, and once in the C locale (line drawing from the terminal's
# alternate character set). Typed UTF-8 reaches the text box as
# code page 437 (a character the code page lacks is refused), Alt+letter works as ESC+letter
# while a byte from 0x80 up is never Alt (a lone 0xC3, split off "à", in either locale), Ctrl+F2 reaches KeyDown as 113 with shift 2 both from tmux's own key
# and as the raw xterm sequences, Esc closes the message box, a mouse click toggles the check
# box, the screen follows resizes (a notice while too small, inside the message box too), and
# the terminal is given back at the end, after SIGTERM and SIGHUP and after a crash. The texts written at the end are
# compared byte for byte.
set -euo pipefail
source "$E2E_LIB/tmux.sh"
: "${FORMS_DEMO:?FORMS_DEMO must name the forms_demo binary}"

work=$(mktemp -d)
trap 'tmux_cleanup; rm -rf "$work"' EXIT

wait_for() { tmux_wait_for "$1" || tmux_fail "expected \"$1\" on the screen ($2)"; }
wait_gone() { tmux_wait_gone "$1" || tmux_fail "expected \"$1\" to go ($2)"; }

expect_exit() {
  local want=$1 status
  status=$(tmux_wait_exit) || tmux_fail "the demo did not end"
  [ "$status" = "$want" ] || tmux_fail "exit status $status, expected $want"
  tmux_tty_restored || tmux_fail "the tty modes were not restored"
  ! tmux_screen | grep -qF "Forms demo" || tmux_fail "the form is still on the screen"
}

# The whole tour in a UTF-8 locale with the given TERM.
tour() {
  local term=$1 out=$work/out-$1
  tmux_start -t "$term" -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -- "$FORMS_DEMO" "$out"
  wait_for "Forms demo" "$term: start"
  wait_for "┌" "$term: box drawing in UTF-8"

  # typed UTF-8 becomes code page 437; the euro sign is refused
  tmux_type "Città √€x"
  wait_for "Città √x" "$term: typed text"

  # Alt+C as ESC c; a lone 0xC3 (the first byte of "à", split off) is dropped, never Alt+C
  tmux_keys M-c
  wait_for "[X] Check me" "$term: Alt+C"
  tmux_bytes c3
  sleep 0.3
  tmux_screen | grep -qF "[X] Check me" || tmux_fail "$term: a lone 0xC3 acted as Alt+C"
  tmux_keys M-c
  wait_for "[ ] Check me" "$term: Alt+C again"
  tmux_keys M-c
  wait_for "[X] Check me" "$term: Alt+C once more"

  # Tab to the notes (the check box has the focus after its access key)
  tmux_keys Tab
  tmux_type "riga uno"
  tmux_keys Enter
  tmux_type "riga due"
  wait_for "riga due" "$term: notes"
  tmux_keys C-F2
  wait_for "KeyDown 113 2" "$term: tmux's Ctrl+F2"
  tmux_keys F5
  wait_for "KeyDown 116 0" "$term: F5"
  tmux_bytes 1b 5b 31 3b 35 51  # ESC [ 1 ; 5 Q
  wait_for "KeyDown 113 2" "$term: ESC [1;5Q"
  tmux_keys F5
  wait_for "KeyDown 116 0" "$term: F5"
  tmux_bytes 1b 5b 31 32 3b 35 7e  # ESC [ 1 2 ; 5 ~
  wait_for "KeyDown 113 2" "$term: ESC [12;5~"
  tmux_keys M-Down
  wait_for "KeyDown 40 4" "$term: Alt+Down"
  tmux_keys Escape
  wait_for "KeyDown 27 0" "$term: Esc"

  # the message box, closed with Esc
  tmux_keys M-m
  wait_for "Second line" "$term: message box"
  wait_for "Ciao! à é √" "$term: message text"
  tmux_keys Escape
  wait_gone "Second line" "$term: Esc closes the message box"

  # too small, inside the message box too, and back
  tmux_resize 70 20
  wait_for "Ingrandire il terminale" "$term: notice when too small"
  tmux_resize 80 25
  wait_gone "Ingrandire il terminale" "$term: form back after growing"
  wait_for "Forms demo" "$term: form back after growing"
  tmux_keys M-m
  wait_for "Second line" "$term: message box again"
  tmux_resize 60 15
  wait_for "Ingrandire il terminale" "$term: notice over the message box"
  tmux_resize 90 30
  wait_for "Second line" "$term: message box back, larger terminal"
  tmux_keys Enter
  wait_gone "Second line" "$term: Enter closes the message box"

  # a click on the check box (screen column 3, row 4; SGR reports count from 1)
  tmux_bytes 1b 5b 3c 30 3b 34 3b 35 4d 1b 5b 3c 30 3b 34 3b 35 6d
  wait_for "[ ] Check me" "$term: click on the check box"

  tmux_keys M-x
  expect_exit 0
  printf 'Name=Citt\x85 \xfbx\r\nCheck=0\r\nNotes=riga uno\r\nriga due\r\nKeyDown 27 0\r\n' \
    >"$work/expected"
  cmp "$work/expected" "$out" || tmux_fail "$term: the texts written differ: $(od -c "$out")"
}

tour screen
tour xterm

# The C locale: box drawing from the terminal's line-drawing set (tmux keeps such cells as
# the VT100 letters, shifted out with SO); typed UTF-8 is read as UTF-8 all the same, and a
# lone 0xC3 is dropped, not taken for Alt+C (the check box stays unchecked).
tmux_start -t screen -e LANG=C -e LC_ALL=C -- "$FORMS_DEMO" "$work/out-c"
wait_for "lqqq" "C locale: frame drawn with the line-drawing set"
tmux_screen -e | grep -qF $'\x0elqqq' || tmux_fail "C locale: the frame is not in the line-drawing set"
tmux_type "abc"
tmux_bytes c3 a0
wait_for "abca" "C locale: typed text"
tmux_bytes c3
sleep 0.3
tmux_keys M-x
expect_exit 0
printf 'Name=abc\x85\r\nCheck=0\r\nNotes=\r\nKeyDown -\r\n' >"$work/expected"
cmp "$work/expected" "$work/out-c" || tmux_fail "C locale: the texts written differ"

# SIGTERM and SIGHUP give the terminal back and end the program by the signal; so does a
# crash (SIGSEGV), whose exit status depends on what reports it (a sanitizer, or the default).
for signal in TERM HUP SEGV; do
  tmux_start -t xterm -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -- "$FORMS_DEMO"
  wait_for "Forms demo" "SIG$signal: start"
  kill -"$signal" "$(tmux_pid)"
  case $signal in
    TERM) expect_exit 143 ;;
    HUP) expect_exit 129 ;;
    SEGV)
      status=$(tmux_wait_exit) || tmux_fail "SIGSEGV: the demo did not end"
      [ "$status" != 0 ] || tmux_fail "SIGSEGV: exit status 0"
      tmux_tty_restored || tmux_fail "SIGSEGV: the tty modes were not restored"
      ! tmux_screen | grep -qF "Forms demo" || tmux_fail "SIGSEGV: the form is still on the screen"
      ;;
  esac
done

# A terminal type without a description is reported, and the tty is left alone.
tmux_start -t no-such-terminal -- "$FORMS_DEMO"
status=$(tmux_wait_exit) || tmux_fail "unknown terminal: the demo did not end"
[ "$status" = 1 ] || tmux_fail "unknown terminal: exit status $status, expected 1"
tmux_screen -a | grep -qF "unknown terminal type 'no-such-terminal'" ||
  tmux_fail "unknown terminal: no message"
tmux_tty_restored || tmux_fail "unknown terminal: the tty modes changed"

echo "forms_demo: all passed"
