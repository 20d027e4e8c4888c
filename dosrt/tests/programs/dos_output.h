// Output of the DOS test programs: lines to standard output through INT 21h AH=40h.
#pragma once

#include <string>

#include "dosrt/real_mode.h"

namespace dostest {

inline void write(const std::string& text) {
  const dosrt::TransferBuffer buffer = dosrt::transferBuffer();
  for (std::size_t done = 0; done < text.size();) {
    const std::size_t part = std::min(text.size() - done, buffer.size);
    for (std::size_t i = 0; i < part; ++i) buffer.data[i] = static_cast<std::uint8_t>(text[done + i]);
    dosrt::RealModeRegs regs;
    regs.eax = 0x4000;
    regs.ebx = 1;
    regs.ecx = part;
    regs.ds = buffer.segment;
    dosrt::callRealModeInterrupt(0x21, regs);
    if (regs.carry() || (regs.eax & 0xFFFF) == 0) return;
    done += regs.eax & 0xFFFF;
  }
}

inline void line(const std::string& text) { write(text + "\r\n"); }

inline std::string hex(std::uint32_t value) {
  std::string text;
  for (int i = 7; i >= 0; --i) text += "0123456789ABCDEF"[(value >> (4 * i)) & 15];
  return text;
}

}  // namespace dostest
