// COPYBACK.COM IN OUT: the least a program can do to rewrite a file through DOS, for the bench
// that sets OSPRIND.COM's instructions per byte beside it: reads IN and writes its bytes to OUT
// in pieces of 32 KiB, with no look at them. Exit code 0, or 1 when a call failed.
#include <cstdint>

#include "com_calls.h"

extern "C" {
int com_main();
extern char com_psp_tail[128];
}

namespace {

using namespace com;

char piece[32 * 1024];

// The two words of the command tail, each ended with a 0 in place.
bool splitTail(char*& in, char*& out) {
  // no more than DOS gives, so that the last word's NUL stays inside the 128 bytes
  const int length = static_cast<std::uint8_t>(com_psp_tail[0]) < com::kTailRoom
                         ? static_cast<std::uint8_t>(com_psp_tail[0])
                         : static_cast<int>(com::kTailRoom);
  char* at = com_psp_tail + 1;
  char* end = at + length;
  char* words[2] = {nullptr, nullptr};
  for (int w = 0; w < 2; ++w) {
    while (at < end && *at == ' ') ++at;
    if (at == end) return false;
    words[w] = at;
    while (at < end && *at != ' ' && *at != '\r') ++at;
    *at++ = '\0';
  }
  in = words[0];
  out = words[1];
  return true;
}

}  // namespace

int com_main() {
  char* inName;
  char* outName;
  if (!splitTail(inName, outName)) return 1;
  Registers r;
  r.ax = 0x3D00;  // open for reading
  r.dx = offsetOf(inName);
  if (!dosInOurSegments(r)) return 1;
  const std::uint16_t in = r.ax;
  r = Registers{};
  r.ax = 0x3C00;  // create
  r.dx = offsetOf(outName);
  if (!dosInOurSegments(r)) return 1;
  const std::uint16_t out = r.ax;
  for (;;) {
    r = Registers{};
    r.ax = 0x3F00;
    r.bx = in;
    r.cx = sizeof piece;
    r.dx = offsetOf(piece);
    if (!dosInOurSegments(r)) return 1;
    const std::uint16_t got = r.ax;
    if (got == 0) break;
    r = Registers{};
    r.ax = 0x4000;
    r.bx = out;
    r.cx = got;
    r.dx = offsetOf(piece);
    if (!dosInOurSegments(r) || r.ax != got) return 1;
  }
  const std::uint16_t handles[] = {in, out};
  for (const std::uint16_t handle : handles) {
    r = Registers{};
    r.ax = 0x3E00;
    r.bx = handle;
    if (!dosInOurSegments(r)) return 1;
  }
  return 0;
}
