#!/usr/bin/env bash
# Makes docs/quelmar.png, the picture of the form in the README: builds QUELMAR as ./run does,
# starts it in a copy of station/ inside a real xterm on a virtual X screen (Xvfb), types a
# small transfer list, and photographs the xterm window. tmux runs inside the xterm only to
# type the keys and to tell when the screen shows what is expected; its status line is off.
#   scripts/screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
output=${1:-docs/quelmar.png}
case $output in /*) ;; *) output=$root/$output ;; esac

source scripts/xshot.sh
ensure_packages
ensure_debian_packages --no-install-recommends xvfb xterm imagemagick fonts-dejavu-core x11-utils

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUELMAR_TESTS=OFF >/dev/null
cmake --build "$build" --target quelmar -j"$(build_jobs)"
quelmar=$root/$build/quelmar/quelmar

shot_tmp=$(mktemp -d)
socket=quelmar-shot-$$
xvfb_pid=
xterm_pid=
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  [ -z "$xterm_pid" ] || kill "$xterm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$shot_tmp"
}
trap cleanup EXIT

cp -r station/. "$shot_tmp/station"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

start_xvfb 1280x800x24

# The standard 16-colour text palette of a VGA screen, in the terminal's colour order.
palette=(000000 AA0000 00AA00 AA5500 0000AA AA00AA 00AAAA AAAAAA
         555555 FF5555 55FF55 FFFF55 5555FF FF55FF 55FFFF FFFFFF)
resources=(-xrm 'XTerm*metaSendsEscape: true' -xrm 'XTerm*internalBorder: 0')
for i in "${!palette[@]}"; do
  resources+=(-xrm "XTerm*color$i: #${palette[$i]}")
done

printf 'set -g status off\nset -g default-terminal tmux-256color\nset -sg escape-time 0\n' \
  >"$shot_tmp/tmux.conf"
cat >"$shot_tmp/inside.sh" <<EOF
echo "\$WINDOWID" >"$shot_tmp/window"
exec tmux -L "$socket" -f "$shot_tmp/tmux.conf" new-session -s shot -c "$shot_tmp/station" "exec '$quelmar'"
EOF
xterm -tn xterm-256color -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 14 -u8 -bg black -fg '#AAAAAA' \
  "${resources[@]}" -e bash "$shot_tmp/inside.sh" >"$shot_tmp/xterm.log" 2>&1 &
xterm_pid=$!

screen_has() { tmux -L "$socket" capture-pane -p -t shot | grep -qF -- "$1"; }
poll 20 "the form" screen_has "Create Macro"

# A small transfer list: three names typed into "File", the second one then unmarked.
keys() { tmux -L "$socket" send-keys -t shot "$@"; }
for name in 'FILE1.ZIP' 'C:\UPLOAD\FILE2.ZIP' 'FILE3.ZIP'; do
  keys -l "$name"
  keys Enter
  poll 5 "$name in the list" screen_has "$name"
done
keys Tab
keys Up
keys Enter
poll 5 "the second name unmarked" screen_has "  C:\\UPLOAD\\FILE2.ZIP"

poll 10 "the terminal to settle" window_settled "$(cat "$shot_tmp/window")"
save_picture "$output"
keys M-x
