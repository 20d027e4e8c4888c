// The frame of the .COM tools' INT 21h hooks (ROATTR, FAILCALL), which their entry
// (com_int21_hook.inc) fills with the caller's registers and answers the caller from: its
// offsets are the entry's.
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
