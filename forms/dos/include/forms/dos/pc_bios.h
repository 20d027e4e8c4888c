// What the DOS backend asks of the PC: the BIOS video, keyboard and clock calls, the mouse
// driver, and the breaks the runtime caught. RealPcBios makes the calls; tests give a fake.
#pragma once

#include <cstdint>

namespace forms::dos {

// The current text screen (INT 10h AH=0Fh and AH=03h, the rows and the blink bit from the BIOS
// data area).
struct VideoState {
  std::uint8_t mode = 3;
  int cols = 80;
  int rows = 25;
  std::uint8_t page = 0;
  std::uint16_t cursorShape = 0x0607;  // start line high, end line low; 0x2000 set: hidden
  bool blink = true;
};

// One key from the enhanced keyboard buffer (INT 16h AH=10h).
struct KeyStroke {
  std::uint8_t scan = 0;
  std::uint8_t ascii = 0;
};

// The mouse driver after a reset (INT 33h AX=0000h), and its wheel extension (AX=0011h).
struct MouseDriver {
  bool present = false;
  bool wheel = false;
};

// Presses of the left button since the last question (INT 33h AX=0005h): how many, and where
// the last one was, in the driver's pixel coordinates.
struct MousePresses {
  int count = 0;
  int x = 0;
  int y = 0;
};

// Where the mouse is (INT 33h AX=0003h) and the wheel's notches since the last question,
// negative when turned up.
struct MouseState {
  int x = 0;
  int y = 0;
  int wheel = 0;
};

class PcBios {
 public:
  virtual ~PcBios() = default;

  virtual VideoState videoState() = 0;
  virtual void setVideoMode(std::uint8_t mode) = 0;
  // Off: the attribute's top bit gives bright backgrounds instead of blinking text.
  virtual void setBlink(bool on) = 0;
  virtual void setCursorPosition(int col, int row) = 0;
  virtual void setCursorShape(std::uint16_t shape) = 0;
  virtual void beep() = 0;
  // The text cells (character low, attribute high) at a linear address: 0xB8000 on colour
  // adapters, 0xB0000 on monochrome ones.
  virtual volatile std::uint16_t* textMemory(std::uint32_t linear) = 0;

  virtual bool keyReady() = 0;             // INT 16h AH=11h
  virtual KeyStroke readKey() = 0;         // INT 16h AH=10h
  virtual std::uint16_t shiftFlags() = 0;  // INT 16h AH=12h
  virtual bool takeBreakRequest() = 0;     // a Ctrl+Break or Ctrl+C that DOS did not act on

  // The BIOS clock at 0040:006C: 18.2 ticks a second, back to 0 at midnight.
  virtual std::uint32_t ticks() = 0;
  // Nothing to do until the next interrupt: the CPU is given to DOS or the multitasker.
  virtual void idle() = 0;

  virtual MouseDriver resetMouse() = 0;
  virtual void showMouse(bool shown) = 0;
  virtual MousePresses leftPresses() = 0;
  virtual MouseState mouseState() = 0;
};

}  // namespace forms::dos
