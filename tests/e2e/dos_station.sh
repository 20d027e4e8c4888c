#!/usr/bin/env bash
# scripts/dos-station.sh as far as it runs without a screen: the configuration it gives DOSBox
# mounts the folder as C:, makes C: current and says whether QUELMAR.EXE is there; and DOSBox,
# headless, started with it, is on that folder.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
folder="$tmp/a station"
mkdir "$folder"
script=$SOURCE_DIR/scripts/dos-station.sh

bash "$script" --print "$folder" >"$tmp/empty.conf"
grep -qx '\[autoexec\]' "$tmp/empty.conf" || fail "no autoexec section"
grep -qxF "mount c \"$folder\"" "$tmp/empty.conf" || fail "the folder is not mounted as C:"
[ "$(grep -n -x 'c:' "$tmp/empty.conf" | cut -d: -f1)" -gt "$(grep -n '^mount c' "$tmp/empty.conf" | cut -d: -f1)" ] ||
  fail "C: is not made current after the mount"
grep -q 'QUELMAR.EXE manca' "$tmp/empty.conf" || fail "no word that QUELMAR.EXE is missing"

printf 'stand-in' >"$folder/quelmar.exe"
bash "$script" --print "$folder" >"$tmp/ready.conf"
grep -q 'QUELMAR avvia il modulo' "$tmp/ready.conf" || fail "QUELMAR.EXE in the folder not named"
! grep -q 'manca' "$tmp/ready.conf" || fail "QUELMAR.EXE called missing though it is there"

status=0
bash "$script" --bad >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown option: exit $status, expected 2"

if ! command -v dosbox >/dev/null; then
  echo "skipped: no dosbox to start with the configuration" >&2
  exit 77
fi
mkdir "$tmp/home"
HOME=$tmp/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 \
  dosbox -conf "$tmp/ready.conf" -c 'if exist QUELMAR.EXE echo ready>RESULT.TXT' -c exit \
  >"$tmp/dosbox.log" 2>&1 || { cat "$tmp/dosbox.log" >&2; fail "DOSBox did not end by itself"; }
result=$(find "$folder" -maxdepth 1 -iname RESULT.TXT -print -quit)
[ -n "$result" ] || { cat "$tmp/dosbox.log" >&2; fail "DOSBox was not on the folder with QUELMAR.EXE"; }
grep -q ready "$result" || fail "DOSBox did not see QUELMAR.EXE on C:"
echo "dos station: ok"
