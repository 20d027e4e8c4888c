# Shared helpers for end-to-end tests that drive a program in a real terminal through tmux.
# Source it from a test script (which runs with `set -euo pipefail`):
#
#   source "$E2E_LIB/tmux.sh"
#
# Every start gets its own tmux server (tmux -L <unique socket>) with no user configuration,
# no status line and a window of exactly the size asked for (80 x 25 unless told otherwise).
# The program runs under a small shell that records its pid, its exit status and the tty
# modes before and after it, so that a test can check that the terminal was given back.
# The server and the temporary files are removed when the script exits (an EXIT trap that
# this file installs; a script with its own EXIT trap calls tmux_cleanup from it).
#
#   tmux_start [-x COLS] [-y ROWS] [-t TERM] [-e NAME=VALUE]... [-C DIR] -- COMMAND [ARG]...
#       Starts COMMAND in a new detached session. -t sets TERM for the program (default
#       "screen"), -e adds environment variables (e.g. -e LANG=C.UTF-8), -C its working
#       directory. The locale is the one -e gives, none of the caller's LANG and LC_*
#       (the C locale without one). A previous session of this script is stopped first.
#   tmux_keys KEY...        tmux key names: Enter Tab BTab Escape Up Down C-F2 M-x F4 ...
#   tmux_type TEXT          TEXT typed literally (UTF-8 is sent as UTF-8)
#   tmux_bytes HEX...       raw bytes, each a hex number: tmux_bytes 1b 5b 31 3b 35 51
#   tmux_screen [-e] [-a]   the pane as text, one line per row (-e: with colour sequences;
#                           -a: with the lines scrolled off the top, e.g. a message printed
#                           after the program ended, which the dead-pane notice pushes up)
#   tmux_row N              row N (0-based) of the pane
#   tmux_wait_for TEXT [SECONDS]   polls until the pane shows TEXT (a fixed string);
#                                  default 10 s; on timeout prints the pane, returns 1
#   tmux_wait_gone TEXT [SECONDS]  polls until TEXT is no longer shown
#   tmux_resize COLS ROWS   resizes the window (the program gets SIGWINCH)
#   tmux_pid                the program's pid
#   tmux_wait_exit [SECONDS]       waits for the program to end, prints its exit status;
#                                  returns 1 on timeout
#   tmux_tty_restored       true when the tty modes after the program equal those before
#   tmux_fail MESSAGE       prints MESSAGE and the pane to stderr, exits 1
#   tmux_stop               stops the server (the next tmux_start does it too)
#   tmux_cleanup            stops the server and removes the temporary files

source "$(dirname "${BASH_SOURCE[0]}")/locale.sh"
require_utf8_locale "tmux and the UTF-8 terminals"

TMUX_E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/e2e-tmux.XXXXXX")
TMUX_E2E_STARTS=0
TMUX_E2E_SOCKET=""
TMUX_E2E_RUN=""

tmux_cleanup() {
  tmux_stop
  rm -rf "$TMUX_E2E_DIR"
}
trap tmux_cleanup EXIT

tmux_stop() {
  if [ -n "$TMUX_E2E_SOCKET" ]; then
    tmux -L "$TMUX_E2E_SOCKET" kill-server 2>/dev/null || true
    TMUX_E2E_SOCKET=""
  fi
}

tmux_start() {
  local cols=80 rows=25 term=screen dir=$PWD
  local -a envs=()
  while [ $# -gt 0 ]; do
    case $1 in
      -x) cols=$2; shift 2 ;;
      -y) rows=$2; shift 2 ;;
      -t) term=$2; shift 2 ;;
      -e) envs+=("$2"); shift 2 ;;
      -C) dir=$2; shift 2 ;;
      --) shift; break ;;
      *) echo "tmux_start: unknown option $1" >&2; return 2 ;;
    esac
  done
  [ $# -gt 0 ] || { echo "tmux_start: no command" >&2; return 2; }
  tmux_stop
  TMUX_E2E_STARTS=$((TMUX_E2E_STARTS + 1))
  # A new session on a server that is still shutting down fails: one socket per start.
  TMUX_E2E_SOCKET="e2e-$$-$TMUX_E2E_STARTS-$RANDOM"
  TMUX_E2E_RUN="$TMUX_E2E_DIR/run$TMUX_E2E_STARTS"
  mkdir -p "$TMUX_E2E_RUN"
  local conf="$TMUX_E2E_RUN/tmux.conf"
  cat >"$conf" <<EOF
set -g status off
set -g remain-on-exit on
set -g default-terminal screen
set -g escape-time 0
EOF
  local wrapper="$TMUX_E2E_RUN/wrapper.sh"
  cat >"$wrapper" <<'EOF'
run=$1; shift
stty -g >"$run/stty.before"
(echo "$BASHPID" >"$run/pid"; exec "$@")
echo $? >"$run/status.tmp" && mv "$run/status.tmp" "$run/status"
stty -g >"$run/stty.after"
EOF
  local -a unset=()
  local name
  for name in $(compgen -e); do
    case $name in LANG | LANGUAGE | LC_*) unset+=(-u "$name") ;; esac
  done
  local -a command=(env "${unset[@]}" "TERM=$term" "${envs[@]}"
    bash "$wrapper" "$TMUX_E2E_RUN" "$@")
  local quoted
  quoted=$(printf '%q ' "${command[@]}")
  tmux -L "$TMUX_E2E_SOCKET" -f "$conf" new-session -d -s e2e -x "$cols" -y "$rows" \
    -c "$dir" "$quoted"
  local i
  for ((i = 0; i < 200; i++)); do
    [ -s "$TMUX_E2E_RUN/pid" ] && return 0
    sleep 0.05
  done
  echo "tmux_start: the program did not start" >&2
  return 1
}

tmux_keys() { tmux -L "$TMUX_E2E_SOCKET" send-keys -t e2e "$@"; }
tmux_type() { tmux -L "$TMUX_E2E_SOCKET" send-keys -t e2e -l -- "$1"; }
tmux_bytes() { tmux -L "$TMUX_E2E_SOCKET" send-keys -t e2e -H "$@"; }

tmux_screen() {
  local -a flags=(-p)
  while [ $# -gt 0 ]; do
    case $1 in
      -e) flags+=(-e) ;;
      -a) flags+=(-S -) ;;
      *) echo "tmux_screen: unknown option $1" >&2; return 2 ;;
    esac
    shift
  done
  tmux -L "$TMUX_E2E_SOCKET" capture-pane "${flags[@]}" -t e2e
}

tmux_row() { tmux_screen | sed -n "$(($1 + 1))p"; }

tmux_wait_for() {
  local text=$1 seconds=${2:-10} i
  for ((i = 0; i < seconds * 20; i++)); do
    tmux_screen | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  echo "tmux_wait_for: the screen never showed \"$text\":" >&2
  tmux_screen >&2 || true
  return 1
}

tmux_wait_gone() {
  local text=$1 seconds=${2:-10} i
  for ((i = 0; i < seconds * 20; i++)); do
    tmux_screen | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  echo "tmux_wait_gone: the screen still shows \"$text\":" >&2
  tmux_screen >&2 || true
  return 1
}

tmux_resize() { tmux -L "$TMUX_E2E_SOCKET" resize-window -t e2e -x "$1" -y "$2"; }

tmux_pid() { cat "$TMUX_E2E_RUN/pid"; }

tmux_wait_exit() {
  local seconds=${1:-10} i
  for ((i = 0; i < seconds * 20; i++)); do
    if [ -s "$TMUX_E2E_RUN/status" ] && [ -s "$TMUX_E2E_RUN/stty.after" ]; then
      cat "$TMUX_E2E_RUN/status"
      return 0
    fi
    sleep 0.05
  done
  echo "tmux_wait_exit: the program did not end within $seconds s" >&2
  return 1
}

tmux_tty_restored() {
  [ -s "$TMUX_E2E_RUN/stty.after" ] && cmp -s "$TMUX_E2E_RUN/stty.before" "$TMUX_E2E_RUN/stty.after"
}

tmux_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$TMUX_E2E_SOCKET" ]; then
    echo "--- screen:" >&2
    tmux_screen >&2 2>/dev/null || true
  fi
  exit 1
}
