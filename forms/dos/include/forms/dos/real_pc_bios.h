// The PC's own BIOS and mouse driver, reached through the DOS runtime's real-mode calls. Only
// DOS images link it.
#pragma once

#include "forms/dos/pc_bios.h"

namespace forms::dos {

class RealPcBios : public PcBios {
 public:
  VideoState videoState() override;
  void setVideoMode(std::uint8_t mode) override;
  void setBlink(bool on) override;
  void setCursorPosition(int col, int row) override;
  void setCursorShape(std::uint16_t shape) override;
  void beep() override;
  volatile std::uint16_t* textMemory(std::uint32_t linear) override;

  bool keyReady() override;
  KeyStroke readKey() override;
  std::uint16_t shiftFlags() override;
  bool takeBreakRequest() override;

  std::uint32_t ticks() override;
  void idle() override;

  MouseDriver resetMouse() override;
  void showMouse(bool shown) override;
  MousePresses leftPresses() override;
  MouseState mouseState() override;

 private:
  bool releasesTimeSlice_ = true;  // until INT 2Fh AX=1680h says it cannot
};

}  // namespace forms::dos
