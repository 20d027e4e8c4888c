// ROPROBE.COM: a test program for ROATTR. In the current directory it tries to delete C.TXT,
// which the test made read-only by ROATTR's command line; then it makes files, makes them
// read-only through INT 21h 4301h and tries on them every call that ROATTR answers, writing one
// line for each to standard output: "step: ok", "step: ok read-only" / "ok writable" for 4300h
// and for find first and next, or "step: error N". Handles that a step opens are closed again.
#include <cstdint>

#include "com_calls.h"

extern "C" {
int com_main();
}

namespace {

using namespace com;

void close(std::uint16_t handle) {
  Registers r;
  r.ax = 0x3E00;
  r.bx = handle;
  dosInOurSegments(r);
}

enum class Gives { nothing, handle, attributes, found };

// Where find first and next put the entry they find: the DTA at 80h of the PSP, its attributes
// at 15h.
std::uint8_t foundAttributes() {
  std::uint8_t value;
  const std::uint32_t at = 0x80 + 0x15;
  asm volatile("movb (%1), %0" : "=q"(value) : "r"(at) : "memory");
  return value;
}

// One step: the call, its line, and the handle it opened closed. Out of line, as GCC would
// otherwise copy most of it into each of the many steps.
[[gnu::noinline]] void step(const char* label, Registers r, Gives gives = Gives::nothing) {
  say(label);
  if (!dosInOurSegments(r)) {
    say(": error ");
    sayNumber(r.ax);
  } else if (gives == Gives::attributes || gives == Gives::found) {
    const unsigned attributes = gives == Gives::found ? foundAttributes() : r.cx;
    say((attributes & 1) != 0 ? ": ok read-only" : ": ok writable");
  } else {
    say(": ok");
    if (gives == Gives::handle) close(r.ax);
  }
  say("\r\n");
}

Registers onName(std::uint16_t ax, const char* name, std::uint16_t cx = 0) {
  Registers r;
  r.ax = ax;
  r.cx = cx;
  r.dx = offsetOf(name);
  return r;
}

// 6Ch with open mode `mode` and action `action` on `name`.
Registers extendedOpen(const char* name, std::uint16_t mode, std::uint16_t action) {
  Registers r;
  r.ax = 0x6C00;
  r.bx = mode;
  r.dx = action;
  r.si = offsetOf(name);
  return r;
}

}  // namespace

int com_main() {
  static const char a[] = "A.TXT", lowerA[] = "a.txt", b[] = "B.TXT", dotB[] = ".\\b.txt",
                    folder[] = "SUB", missing[] = "NONE.TXT", named[] = "C.TXT", findA[] = "A*.*",
                    findFar[] = "..\\PROBE\\A.TXT";
  constexpr std::uint16_t kOpenIfThere = 0x01, kReplaceOrCreate = 0x12;
  step("delete C", onName(0x4100, named));
  step("create A", onName(0x3C00, a), Gives::handle);
  step("set A read-only", onName(0x4301, a, 1));
  step("attributes of a.txt", onName(0x4300, lowerA), Gives::attributes);
  step("find A*.*", onName(0x4E00, findA, 0x16), Gives::found);
  step("find next", onName(0x4F00, findA), Gives::found);
  step("find ..\\PROBE\\A.TXT", onName(0x4E00, findFar, 0x16), Gives::found);
  step("open A to read", onName(0x3D00, a), Gives::handle);
  step("open A to write", onName(0x3D01, a), Gives::handle);
  step("open A to read and write", onName(0x3D02, lowerA), Gives::handle);
  step("extended open A to read", extendedOpen(a, 0, kOpenIfThere), Gives::handle);
  step("extended open A to write", extendedOpen(a, 1, kOpenIfThere), Gives::handle);
  step("extended replace A", extendedOpen(a, 2, kReplaceOrCreate), Gives::handle);
  step("create over A", onName(0x3C00, a), Gives::handle);
  step("create new A", onName(0x5B00, a), Gives::handle);
  step("delete A", onName(0x4100, a));
  Registers rename = onName(0x5600, a);
  rename.di = offsetOf(b);
  step("rename A to B", rename);
  step("attributes of A", onName(0x4300, a), Gives::attributes);
  step("attributes of .\\b.txt", onName(0x4300, dotB), Gives::attributes);
  step("create A again", onName(0x3C00, a), Gives::handle);
  step("delete B", onName(0x4100, b));
  step("set B writable", onName(0x4301, b, 0));
  step("attributes of B", onName(0x4300, b), Gives::attributes);
  step("find B", onName(0x4E00, b, 0x16), Gives::found);
  step("delete B again", onName(0x4100, b));
  step("make SUB", onName(0x3900, folder));
  step("create over SUB", onName(0x3C00, folder), Gives::handle);
  step("extended replace SUB", extendedOpen(folder, 2, kReplaceOrCreate), Gives::handle);
  step("set a missing file read-only", onName(0x4301, missing, 1));
  return 0;
}
