#!/usr/bin/env bash
# Makes docs/quelmar-dos.png, the picture of QUELMAR.EXE in the README: builds it as ./run
# does, starts it from a copy of station/ mounted as C: in a real DOSBox window on a virtual X
# screen (Xvfb), types the same transfer list as scripts/screenshot.sh with xdotool, and
# photographs the DOSBox window. A DOS screen cannot be read back as text, so the script waits
# for the window to stop changing instead; the text cursor blinks, so two runs may differ in
# that one cell.
#   scripts/dos-screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
output=${1:-docs/quelmar-dos.png}
case $output in /*) ;; *) output=$root/$output ;; esac

source scripts/xshot.sh
source scripts/station.sh
ensure_packages
ensure_debian_packages --no-install-recommends xvfb xdotool imagemagick x11-utils

cmake -S . -B "$station_build" -DCMAKE_BUILD_TYPE=Release -DQUELMAR_TESTS=OFF >/dev/null
cmake --build "$station_build" --target quelmar_exe -j"$(build_jobs)"
program=$(dos_program_file QUELMAR.EXE)
[ -n "$program" ] || { echo "dos-screenshot: this build makes no QUELMAR.EXE" >&2; exit 1; }

shot_tmp=$(mktemp -d)
xvfb_pid=
dosbox_pid=
cleanup() {
  [ -z "$dosbox_pid" ] || kill "$dosbox_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$shot_tmp"
}
trap cleanup EXIT

cp -r station/. "$shot_tmp/station"
cp "$program" "$shot_tmp/station/QUELMAR.EXE"

# The 640 x 400 text screen drawn twice as large, so that the 8 x 16 letters read easily; no
# sound card, and the US keyboard that xdotool types for.
cat >"$shot_tmp/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
[render]
aspect=false
scaler=normal2x forced
[dos]
keyboardlayout=none
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
@echo off
mount c "$shot_tmp/station"
c:
QUELMAR
CONF

start_xvfb 1600x1000x24
HOME=$shot_tmp SDL_AUDIODRIVER=dummy dosbox -conf "$shot_tmp/dosbox.conf" >"$shot_tmp/dosbox.log" 2>&1 &
dosbox_pid=$!

dosbox_window() { xdotool search --sync --onlyvisible --pid "$dosbox_pid" 2>/dev/null | head -n1; }
poll 20 "the DOSBox window" test -n "$(dosbox_window)"
window=$(dosbox_window)
xdotool windowfocus --sync "$window"
# DOSBox starts, then QUELMAR draws its form: both are done once the window stays the same.
sleep 2
poll 20 "the form" window_settled "$window" 0.5

# A small transfer list: three names typed into "File", the second one then unmarked.
keys() { xdotool key --window "$window" --delay 60 "$@"; }
for name in 'FILE1.ZIP' 'C:\UPLOAD\FILE2.ZIP' 'FILE3.ZIP'; do
  xdotool type --window "$window" --delay 60 "$name"
  keys Return
done
keys Tab Up Return

poll 20 "DOSBox to settle" window_settled "$window" 0.5
save_picture "$output"
