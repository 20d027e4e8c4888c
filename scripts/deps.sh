# Sourced by ./run and ./test: makes sure the Debian packages the build needs are there.
# As root it installs what is missing; otherwise it prints the one apt-get line and stops.
# g++-multilib builds OSPRIND.COM (g++ -m16) and the DOS runtime's programs (g++ -m32); dosbox
# runs them in the tests; gcc-12-source gives the runtime the C++ exception runtime and unwinder
# to rebuild for the 386; zip packs QUELMAR.ZIP for DOS operators, unzip lists it in the tests.
# nodejs runs DOSBox-X (the npm package `emulators`, which the build's configure step installs
# with npm; where npm is missing those tests skip); npm is not named here, since a nodejs
# package that brings its own npm conflicts with Debian's.
QUELMAR_PACKAGES=(cmake g++ make libncurses-dev libgtest-dev tmux clang libclang-rt-14-dev lintian
  g++-multilib dosbox gcc-12-source zip unzip nodejs)

# Options first (--no-install-recommends), then the packages that must be installed.
ensure_debian_packages() {
  local options=() missing=() pkg
  while [[ ${1:-} == -* ]]; do options+=("$1"); shift; done
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${options[@]}" "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${options[*]:+${options[*]} }${missing[*]}"
    exit 1
  fi
}

ensure_packages() { ensure_debian_packages "${QUELMAR_PACKAGES[@]}"; }

# QUELMAR_JOBS caps the parallel jobs, for a machine that builds several trees at once.
build_jobs() {
  if [ -n "${QUELMAR_JOBS:-}" ]; then echo "$QUELMAR_JOBS"; else nproc 2>/dev/null || echo 2; fi
}
