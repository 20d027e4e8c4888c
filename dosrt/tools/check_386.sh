#!/usr/bin/env bash
# check_386.sh [--16] IMAGE.elf: fails when the linked image has an instruction that a 386
# lacks (DOSBox raises #UD or hangs on them, and so would the PC). --16 disassembles 16-bit code.
set -euo pipefail
mode=()
if [ "$1" = "--16" ]; then mode=(-M i8086); shift; fi
image=$1
listing=$(objdump -d --no-show-raw-insn "${mode[@]}" "$image")
pattern='\s(cmov[a-z]*|fcmov[a-z]*|endbr(32|64)|f(u)?comip?|bswap|cmpxchg[a-z0-9]*|xadd[a-z]*|cpuid|rdtsc[a-z]*|rdmsr|wrmsr|rdpmc|invd|wbinvd|invlpg|sysenter|sysexit|syscall|sysret|nop[lw]|fisttp[a-z]*|[lms]fence|movbe|popcnt|lzcnt|tzcnt|ud2)\b|%[xy]?mm[0-9]'
if found=$(grep -E "$pattern" <<<"$listing"); then
  echo "$image has instructions that a 386 lacks:" >&2
  head -20 <<<"$found" >&2
  exit 1
fi
