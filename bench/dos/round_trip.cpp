// ROUNDTRP.EXE [start]: times trips from protected mode to real mode and back by as many
// INT 21h AH=30h calls as fit in about two seconds of the BIOS tick count. With "start" it
// ends at once, for timing the program's start alone.
#include <cstdint>
#include <string>

#include "dos_output.h"

namespace {

std::uint32_t ticks() {
  const volatile std::uint8_t* at = dosrt::linearAddress(0x46C);
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void dosVersion() {
  dosrt::RealModeRegs regs;
  regs.eax = 0x3000;
  dosrt::callRealModeInterrupt(0x21, regs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "start") return 0;
  const std::uint32_t first = ticks();
  while (ticks() == first) {
  }
  const std::uint32_t start = ticks();
  std::uint64_t calls = 0;
  while (ticks() - start < 36) {
    for (int i = 0; i < 1000; ++i) dosVersion();
    calls += 1000;
  }
  const std::uint64_t elapsedNs = std::uint64_t{ticks() - start} * 54925439;
  const std::uint64_t perCallNs = elapsedNs / calls;
  dostest::line("round trip to real mode (INT 21h AH=30h): " + std::to_string(perCallNs / 1000) +
                "." + std::to_string(perCallNs % 1000 / 100) + std::to_string(perCallNs % 100 / 10) +
                " us, " + std::to_string(calls) + " calls");
  return 0;
}
