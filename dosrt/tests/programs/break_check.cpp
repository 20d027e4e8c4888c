// BREAKCHK.EXE: reads keys through INT 16h AH=10h until Esc and prints one line a key: its
// scan and character codes and whether a Ctrl+Break or Ctrl+C was noted since the last key.
// The runtime notes the break; DOS neither prints ^C nor ends the program.
#include <cstdint>
#include <string>

#include "dos_output.h"

namespace {

std::string hex2(std::uint32_t value) { return dostest::hex(value).substr(6); }

}  // namespace

int main() {
  for (;;) {
    dosrt::RealModeRegs regs;
    regs.eax = 0x1000;
    dosrt::callRealModeInterrupt(0x16, regs);
    const std::uint32_t scan = (regs.eax >> 8) & 0xFF, ascii = regs.eax & 0xFF;
    dostest::line("key " + hex2(scan) + " " + hex2(ascii) + " break " +
                  (dosrt::takeBreakRequest() ? "1" : "0"));
    if (ascii == 0x1B) return 0;
  }
}
