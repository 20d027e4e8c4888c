#!/usr/bin/env bash
# A text shipped for DOS: every line ended by CR LF, no other control character, at most 79
# columns a line (an 80-column screen wraps after the 80th), and read back as code page 437 it
# is the UTF-8 source it was made from, so no UTF-8 sequence is left in it.
#   check_dos_text.sh SHIPPED SOURCE
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
shipped=$1 source=$2
[ -s "$shipped" ] || fail "$shipped missing or empty"
perl -0777 -ne '
  my $bad = 0;
  unless (/\r\n\z/) { print STDERR "no CR LF at the end\n"; $bad = 1 }
  my @lines = split /\r\n/, $_, -1;
  pop @lines;
  for my $i (0 .. $#lines) {
    my ($line, $n) = ($lines[$i], $i + 1);
    if ($line =~ /[\r\n]/) { print STDERR "line $n: a CR or LF alone\n"; $bad = 1 }
    elsif ($line =~ /[\x00-\x1f\x7f]/) { print STDERR "line $n: a control character\n"; $bad = 1 }
    if (length($line) > 79) { printf STDERR "line %d: %d columns\n", $n, length($line); $bad = 1 }
  }
  exit $bad;' "$shipped" || fail "$shipped is not a DOS text of 79 columns"
iconv -f CP437 -t UTF-8 "$shipped" | tr -d '\r' | cmp -s - "$source" ||
  fail "$shipped read as code page 437 differs from $source"
echo "dos text: ok"
