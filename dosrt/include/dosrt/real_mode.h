// What a 32-bit protected-mode program under our DOS runtime may ask of the real-mode PC:
// BIOS and DOS interrupts, the memory below 1 MiB, and the Ctrl+Break that the runtime caught.
// The runtime implements it; the DOS backend of the forms toolkit and the DOS file layer use it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dosrt {

// The registers of a real-mode interrupt call, in and out.
struct RealModeRegs {
  std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0, ebp = 0;
  std::uint16_t ds = 0, es = 0;
  std::uint16_t flags = 0;  // as the interrupt returned them; bit 0 is the carry
  bool carry() const { return (flags & 1) != 0; }
};

// Runs INT `vector` in real mode with `regs` and gives back the registers it returned.
// Hardware interrupts stay serviced meanwhile.
void callRealModeInterrupt(std::uint8_t vector, RealModeRegs& regs);

// The byte at linear address `linear` below 1 MiB (video memory at 0xB8000, the BIOS data
// area at 0x400), as the program addresses it.
volatile std::uint8_t* linearAddress(std::uint32_t linear);

// A buffer in conventional memory that real-mode calls can read and write: DS:DX or ES:DI
// point at segment:0 of it.
struct TransferBuffer {
  std::uint16_t segment = 0;
  std::uint8_t* data = nullptr;
  std::size_t size = 0;
};
TransferBuffer transferBuffer();

// True once for each Ctrl+Break or Ctrl+C that the runtime caught since the last call; DOS
// neither prints ^C nor ends the program for it.
bool takeBreakRequest();

}  // namespace dosrt
