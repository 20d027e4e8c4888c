# Sourced by ./run and scripts/dos-station.sh: the release build and the station folder
# station-work/, made from the station/ template the first time. Files already there are never
# overwritten, but for the DOS programs, which the build's newer copies replace.
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

station_build=${station_build:-build/release}

build_release() {
  ensure_packages
  cmake -S . -B "$station_build" -DCMAKE_BUILD_TYPE=Release -DQUELMAR_TESTS=OFF >/dev/null
  cmake --build "$station_build" -j"$(build_jobs)"
}

# The path under station-work/ that a template path stands for: each component that exists
# in any case (quelmar.cfg, WORK, as a folder shared with DOS may hold them) is taken as it is.
station_path() {
  local dir=station-work part found
  local -a parts
  IFS=/ read -ra parts <<< "$1"
  for part in "${parts[@]}"; do
    found=""
    [ -d "$dir" ] && found=$(find "$dir" -mindepth 1 -maxdepth 1 -iname "$part" -print -quit)
    dir=${found:-$dir/$part}
  done
  printf '%s\n' "$dir"
}

# Copies only what is missing: an operator's settings and host files stay as they are.
copy_station_template() {
  local rel target
  mkdir -p station-work
  (cd station && find . -mindepth 1 ! -name .gitattributes | sed 's|^\./||' | sort) |
    while IFS= read -r rel; do
      target=$(station_path "$rel")
      [ -e "$target" ] && continue
      if [ -d "station/$rel" ]; then mkdir -p "$target"; else cp -p "station/$rel" "$target"; fi
    done
}

# Where the build made the DOS program NAME, from the build's list of them; empty when this
# build makes none of that name (no 16-bit or 32-bit DOS toolchain).
dos_program_file() {
  local list=$station_build/dos-programs.txt name file
  [ -f "$list" ] || return 0
  while IFS=$'\t' read -r name file; do
    if [ "$name" = "$1" ] && [ -f "$file" ]; then printf '%s\n' "$file"; fi
  done <"$list"
  return 0
}

# A DOS program is a program and not the operator's data: the build's copy replaces an older
# one, through a temporary name and one rename, so that TstHost starting it from a shared
# folder finds the old or the new program, never half of one.
place_dos_program() {
  local name=$1 program target staged
  program=$(dos_program_file "$name")
  if [ -z "$program" ]; then
    echo "station: this build makes no $name; station-work/ keeps what it has" >&2
    return 0
  fi
  target=$(station_path "$name")
  cmp -s "$program" "$target" && return 0
  staged=$(mktemp station-work/.dosprogram.XXXXXX)
  if ! { cp "$program" "$staged" && chmod 644 "$staged" && mv -f "$staged" "$target"; }; then
    rm -f "$staged"
    echo "station: $name could not be put into station-work/" >&2
    return 1
  fi
}

prepare_station() {
  copy_station_template
  place_dos_program OSPRIND.COM
  place_dos_program QUELMAR.EXE
}
