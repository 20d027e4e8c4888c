# Sourced by the DOSBox benches. dosbox_setup NAME makes $work (removed at exit) with C:\ in
# $work/c and a DOSBox configuration at full speed without sound; then
#   run_dosbox LINE...          one DOSBox start that runs the batch lines given
#   dosbox_time LINE...         seconds of such a start, best of $runs
#   time_until FILE LINE...     seconds from DOSBox's start until C:\FILE appears, best of $runs
# Before each timed run bench_prepare is called when the bench defines it.
dosbox_setup() {
  command -v dosbox > /dev/null || { echo "needs dosbox" >&2; exit 2; }
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/c" "$work/home"
  cat > "$work/dosbox.conf" <<'CONF'
[sdl]
output=surface
[cpu]
core=auto
cycles=max
[dosbox]
memsize=16
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
CONF
}

run_dosbox() {
  printf '%s\r\n' "$@" > "$work/c/RUN.BAT"
  HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    dosbox -conf "$work/dosbox.conf" -c "mount c \"$work/c\"" -c "c:" -c "call RUN.BAT" \
    -c exit > /dev/null 2>&1
}

prepare_run() { if declare -F bench_prepare > /dev/null; then bench_prepare; fi; }

# Keeps the smaller of $best and $1 in best.
keep_best() {
  if [[ -z $best ]] || awk -v a="$1" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$1; fi
}

seconds_since() { awk -v s="$1" -v e="$(date +%s.%N)" 'BEGIN { printf "%.3f", e - s }'; }

dosbox_time() {
  local best="" start
  for _ in $(seq "$runs"); do
    prepare_run
    start=$(date +%s.%N)
    run_dosbox "$@"
    keep_best "$(seconds_since "$start")"
  done
  echo "$best"
}

time_until() {
  local file=$1 best="" start t pid
  shift
  for _ in $(seq "$runs"); do
    prepare_run
    rm -f "$work/c/$file"
    start=$(date +%s.%N)
    run_dosbox "$@" &
    pid=$!
    until [[ -s $work/c/$file ]] || ! kill -0 "$pid" 2> /dev/null; do sleep 0.002; done
    t=$(seconds_since "$start")
    wait "$pid" || true
    keep_best "$t"
  done
  echo "$best"
}
