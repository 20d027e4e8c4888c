#!/usr/bin/env bash
# build_support.sh GCC_TARBALL SHIM_DIR OUT_DIR JOBS CXX FLAGS...: builds the C++ exception
# runtime (libsupc++), the DWARF unwinder, the node code of std::map and std::list and libgcc's
# 64-bit arithmetic for the 386 from GCC's own source, into OUT_DIR/libdosrt_support.a. Only those parts are taken out
# of the tarball.
set -euo pipefail
tarball=$1 shim=$2 out=$3 jobs=$4 cxx=$5
shift 5
flags=("$@")
src=$out/src
rm -rf "$src" "$out/obj"
mkdir -p "$src" "$out/obj"
tar -xJf "$tarball" -C "$src" --strip-components=1 --wildcards \
    '*/libgcc/unwind*' '*/libgcc/gthr*.h' '*/include/dwarf2.*' '*/libstdc++-v3/libsupc++/*' \
    '*/libstdc++-v3/src/c++98/tree.cc' '*/libstdc++-v3/src/c++98/list.cc' \
    '*/libgcc/libgcc2.[ch]' '*/include/longlong.h'
cp "$src/libgcc/unwind-generic.h" "$out/obj/unwind.h"
sup=$src/libstdc++-v3/libsupc++
# Not for this target: ARM's EH, transactional memory, vtable verification, threads'
# destructors, the verbose terminate handler (it pulls in the demangler and stdio).
skip=' atexit_arm.cc eh_arm.cc eh_tm.cc vtv_stubs.cc atexit_thread.cc eh_term_handler.cc vterminate.cc '
compile() {
  local file=$1 name
  name=$(basename "$file")
  case "$name" in
    L_*) "$cxx" -x c -std=gnu11 "${flags[@]}" -fbuilding-libgcc -DIN_LIBGCC2 -D"$name" \
           -DMIN_UNITS_PER_WORD=4 -I"$shim" -I"$src/libgcc" -I"$src/include" \
           -c "$src/libgcc/libgcc2.c" -o "$out/obj/$name.o" ;;
    *.c) "$cxx" -x c -std=gnu11 "${flags[@]}" -fbuilding-libgcc -fexceptions -DIN_LIBGCC2 \
           -I"$out/obj" -I"$shim" -I"$src/libgcc" -I"$src/include" -c "$file" -o "$out/obj/$name.o" ;;
    *) "$cxx" -std=gnu++17 "${flags[@]}" -I"$sup" -I"$src/libgcc" -c "$file" -o "$out/obj/$name.o" ;;
  esac
}
export -f compile
export cxx out shim src sup
files=("$src/libgcc/unwind-dw2.c" "$src/libgcc/unwind-dw2-fde-dip.c")
for f in "$sup"/*.cc "$src"/libstdc++-v3/src/c++98/{tree,list}.cc; do
  case "$skip" in *" $(basename "$f") "*) continue ;; esac
  files+=("$f")
done
# libgcc2.c makes one function for each L_ name: those that g++ calls for 64-bit integers,
# bit counts and conversions between 64-bit integers and floating point.
for f in udivdi3 divdi3 moddi3 umoddi3 udivmoddi4 divmoddi4 muldi3 lshrdi3 ashldi3 ashrdi3 \
         cmpdi2 ucmpdi2 negdi2 popcountsi2 popcountdi2 popcount_tab clzsi2 ctzsi2 clzdi2 ctzdi2 \
         clz ffssi2 ffsdi2 fixunsdfdi fixdfdi floatdidf floatundidf fixunssfdi fixsfdi \
         floatdisf floatundisf fixunsxfdi fixxfdi floatdixf floatundixf; do
  files+=("L_$f")
done
printf '%s\n' "${files[@]}" | FLAGS="${flags[*]}" xargs -P "$jobs" -I{} bash -c \
    'flags=($FLAGS); compile "$1"' _ {}
rm -f "$out/libdosrt_support.a"
ar rcs "$out/libdosrt_support.a" "$out"/obj/*.o
