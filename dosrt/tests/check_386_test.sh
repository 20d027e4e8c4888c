#!/usr/bin/env bash
# check_386.sh against small objects: it passes 386 code (x87 included) and fails on each
# instruction of later processors, in 32-bit and in 16-bit code.
set -euo pipefail
check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/check_386_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# object NAME CODE16|CODE32 INSTRUCTION...: assembles the lines into NAME.o.
object() {
  local name=$1 mode=$2
  shift 2
  printf '.%s\n' "${mode,,}" > "$work/$name.s"
  printf '%s\n' "$@" >> "$work/$name.s"
  as --32 -o "$work/$name.o" "$work/$name.s"
}

expect() {
  local want=$1 name=$2 flag=${3:-}
  if bash "$check" $flag "$work/$name.o" > /dev/null 2>&1; then got=pass; else got=fail; fi
  if [[ $got != "$want" ]]; then
    echo "FAIL: $name: expected $want, got $got"
    failures=$((failures + 1))
  fi
}

object clean32 CODE32 "movl %eax, %ebx" "rep stosb" "imull %ecx" "fldl (%eax)" "faddp" \
  "fucompp" "btl %eax, %ebx" "nop" "iret" "lretl"
expect pass clean32
object clean16 CODE16 "movw %ax, %bx" "smsw %ax" "lgdtl (%bx)" "movl %cr0, %eax" "int \$0x21"
expect pass clean16 --16

i=0
for instruction in "cmovl %eax, %ebx" "endbr32" "fcomi %st(1), %st" "fucomip %st(1), %st" \
                   "bswap %eax" "cmpxchg %ebx, (%eax)" "xaddl %eax, (%ebx)" "cpuid" "rdtsc" \
                   "nopl 0(%eax)" "fcmovb %st(1), %st" "movd %eax, %mm0" "lfence" \
                   "wbinvd" "invlpg (%eax)"; do
  i=$((i + 1))
  object "late$i" CODE32 "movl %eax, %ebx" "$instruction" "ret"
  expect fail "late$i"
done
object late16 CODE16 "movw %ax, %bx" "cmovzw %ax, %bx"
expect fail late16 --16

if [[ $failures -gt 0 ]]; then exit 1; fi
echo "check_386.sh: all cases as expected"
