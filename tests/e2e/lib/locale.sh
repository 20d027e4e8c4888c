# The UTF-8 runs use C.UTF-8 (Debian's libc-bin has it). Source this file and call
#
#   require_utf8_locale WHAT
#
# to end the test as skipped where it is not installed, saying that WHAT needs it: 77 is the
# exit code ctest counts as a skip.
require_utf8_locale() {
  [ "$(LC_ALL=C.UTF-8 locale charmap 2>/dev/null)" = UTF-8 ] && return 0
  echo "skipped: no C.UTF-8 locale, which $1 need" >&2
  exit 77
}
