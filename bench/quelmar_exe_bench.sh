#!/usr/bin/env bash
# QUELMAR.EXE's figures: its size and QUELMAR.ZIP's; the memory it needs with a 1 MiB
# TSTHOST.MAC open in the viewer (the runtime's own report, asked for by DOSRT_MEMORY); in
# DOSBox, the time to its first frame (KEYFEED's dump at the first key request) less that to a
# batch line at the same place, and Create Macro on the 1 MiB file (less a start that only
# quits) beside OSPRIND.COM removing a block of the same file (less an empty DOSBox start),
# best of $runs each. Prints figures; checks only that the runs did what they were timed for.
#   bench/quelmar_exe_bench.sh [BUILD_DIR]
set -euo pipefail
here=$(dirname "$0")
source "$here/macro_file.sh"
source "$here/dosbox_run.sh"

build=$(realpath "${1:-build/release}")
exe=$build/quelmar/QUELMAR.EXE
zip=$build/QUELMAR.ZIP
com=$build/osprind/OSPRIND.COM
keyfeed=$build/tests/dos/keyfeed/KEYFEED.COM
[[ -f $keyfeed ]] || keyfeed=$build/bench/KEYFEED.COM
station=$(realpath "$here/../station")
runs=5
for file in "$exe" "$zip" "$com" "$keyfeed"; do
  [[ -f $file ]] || { echo "no $file: build with g++-multilib" >&2; exit 2; }
done

dosbox_setup quelmar_exe_bench
cp "$exe" "$work/c/QUELMAR.EXE"
cp "$com" "$work/c/OSPRIND.COM"
cp "$keyfeed" "$work/c/KEYFEED.COM"
macro_file 1 "$work/source.mac"
bench_prepare() {
  cp "$station/QUELMAR.CFG" "$station/TSTHOST.CRN" "$work/c/"
  cp "$work/source.mac" "$work/c/TSTHOST.MAC"
  rm -rf "$work/c/WORK" "$work/c/"*.BAK "$work/c/"*.SCR "$work/c/MEM.TXT" "$work/c/RESULT.TXT"
  sync
}
# Alt+X, Alt+F, Alt+M, Esc and Enter as KEYFEED gives them.
alt_x='key 2D 00' alt_f='key 21 00' alt_m='key 32 00' esc='key 01 1B' enter='key 1C 0D'
key_script_lines() { local name=$1; shift; printf '%s\r\n' "$@" > "$work/c/$name"; }
feeding() { echo "KEYFEED.COM $1 >NUL"; }

echo "QUELMAR.EXE: $(stat -c %s "$exe") bytes; QUELMAR.ZIP: $(stat -c %s "$zip") bytes"

# The memory: the viewer opened on TSTHOST.MAC, closed, and the form quit.
key_script_lines VIEW.KEY "$alt_f" "dump VIEW.SCR" "$esc" "final 2D 00"
bench_prepare
run_dosbox "SET DOSRT_MEMORY=1" "$(feeding VIEW.KEY)" "QUELMAR.EXE >MEM.TXT" "KEYFEED.COM /U >NUL"
# The dump's characters are its even bytes: the viewer shows the file's first block.
perl -0777 -ne 'print map { substr $_, 0, 1 } unpack "(a2)2000", $_' "$work/c/VIEW.SCR" |
  grep -q ':M0 2' || { echo "the viewer did not show TSTHOST.MAC" >&2; exit 1; }
[[ -s $work/c/MEM.TXT ]] || { echo "QUELMAR.EXE gave no memory report" >&2; exit 1; }
echo "with the $(stat -c %s "$work/source.mac")-byte TSTHOST.MAC in the viewer:"
tr -d '\r' < "$work/c/MEM.TXT" | sed 's/^/  /'

# The first frame is dumped when the form first asks for a key; Alt+X then ends it.
key_script_lines FIRST.KEY "dump FIRST.SCR" "final 2D 00"
mark=$(time_until MARK.TXT "$(feeding FIRST.KEY)" "ECHO x>MARK.TXT" "KEYFEED.COM /U >NUL")
frame=$(time_until FIRST.SCR "$(feeding FIRST.KEY)" "QUELMAR.EXE" "KEYFEED.COM /U >NUL")

# Create Macro with one file typed into the file box, then Alt+X; beside a start that only quits.
key_script_lines QUIT.KEY "$alt_x"
key_script_lines CREATE.KEY "text A.ZIP" "$enter" "$alt_m" "dump CREATED.SCR" "final 2D 00"
quit=$(dosbox_time "$(feeding QUIT.KEY)" "QUELMAR.EXE" "KEYFEED.COM /U >NUL")
create=$(dosbox_time "$(feeding CREATE.KEY)" "QUELMAR.EXE" "IF ERRORLEVEL 1 GOTO END" \
  "ECHO done>RESULT.TXT" ":END" "KEYFEED.COM /U >NUL")
[[ -s $work/c/RESULT.TXT && -s $work/c/CREATED.SCR ]] || { echo "Create Macro did not end with 0" >&2; exit 1; }
(( $(stat -c %s "$work/c/TSTHOST.MAC") > $(stat -c %s "$work/source.mac") )) ||
  { echo "Create Macro did not add its block" >&2; exit 1; }

empty=$(dosbox_time "REM nothing")
osprind=$(dosbox_time "OSPRIND.COM TSTHOST.MAC :M$middle >NUL" \
  "IF ERRORLEVEL 1 GOTO END" "ECHO done>RESULT.TXT" ":END")
[[ -s $work/c/RESULT.TXT ]] || { echo "OSPRIND.COM did not end with exit code 0" >&2; exit 1; }

printf 'DOSBox cycles=max; best of %d; TSTHOST.MAC %d blocks, OSPRIND.COM removes :M%d\n' \
  "$runs" "$blocks" "$middle"
awk -v m="$mark" -v f="$frame" -v q="$quit" -v c="$create" -v e="$empty" -v o="$osprind" 'BEGIN {
  printf "%-50s %8s\n", "", "seconds"
  printf "%-50s %8.3f\n", "first frame (less a batch line at the same place)", f - m
  printf "%-50s %8.3f\n", "Create Macro (less a start that only quits)", c - q
  printf "%-50s %8.3f\n", "OSPRIND.COM (less an empty DOSBox start)", o - e
  if (o - e > 0) printf "Create Macro / OSPRIND.COM = %.2f (target: at most 1.50)\n", (c - q) / (o - e)
}'
