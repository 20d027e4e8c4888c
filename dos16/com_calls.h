// The DOS calls and far-memory access of the .COM programs (OSPRIND.COM, the test tools and
// their probes), for the tiny model they are built in: one segment, CS = DS = ES = SS when
// com_main or one of their handlers runs. Freestanding, inline, with no library behind it. The calls that the
// programs make from many places are kept out of line (gnu::noinline): as `inline` functions
// GCC would copy them into every caller, which makes the images larger.
#pragma once

#include <cstddef>
#include <cstdint>

#include "com_tail.h"

namespace com {

struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
};

inline std::uint16_t codeSegment() {
  std::uint16_t cs;
  asm("movw %%cs, %0" : "=r"(cs));
  return cs;
}

inline std::uint16_t offsetOf(const volatile void* p) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p));
}

inline std::uint32_t farPointer(std::uint16_t segment, void (*handler)()) {
  return static_cast<std::uint32_t>(segment) << 16 | offsetOf(reinterpret_cast<void*>(handler));
}

// One INT 21h call with DS and ES as in `r` (0: ours), ES as DOS leaves it back in `r`; false
// when DOS reports an error. SI and DI carry the segments in, so `r.si` and `r.di` are not
// passed: a call that needs them goes through dosInOurSegments.
[[gnu::noinline]] inline bool dos(Registers& r) {
  const std::uint16_t ds = r.ds != 0 ? r.ds : codeSegment();
  std::uint16_t es = r.es != 0 ? r.es : codeSegment();
  bool failed;
  asm volatile(
      "pushw %%ds\n\tpushw %%es\n\tmovw %%si, %%ds\n\tmovw %%di, %%es\n\tint $0x21\n\t"
      "movw %%es, %%di\n\tpopw %%es\n\tpopw %%ds"
      : "=@ccc"(failed), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+D"(es)
      : "S"(ds)
      : "memory", "cc");
  r.es = es;
  return !failed;
}

// One INT 21h call with AX to DI as in `r` and DS and ES as they are (ours), `r.ds` and `r.es`
// unused; false when DOS reports an error.
inline bool dosInOurSegments(Registers& r) {
  bool failed;
  asm volatile("int $0x21"
               : "=@ccc"(failed), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si),
                 "+D"(r.di)
               :
               : "memory", "cc");
  return !failed;
}

inline std::uint8_t peekByte(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  const std::uint32_t at = offset;
  asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tmovb %%es:(%2), %0\n\tpopw %%es"
               : "=q"(value)
               : "r"(segment), "r"(at)
               : "memory");
  return value;
}

inline std::uint16_t peekWord(std::uint16_t segment, std::uint16_t offset) {
  return static_cast<std::uint16_t>(peekByte(segment, offset) |
                                    peekByte(segment, static_cast<std::uint16_t>(offset + 1)) << 8);
}

inline void pokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  const std::uint32_t at = offset;
  asm volatile("pushw %%es\n\tmovw %w0, %%es\n\tmovb %b1, %%es:(%2)\n\tpopw %%es"
               :
               : "r"(segment), "q"(value), "r"(at)
               : "memory");
}

// Whether the copy of this program at `segment` holds the same `size` bytes as ours at `ours`.
inline bool sameAt(std::uint16_t segment, const void* ours, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(ours);
  for (std::size_t i = 0; i < size; ++i)
    if (peekByte(segment, static_cast<std::uint16_t>(offsetOf(bytes) + i)) != bytes[i])
      return false;
  return true;
}

inline std::size_t lengthOf(const char* text) {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

// Writes `text` to standard output.
[[gnu::noinline]] inline void say(const char* text) {
  Registers r;
  r.ax = 0x4000;
  r.bx = 1;
  r.cx = static_cast<std::uint16_t>(lengthOf(text));
  r.dx = offsetOf(text);
  dosInOurSegments(r);
}

[[gnu::noinline]] inline void sayNumber(std::uint32_t n) {
  char digits[11];  // 4294967295 and its NUL
  char* p = digits + sizeof digits;
  *--p = '\0';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  say(p);
}

// The handler of interrupt `number` as segment:offset.
[[gnu::noinline]] inline std::uint32_t vector(std::uint8_t number) {
  Registers r;
  r.ax = static_cast<std::uint16_t>(0x3500 | number);
  dos(r);
  return static_cast<std::uint32_t>(r.es) << 16 | r.bx;
}

[[gnu::noinline]] inline void setVector(std::uint8_t number, std::uint32_t handler) {
  Registers r;
  r.ax = static_cast<std::uint16_t>(0x2500 | number);
  r.dx = static_cast<std::uint16_t>(handler);
  r.ds = static_cast<std::uint16_t>(handler >> 16);
  dos(r);
}

// Ends the program with `exitCode` and keeps this .COM resident up to `end`, without its
// environment (a resident copy does not need it) and with its handles 0 to 4 closed.
[[noreturn]] inline void stayResident(const void* end, std::uint8_t exitCode) {
  Registers r;
  r.ax = 0x4900;
  r.es = peekWord(codeSegment(), 0x2C);
  dos(r);
  for (std::uint16_t handle = 0; handle < 5; ++handle) {
    r = {};
    r.ax = 0x3E00;
    r.bx = handle;
    dos(r);
  }
  r = {};
  r.ax = static_cast<std::uint16_t>(0x3100 | exitCode);
  r.dx = static_cast<std::uint16_t>((offsetOf(end) + 15u) >> 4);
  dos(r);
  __builtin_unreachable();
}

}  // namespace com
