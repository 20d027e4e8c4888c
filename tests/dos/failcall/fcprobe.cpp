// FCPROBE.COM: a test program for FAILCALL. In the current directory it makes eight file
// calls, one of each kind that FAILCALL fails (create, write, close, open, read, close,
// rename, delete: P.TXT written with ten bytes, read back, renamed to Q.TXT and deleted), and
// then writes its arguments and one line for each call to standard output in one write, the
// ninth call: "arguments: the command tail", then "step: ok", "step: ok N" for a write or a
// read (the bytes done), or "step: error N" (for 83, a critical error failed by its INT 24h
// handler: "step: error 83 extended E critical C", DOS's extended error and the critical
// error's code), and last "breaks: N", the Ctrl+Breaks that its INT 23h handler saw.
#include <cstdint>

#include "com_calls.h"

extern "C" {
extern unsigned char com_psp_tail[128];
extern volatile unsigned char fcprobe_critical_code;  // critical error code + 1; 0: none
extern volatile unsigned char fcprobe_breaks;
void fcprobe_critical_handler();
void fcprobe_break_handler();
int com_main();
}

namespace {

using namespace com;

char gOutput[512];
unsigned gUsed = 0;

void put(const char* text) {
  for (unsigned i = 0; text[i] != '\0' && gUsed < sizeof gOutput; ++i) gOutput[gUsed++] = text[i];
}

void putNumber(unsigned n) {
  char digits[6];
  char* p = digits + sizeof digits;
  *--p = '\0';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  put(p);
}

// One call and its line; `counted` adds the bytes done. Out of line, as GCC would otherwise
// copy it into each step.
[[gnu::noinline]] bool step(const char* label, Registers& r, bool counted = false) {
  put(label);
  const bool ok = dosInOurSegments(r);
  put(ok ? ": ok" : ": error ");
  if (!ok || counted) {
    if (ok) put(" ");
    putNumber(r.ax);
  }
  constexpr std::uint16_t kFailedOnCriticalError = 0x53;
  if (!ok && r.ax == kFailedOnCriticalError) {
    Registers extended;
    extended.ax = 0x5900;
    dosInOurSegments(extended);
    put(" extended ");
    putNumber(extended.ax);
    put(" critical ");
    putNumber(fcprobe_critical_code - 1u);
  }
  fcprobe_critical_code = 0;
  put("\r\n");
  return ok;
}

Registers onName(std::uint16_t ax, const char* name) {
  Registers r;
  r.ax = ax;
  r.dx = offsetOf(name);
  return r;
}

Registers onHandle(std::uint16_t ax, std::uint16_t handle) {
  Registers r;
  r.ax = ax;
  r.bx = handle;
  return r;
}

}  // namespace

int com_main() {
  static const char p[] = "P.TXT", q[] = "Q.TXT", ten[] = "0123456789";
  static char readBack[100];
  setVector(0x24, farPointer(codeSegment(), &fcprobe_critical_handler));
  setVector(0x23, farPointer(codeSegment(), &fcprobe_break_handler));
  put("arguments:");
  put(commandTail(com_psp_tail));
  put("\r\n");
  Registers r = onName(0x3C00, p);
  const std::uint16_t written = step("create", r) ? r.ax : 0xFFFF;
  r = onHandle(0x4000, written);
  r.cx = 10;
  r.dx = offsetOf(ten);
  step("write", r, true);
  r = onHandle(0x3E00, written);
  step("close", r);
  r = onName(0x3D00, p);
  const std::uint16_t read = step("open", r) ? r.ax : 0xFFFF;
  r = onHandle(0x3F00, read);
  r.cx = sizeof readBack;
  r.dx = offsetOf(readBack);
  step("read", r, true);
  r = onHandle(0x3E00, read);
  step("close", r);
  r = onName(0x5600, p);
  r.di = offsetOf(q);
  step("rename", r);
  r = onName(0x4100, q);
  step("delete", r);
  put("breaks: ");
  putNumber(fcprobe_breaks);
  put("\r\n");
  r = {};
  r.ax = 0x4000;
  r.bx = 1;
  r.cx = static_cast<std::uint16_t>(gUsed);
  r.dx = offsetOf(gOutput);
  dosInOurSegments(r);
  return 7;
}
