#!/usr/bin/env bash
# Turns a UTF-8 text with Unix line ends into a DOS text: code page 437, CR LF. iconv stops on
# a character that code page 437 lacks, and so does the build.
#   dos_text.sh SOURCE OUTPUT
set -euo pipefail
iconv -f UTF-8 -t CP437 "$1" | sed 's/$/\r/' >"$2.tmp"
mv -f "$2.tmp" "$2"
