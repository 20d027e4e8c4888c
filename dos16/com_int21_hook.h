// The frame of the .COM tools' INT 21h hooks (ROATTR, FAILCALL), which their entry
// (com_int21_hook.inc) fills with the caller's registers and answers the caller from: its
// offsets are the entry's. The hook's state is com_int21_hook.cpp's, one set in each tool.
#pragma once

#include <cstdint>

#include "com_calls.h"

namespace com {

struct HookFrame {
  std::uint16_t ax, bx, cx, dx, si, di, ds, es;
  std::uint16_t carry;  // bit 0: CF for the caller
};

inline Registers registersIn(const volatile HookFrame& frame) {
  Registers r;
  r.ax = frame.ax;
  r.bx = frame.bx;
  r.cx = frame.cx;
  r.dx = frame.dx;
  r.si = frame.si;
  r.di = frame.di;
  r.ds = frame.ds;
  r.es = frame.es;
  return r;
}

inline void answerIn(volatile HookFrame& frame, const Registers& r, bool failed) {
  frame.ax = r.ax;
  frame.bx = r.bx;
  frame.cx = r.cx;
  frame.dx = r.dx;
  frame.si = r.si;
  frame.di = r.di;
  frame.ds = r.ds;
  frame.es = r.es;
  frame.carry = failed ? 1 : 0;
}

}  // namespace com

extern "C" {
// Used by the tools' int21_entry.S; far pointers as offset, segment.
extern volatile com::HookFrame com_hook_frame;
extern volatile std::uint32_t com_hook_old21;  // the DOS found at installation
extern volatile std::uint8_t com_hook_busy;    // set while the hook runs: its own calls pass
// The segments of a call passed on to DOS (chainToDos).
extern volatile std::uint16_t com_hook_call_ds, com_hook_call_es;
}

namespace com {

// The call in `r` to the DOS found at installation, not through the hook; false when DOS
// reports an error (CF set).
inline bool chainToDos(Registers& r) {
  com_hook_call_ds = r.ds;
  com_hook_call_es = r.es;
  bool failed;
  asm volatile(
      "pushw %%ds\n\tpushw %%es\n\tpushw %%bp\n\t"
      "movw %%cs:com_hook_call_es, %%es\n\tmovw %%cs:com_hook_call_ds, %%ds\n\t"
      "pushfw\n\tlcallw *%%cs:com_hook_old21\n\t"
      "movw %%es, %%cs:com_hook_call_es\n\tpopw %%bp\n\tpopw %%es\n\tpopw %%ds"
      : "=@ccc"(failed), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di)
      :
      : "memory", "cc");
  r.es = com_hook_call_es;
  return !failed;
}

}  // namespace com
