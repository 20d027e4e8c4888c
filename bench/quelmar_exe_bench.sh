#!/usr/bin/env bash
# QUELMAR.EXE's figures: its size and QUELMAR.ZIP's; the memory it needs with a 1 MiB
# TSTHOST.MAC open in the viewer (the runtime's own report, asked for by DOSRT_MEMORY); then in
# DOSBox, at cycles=max and at the fixed speed of a fast 386 (cycles=fixed 24000, where a time
# is a count of emulated instructions): the time to the first frame (KEYFEED's dump at the
# first key request) less that to a batch line at the same place; Create Macro on the 1 MiB
# file (less a start that only quits) beside OSPRIND.COM removing a block of the same file
# (less an empty DOSBox start); the viewer on that file (its opening, one typed character
# beside a key that does nothing, Ctrl+F2), Load File of a list of 1,000 names, each from KEYFEED's dumps before and after it;
# `QUELMAR create` on the 1 MiB file; and at the fixed speed OSPRIND.COM's instructions per
# byte of the file beside COPYBACK.COM's, the least rewrite through DOS. Best of $runs each.
# Prints figures; checks only that the runs did what they were timed for.
#   bench/quelmar_exe_bench.sh [BUILD_DIR]
set -euo pipefail
here=$(dirname "$0")
source "$here/macro_file.sh"
source "$here/dosbox_run.sh"

build=$(realpath "${1:-build/release}")
exe=$build/quelmar/QUELMAR.EXE
zip=$build/QUELMAR.ZIP
com=$build/osprind/OSPRIND.COM
copyback=$build/bench/COPYBACK.COM
keyfeed=$build/tests/dos/keyfeed/KEYFEED.COM
[[ -f $keyfeed ]] || keyfeed=$build/bench/KEYFEED.COM
station=$(realpath "$here/../station")
fixed_speed=24000
for file in "$exe" "$zip" "$com" "$copyback" "$keyfeed"; do
  [[ -f $file ]] || { echo "no $file: build with g++-multilib" >&2; exit 2; }
done

dosbox_setup quelmar_exe_bench
cp "$exe" "$work/c/QUELMAR.EXE"
cp "$com" "$work/c/OSPRIND.COM"
cp "$copyback" "$work/c/COPYBACK.COM"
cp "$keyfeed" "$work/c/KEYFEED.COM"
macro_file 1 "$work/source.mac"
size=$(stat -c %s "$work/source.mac")
bench_prepare() {
  cp "$station/QUELMAR.CFG" "$station/TSTHOST.CRN" "$work/c/"
  cp "$work/source.mac" "$work/c/TSTHOST.MAC"
  rm -rf "$work/c/WORK" "$work/c/"*.BAK "$work/c/"*.SCR "$work/c/MEM.TXT" "$work/c/RESULT.TXT" \
    "$work/c/OUT.MAC"
  mkdir "$work/c/WORK"
  awk 'BEGIN { for (i = 0; i < 1000; i++) printf "C:\\UPLOAD\\FILE%d.ZIP\r\n", i }' \
    > "$work/c/WORK/LISTA1K.LST"
  printf 'A.ZIP\r\n' > "$work/c/WORK/ONE.LST"
  sync
}
# Alt+X, Alt+F, Alt+M, Alt+L, Esc, Enter, a typed X and Ctrl+F2 as KEYFEED gives them.
alt_x='key 2D 00' alt_f='key 21 00' alt_m='key 32 00' alt_l='key 26 00' esc='key 01 1B'
enter='key 1C 0D' typed_x='key 2D 58' ctrl_f2='key 5F 00' f11='key 85 00'
key_script_lines() { local name=$1; shift; printf '%s\r\n' "$@" > "$work/c/$name"; }
feeding() { echo "KEYFEED.COM $1 >NUL"; }
set_cycles() { sed -i "s/^cycles=.*/cycles=$1/" "$work/dosbox.conf"; }

# Seconds from DOSBox's start until each of the files appears, best of $runs for each.
times_until() {
  local files=("$@") best=() start pid i t run
  for (( run = 0; run < runs; run++ )); do
    prepare_run
    start=$(date +%s.%N)
    run_dosbox "${batch[@]}" &
    pid=$!
    for i in "${!files[@]}"; do
      until [[ -s $work/c/${files[i]} ]] || ! kill -0 "$pid" 2> /dev/null; do sleep 0.002; done
      t=$(seconds_since "$start")
      [[ -s $work/c/${files[i]} ]] || t=nan
      if [[ -z ${best[i]:-} ]] || awk -v a="$t" -v b="${best[i]}" 'BEGIN { exit !(a < b) }'; then
        best[i]=$t
      fi
    done
    wait "$pid" || true
  done
  echo "${best[@]}"
}

echo "QUELMAR.EXE: $(stat -c %s "$exe") bytes; QUELMAR.ZIP: $(stat -c %s "$zip") bytes"
echo "target for the viewer's heap: $(( size * 5 / 4 + 65536 )) bytes (1.25 x the file + 64 KiB)"

# The memory: the viewer opened on TSTHOST.MAC, a character typed, the file saved, the viewer
# closed and the form quit.
key_script_lines VIEW.KEY "$alt_f" "dump VIEW.SCR" "$typed_x" "$ctrl_f2" "$esc" "final 2D 00"
bench_prepare
run_dosbox "SET DOSRT_MEMORY=1" "$(feeding VIEW.KEY)" "QUELMAR.EXE >MEM.TXT" "KEYFEED.COM /U >NUL"
# The dump's characters are its even bytes: the viewer shows the file's first block.
perl -0777 -ne 'print map { substr $_, 0, 1 } unpack "(a2)2000", $_' "$work/c/VIEW.SCR" |
  grep -q ':M0 2' || { echo "the viewer did not show TSTHOST.MAC" >&2; exit 1; }
[[ -s $work/c/MEM.TXT ]] || { echo "QUELMAR.EXE gave no memory report" >&2; exit 1; }
(( $(stat -c %s "$work/c/TSTHOST.MAC") == size + 1 )) ||
  { echo "the viewer did not save the typed character" >&2; exit 1; }
echo "with the $size-byte TSTHOST.MAC opened, edited and saved in the viewer:"
tr -d '\r' < "$work/c/MEM.TXT" | sed 's/^/  /'

key_script_lines FIRST.KEY "dump FIRST.SCR" "final 2D 00"
key_script_lines QUIT.KEY "$alt_x"
key_script_lines CREATE.KEY "text A.ZIP" "$enter" "$alt_m" "dump CREATED.SCR" "final 2D 00"
# F11 does nothing in the viewer: its interval is what every key costs around its own work
# (KEYFEED's dump of the screen, the frame drawn again).
key_script_lines EDIT.KEY "dump START.SCR" "$alt_f" "dump OPENED.SCR" "$f11" "dump IDLE.SCR" \
  "$typed_x" "dump TYPED.SCR" "$ctrl_f2" "dump SAVED.SCR" "$esc" "final 2D 00"
key_script_lines LOAD.KEY "dump BEFORE.SCR" "$alt_l" "text LISTA1K.LST" "$enter" "$enter" \
  "dump LOADED.SCR" "final 2D 00"

# One pass of the timed runs at the speed that the configuration has; prints its lines.
timed_pass() {
  local label=$1 mark frame quit create empty osprind copy command viewer load
  mark=$(time_until MARK.TXT "$(feeding FIRST.KEY)" "ECHO x>MARK.TXT" "KEYFEED.COM /U >NUL")
  frame=$(time_until FIRST.SCR "$(feeding FIRST.KEY)" "QUELMAR.EXE" "KEYFEED.COM /U >NUL")

  quit=$(dosbox_time "$(feeding QUIT.KEY)" "QUELMAR.EXE" "KEYFEED.COM /U >NUL")
  create=$(dosbox_time "$(feeding CREATE.KEY)" "QUELMAR.EXE" "IF ERRORLEVEL 1 GOTO END" \
    "ECHO done>RESULT.TXT" ":END" "KEYFEED.COM /U >NUL")
  [[ -s $work/c/RESULT.TXT && -s $work/c/CREATED.SCR ]] ||
    { echo "Create Macro did not end with 0" >&2; exit 1; }
  (( $(stat -c %s "$work/c/TSTHOST.MAC") > size )) ||
    { echo "Create Macro did not add its block" >&2; exit 1; }

  command=$(dosbox_time "QUELMAR.EXE create --yes --list ONE.LST >NUL" "IF ERRORLEVEL 1 GOTO END" \
    "ECHO done>RESULT.TXT" ":END")
  [[ -s $work/c/RESULT.TXT ]] || { echo "QUELMAR create did not end with 0" >&2; exit 1; }
  (( $(stat -c %s "$work/c/TSTHOST.MAC") > size )) ||
    { echo "QUELMAR create did not add its block" >&2; exit 1; }

  empty=$(dosbox_time "REM nothing")
  osprind=$(dosbox_time "OSPRIND.COM TSTHOST.MAC :M$middle >NUL" \
    "IF ERRORLEVEL 1 GOTO END" "ECHO done>RESULT.TXT" ":END")
  [[ -s $work/c/RESULT.TXT ]] || { echo "OSPRIND.COM did not end with exit code 0" >&2; exit 1; }
  copy=$(dosbox_time "COPYBACK.COM TSTHOST.MAC OUT.MAC" "IF ERRORLEVEL 1 GOTO END" \
    "ECHO done>RESULT.TXT" ":END")
  cmp -s "$work/source.mac" "$work/c/OUT.MAC" || { echo "COPYBACK.COM did not copy" >&2; exit 1; }

  batch=("$(feeding EDIT.KEY)" "QUELMAR.EXE" "KEYFEED.COM /U >NUL")
  viewer=$(times_until START.SCR OPENED.SCR IDLE.SCR TYPED.SCR SAVED.SCR)
  (( $(stat -c %s "$work/c/TSTHOST.MAC") == size + 1 )) ||
    { echo "the viewer did not save the typed line" >&2; exit 1; }
  batch=("$(feeding LOAD.KEY)" "QUELMAR.EXE" "KEYFEED.COM /U >NUL")
  load=$(times_until BEFORE.SCR LOADED.SCR)
  perl -0777 -ne 'print map { substr $_, 0, 1 } unpack "(a2)2000", $_' "$work/c/LOADED.SCR" |
    grep -q 'FILE0.ZIP' || { echo "Load File did not load the list" >&2; exit 1; }

  printf '%s; best of %d; TSTHOST.MAC %d bytes, %d blocks, OSPRIND.COM removes :M%d\n' \
    "$label" "$runs" "$size" "$blocks" "$middle"
  awk -v m="$mark" -v f="$frame" -v q="$quit" -v c="$create" -v e="$empty" -v o="$osprind" \
    -v x="$command" -v k="$copy" -v v="$viewer" -v l="$load" -v bytes="$size" \
    -v speed="$2" 'BEGIN {
    split(v, vt, " "); split(l, lt, " ")
    printf "  %-52s %8s\n", "", "seconds"
    printf "  %-52s %8.3f\n", "first frame (less a batch line at the same place)", f - m
    printf "  %-52s %8.3f\n", "Create Macro (less a start that only quits)", c - q
    printf "  %-52s %8.3f\n", "OSPRIND.COM removing a block (less an empty start)", o - e
    printf "  %-52s %8.3f\n", "QUELMAR create (less an empty start)", x - e
    printf "  %-52s %8.3f\n", "the viewer: Macro File, the file read and shown", vt[2] - vt[1]
    printf "  %-52s %8.3f\n", "the viewer: F11, a key that does nothing", vt[3] - vt[2]
    printf "  %-52s %8.3f\n", "the viewer: one typed character", vt[4] - vt[3]
    printf "  %-52s %8.3f\n", "  the same less the key that does nothing", vt[4] - vt[3] - (vt[3] - vt[2])
    printf "  %-52s %8.3f\n", "the viewer: Ctrl+F2, the file saved", vt[5] - vt[4]
    printf "  %-52s %8.3f\n", "Load File of 1,000 names (its two boxes typed)", lt[2] - lt[1]
    printf "  %-52s %8.3f\n", "COPYBACK.COM, the file read and written back", k - e
    if (o - e > 0) {
      printf "  Create Macro / OSPRIND.COM = %.2f (target: at most 1.50)\n", (c - q) / (o - e)
      printf "  QUELMAR create / OSPRIND.COM = %.2f (target: at most 1.50)\n", (x - e) / (o - e)
      printf "  viewer opening / OSPRIND.COM = %.2f, saving / OSPRIND.COM = %.2f (targets: at most 2)\n",
        (vt[2] - vt[1]) / (o - e), (vt[5] - vt[4]) / (o - e)
    }
    if (speed > 0) {
      printf "  instructions per byte of the file: OSPRIND.COM %.1f, COPYBACK.COM %.1f\n",
        (o - e) * speed * 1000 / bytes, (k - e) * speed * 1000 / bytes
    }
  }'
}

runs=3
set_cycles max
timed_pass "DOSBox cycles=max" 0
# At a fixed speed a run takes as long each time: fewer runs do.
runs=2
set_cycles "fixed $fixed_speed"
timed_pass "DOSBox cycles=fixed $fixed_speed (about a fast 386)" "$fixed_speed"
