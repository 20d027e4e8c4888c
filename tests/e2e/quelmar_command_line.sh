#!/usr/bin/env bash
# QUELMAR's command line and its terminal check: --help and --version answer on stdout with
# status 0, an unknown option or an argument gets the usage on stderr and status 1, and without
# a terminal on standard input or output the program says so in one line on stderr, ends with
# status 1 and writes nothing on stdout (no control codes in a file).
set -euo pipefail
source "$E2E_LIB/tmux.sh"
: "${QUELMAR:?QUELMAR must name the quelmar binary}"

tmp=$(mktemp -d)
trap 'tmux_cleanup; rm -rf "$tmp"' EXIT
cd "$tmp"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run NAME STATUS ARGS...: runs quelmar with stdin from /dev/null, records stdout and stderr
run() {
  local name=$1 want=$2 status=0
  shift 2
  "$QUELMAR" "$@" </dev/null >"$name.out" 2>"$name.err" || status=$?
  [ "$status" = "$want" ] || fail "quelmar $* ended with $status, expected $want"
}

run help 0 --help
grep -q '^Usage: quelmar' help.out || fail "--help printed no usage: $(cat help.out)"
[ ! -s help.err ] || fail "--help wrote to stderr"

run version 0 --version
grep -qx 'quelmar [0-9][0-9.]*' version.out || fail "--version printed $(cat version.out)"
[ ! -s version.err ] || fail "--version wrote to stderr"

for bad in --colour -q TSTHOST.MAC; do
  run bad 1 "$bad"
  [ ! -s bad.out ] || fail "$bad wrote to stdout"
  grep -q '^Usage: quelmar' bad.err || fail "$bad: no usage on stderr"
  grep -qF "'$bad'" bad.err || fail "$bad: the argument is not named"
done

# no terminal on stdin (and none on stdout either)
run notty 1
[ ! -s notty.out ] || fail "without a terminal something was written on stdout"
[ "$(wc -l <notty.err)" = 1 ] || fail "expected one line on stderr, got: $(cat notty.err)"
grep -q 'not a terminal' notty.err || fail "stderr says: $(cat notty.err)"
[ ! -e QUELMAR.CFG ] || fail "the form was loaded without a terminal"

# a terminal on stdin, stdout into a file: `quelmar > file`
tmux_start -C "$tmp" -- bash -c "\"\$0\" >screen.out 2>screen.err" "$QUELMAR"
status=$(tmux_wait_exit) || tmux_fail "quelmar > file did not end"
[ "$status" = 1 ] || fail "quelmar > file ended with $status, expected 1"
[ ! -s screen.out ] || fail "quelmar > file wrote $(wc -c <screen.out) bytes into the file"
[ "$(wc -l <screen.err)" = 1 ] || fail "expected one line on stderr, got: $(cat screen.err)"
grep -q 'standard output is not a terminal' screen.err || fail "stderr says: $(cat screen.err)"
tmux_tty_restored || fail "the terminal's modes changed"
echo "ok"
