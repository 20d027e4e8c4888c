#!/usr/bin/env bash
# Opens DOSBox on the station folder station-work/, as drive C: and the current drive, with
# QUELMAR.EXE and OSPRIND.COM put there by the build as ./run puts them: for an operator who
# runs TstHost in DOSBox on this desktop.
#   scripts/dos-station.sh                   build, prepare station-work/, open DOSBox
#   scripts/dos-station.sh --print [FOLDER]  print the DOSBox configuration for FOLDER
#                                            (station-work/ by default); nothing built or run
set -euo pipefail
cd "$(dirname "$0")/.."

# The configuration that DOSBox adds to the user's own: the folder on C:, and a note.
dosbox_config() {
  local folder=$1 ready
  ready=$(find "$folder" -mindepth 1 -maxdepth 1 -iname QUELMAR.EXE -print -quit 2>/dev/null || true)
  printf '[autoexec]\n@echo off\nmount c "%s"\nc:\necho.\n' "$folder"
  if [ -n "$ready" ]; then
    printf 'echo Stazione su C:. QUELMAR avvia il modulo, OSPRIND.COM serve a TstHost.\n'
  else
    printf 'echo Stazione su C:. QUELMAR.EXE manca: questa build non lo crea.\n'
  fi
  printf 'echo File cambiati fuori da DOSBox: RESCAN (o Ctrl+F4) prima di leggerli.\n'
  printf 'echo.\n'
}

if [ "${1:-}" = --print ]; then
  folder=$(realpath -m "${2:-station-work}")
  dosbox_config "$folder"
  exit 0
fi
[ $# -eq 0 ] || { echo "usage: scripts/dos-station.sh [--print [FOLDER]]" >&2; exit 2; }

source scripts/station.sh
build_release
prepare_station
[ -n "$(dos_program_file QUELMAR.EXE)" ] ||
  echo "dos-station: DOSBox opens without QUELMAR.EXE, which this build does not make" >&2
conf=$(mktemp --suffix=.conf)
trap 'rm -f "$conf"' EXIT
dosbox_config "$PWD/station-work" >"$conf"
# -userconf keeps the user's own DOSBox settings; ours only adds the start-up commands.
dosbox -userconf -conf "$conf"
