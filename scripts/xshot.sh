# Sourced by scripts/screenshot.sh and scripts/dos-screenshot.sh: a virtual X screen (Xvfb) to
# show the program on, and photographs of one window on it.
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

# Polls a command every 0.1 s for at most `seconds`; stops the script when it never succeeds.
poll() {
  local seconds=$1 what=$2
  shift 2
  local tries=$((seconds * 10))
  while ! "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "timed out waiting for $what" >&2; exit 1; }
    sleep 0.1
  done
}

# Starts Xvfb with a screen of the given size, sets DISPLAY, and puts its pid in xvfb_pid.
# The caller owns `shot_tmp` (a scratch folder) and stops xvfb_pid on exit.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$shot_tmp/display" >"$shot_tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll 10 "Xvfb" test -s "$shot_tmp/display"
  export DISPLAY=:$(head -n1 "$shot_tmp/display")
}

shoot_window() {
  import -display "$DISPLAY" -window "$1" -strip -define png:exclude-chunks=date,time "png:$2"
}

# Two pictures in a row that are the same mean the window has finished drawing; the second
# is left in $shot_tmp/b.png.
window_settled() {
  local window=$1 pause=${2:-0.2}
  shoot_window "$window" "$shot_tmp/a.png" && sleep "$pause" &&
    shoot_window "$window" "$shot_tmp/b.png" && cmp -s "$shot_tmp/a.png" "$shot_tmp/b.png"
}

# Writes the settled picture to `output`, making its folder.
save_picture() {
  mkdir -p "$(dirname "$1")"
  cp "$shot_tmp/b.png" "$1"
  echo "wrote $1"
}
