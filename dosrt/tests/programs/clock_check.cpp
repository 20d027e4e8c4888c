// CLOCK.EXE: stays in protected mode, with no call to real mode, until the BIOS tick count
// has gone 36 ticks (about 2 s) on; the count only moves if the timer's interrupt is served.
// Prints the ticks and the DOS time that passed; ends with 42, or 1 when the count stood
// still for the whole loop.
#include <cstdint>
#include <string>

#include "dos_output.h"

namespace {

std::uint32_t ticks() {
  const volatile std::uint8_t* at = dosrt::linearAddress(0x46C);
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Hundredths of a second since midnight, from DOS.
std::uint32_t dosTime() {
  dosrt::RealModeRegs regs;
  regs.eax = 0x2C00;
  dosrt::callRealModeInterrupt(0x21, regs);
  const std::uint32_t hours = (regs.ecx >> 8) & 0xFF, minutes = regs.ecx & 0xFF;
  const std::uint32_t seconds = (regs.edx >> 8) & 0xFF, hundredths = regs.edx & 0xFF;
  return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

}  // namespace

int main() {
  const std::uint32_t startTime = dosTime();
  const std::uint32_t start = ticks();
  volatile std::uint32_t spins = 0;
  constexpr std::uint32_t maxSpins = 2000000000u;
  while (ticks() - start < 36 && spins < maxSpins) spins = spins + 1;
  const std::uint32_t passed = ticks() - start;
  const std::uint32_t dosPassed = dosTime() - startTime;
  dostest::line("ticks " + std::to_string(passed) + " hundredths " + std::to_string(dosPassed));
  return passed >= 36 ? 42 : 1;
}
