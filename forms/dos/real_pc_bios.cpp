// The BIOS calls behind PcBios: INT 10h video, INT 16h keyboard, the BIOS data area, INT 2Fh
// and INT 28h to idle, INT 33h for the mouse.
#include "forms/dos/real_pc_bios.h"

#include "dosrt/real_mode.h"

namespace forms::dos {

namespace {

using dosrt::RealModeRegs;

constexpr std::uint8_t kVideo = 0x10;
constexpr std::uint8_t kKeyboard = 0x16;
constexpr std::uint8_t kDosIdle = 0x28;
constexpr std::uint8_t kMultiplex = 0x2F;
constexpr std::uint8_t kMouse = 0x33;

// The BIOS data area.
constexpr std::uint32_t kModeControl = 0x465;  // the mode control register's copy; bit 5 blink
constexpr std::uint32_t kTickCount = 0x46C;
constexpr std::uint32_t kLastRow = 0x484;  // rows - 1 on EGA and later; 0 before them

constexpr std::uint16_t kZeroFlag = 0x40;

RealModeRegs call(std::uint8_t vector, std::uint32_t eax, std::uint32_t ebx = 0,
                  std::uint32_t ecx = 0, std::uint32_t edx = 0) {
  RealModeRegs regs;
  regs.eax = eax;
  regs.ebx = ebx;
  regs.ecx = ecx;
  regs.edx = edx;
  dosrt::callRealModeInterrupt(vector, regs);
  return regs;
}

std::uint8_t low(std::uint32_t reg) { return static_cast<std::uint8_t>(reg); }
std::uint8_t high(std::uint32_t reg) { return static_cast<std::uint8_t>(reg >> 8); }

std::uint8_t byteAt(std::uint32_t linear) { return *dosrt::linearAddress(linear); }

std::uint32_t dwordAt(std::uint32_t linear) {
  return *reinterpret_cast<volatile std::uint32_t*>(dosrt::linearAddress(linear));
}

}  // namespace

VideoState RealPcBios::videoState() {
  const RealModeRegs mode = call(kVideo, 0x0F00);
  const RealModeRegs cursor = call(kVideo, 0x0300, mode.ebx & 0xFF00);
  VideoState state;
  state.mode = low(mode.eax) & 0x7F;  // the top bit says the last mode set kept the screen
  state.cols = high(mode.eax);
  state.page = high(mode.ebx);
  const std::uint8_t lastRow = byteAt(kLastRow);
  state.rows = lastRow == 0 ? 25 : lastRow + 1;
  state.cursorShape = static_cast<std::uint16_t>(cursor.ecx);
  state.blink = (byteAt(kModeControl) & 0x20) != 0;
  return state;
}

void RealPcBios::setVideoMode(std::uint8_t mode) { call(kVideo, mode); }

void RealPcBios::setBlink(bool on) { call(kVideo, 0x1003, on ? 1 : 0); }

void RealPcBios::setCursorPosition(int col, int row) {
  call(kVideo, 0x0200, 0, 0, static_cast<std::uint32_t>(row << 8 | col));
}

void RealPcBios::setCursorShape(std::uint16_t shape) { call(kVideo, 0x0100, 0, shape); }

void RealPcBios::beep() { call(kVideo, 0x0E07); }

volatile std::uint16_t* RealPcBios::textMemory(std::uint32_t linear) {
  return reinterpret_cast<volatile std::uint16_t*>(dosrt::linearAddress(linear));
}

bool RealPcBios::keyReady() { return (call(kKeyboard, 0x1100).flags & kZeroFlag) == 0; }

KeyStroke RealPcBios::readKey() {
  const RealModeRegs regs = call(kKeyboard, 0x1000);
  return KeyStroke{high(regs.eax), low(regs.eax)};
}

std::uint16_t RealPcBios::shiftFlags() {
  return static_cast<std::uint16_t>(call(kKeyboard, 0x1200).eax);
}

bool RealPcBios::takeBreakRequest() { return dosrt::takeBreakRequest(); }

std::uint32_t RealPcBios::ticks() { return dwordAt(kTickCount); }

void RealPcBios::idle() {
  // AL comes back 0 where a multitasker (Windows, OS/2, DOSEMU) took the rest of the time slice
  if (releasesTimeSlice_) releasesTimeSlice_ = low(call(kMultiplex, 0x1680).eax) == 0;
  if (!releasesTimeSlice_) call(kDosIdle, 0);
}

MouseDriver RealPcBios::resetMouse() {
  // an unset vector would send the call to address 0
  if (dwordAt(kMouse * 4) == 0) return MouseDriver{};
  if ((call(kMouse, 0x0000).eax & 0xFFFF) != 0xFFFF) return MouseDriver{};
  // the wheel extension answers "WM" with bit 0 of CX set
  const RealModeRegs wheel = call(kMouse, 0x0011);
  return MouseDriver{true, (wheel.eax & 0xFFFF) == 0x574D && (wheel.ecx & 1) != 0};
}

void RealPcBios::showMouse(bool shown) { call(kMouse, shown ? 0x0001 : 0x0002); }

MousePresses RealPcBios::leftPresses() {
  const RealModeRegs regs = call(kMouse, 0x0005, 0);
  return MousePresses{static_cast<int>(regs.ebx & 0xFFFF), static_cast<int>(regs.ecx & 0xFFFF),
                      static_cast<int>(regs.edx & 0xFFFF)};
}

MouseState RealPcBios::mouseState() {
  const RealModeRegs regs = call(kMouse, 0x0003);
  return MouseState{static_cast<int>(regs.ecx & 0xFFFF), static_cast<int>(regs.edx & 0xFFFF),
                    static_cast<std::int8_t>(high(regs.ebx))};
}

}  // namespace forms::dos
