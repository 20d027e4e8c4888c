# Station folders for the end-to-end tests. Source it from a test script:
#
#   source "$E2E_LIB/station.sh"
#
#   station_copy DIR        copies the sample station ($SOURCE_DIR/station) into DIR, a new
#                           folder, for the program to run in
#   station_make DIR BOXES TEXT...
#                           makes DIR with an empty work\ and a QUELMAR.CFG as "&Save Config"
#                           writes it: the ten check-box values of BOXES, ten digits in the
#                           file's order ("1000101110"), then the ten TEXTs, CR LF after each

station_copy() {
  mkdir "$1"
  (cd "$SOURCE_DIR/station" && tar --exclude=.gitattributes -cf - .) | tar -C "$1" -xf -
}

station_make() {
  local dir=$1 boxes=$2 i
  shift 2
  if [ ${#boxes} -ne 10 ] || [ $# -ne 10 ]; then
    echo "station_make: ten check-box values and ten texts, not '$boxes' and $# texts" >&2
    return 1
  fi
  mkdir -p "$dir/work"
  for ((i = 0; i < 10; i++)); do printf ' %s \r\n' "${boxes:i:1}"; done >"$dir/QUELMAR.CFG"
  printf '%s\r\n' "$@" >>"$dir/QUELMAR.CFG"
}
