// A PC for the DOS backend's tests: video memory as arrays, a keyboard buffer, a clock that
// ticks once each time the program idles, and a log of the BIOS calls that change the screen.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "bios_clock.h"
#include "forms/dos/pc_bios.h"

namespace forms::dos::testing {

class FakePc : public PcBios {
 public:
  static constexpr std::size_t kCells = 80 * 25;

  VideoState state;
  std::vector<std::string> calls;
  std::array<std::uint16_t, kCells> colourMemory{};
  std::array<std::uint16_t, kCells> monoMemory{};
  std::deque<KeyStroke> keys;
  // keys that arrive once the program has idled this often
  std::deque<std::pair<int, KeyStroke>> laterKeys;
  std::uint16_t flags = 0;
  int breaks = 0;
  std::uint32_t tick = 1000;
  int idles = 0;
  int beeps = 0;
  MouseDriver driver;
  std::deque<MousePresses> presses;
  std::deque<MouseState> states;

  // The last logged call that starts with `what`.
  std::string lastCall(std::string_view what) const {
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
      if (call->compare(0, what.size(), what) == 0) return *call;
    return "";
  }

  VideoState videoState() override { return state; }
  void setVideoMode(std::uint8_t mode) override {
    calls.push_back("mode " + std::to_string(mode));
    state.mode = mode;
    state.rows = 25;
    state.cols = mode == 7 || mode == 3 ? 80 : 40;
  }
  void setBlink(bool on) override { calls.push_back(on ? "blink on" : "blink off"); }
  void setCursorPosition(int col, int row) override {
    calls.push_back("cursor " + std::to_string(col) + "," + std::to_string(row));
  }
  void setCursorShape(std::uint16_t shape) override {
    char text[5];
    for (int i = 0; i < 4; ++i) text[i] = "0123456789ABCDEF"[(shape >> (12 - 4 * i)) & 15];
    text[4] = '\0';
    calls.push_back(std::string("shape ") + text);
  }
  void beep() override { ++beeps; }
  volatile std::uint16_t* textMemory(std::uint32_t linear) override {
    if (linear == 0xB8000) return colourMemory.data();
    if (linear == 0xB0000) return monoMemory.data();
    return nullptr;
  }

  bool keyReady() override { return !keys.empty(); }
  KeyStroke readKey() override {
    const KeyStroke k = keys.front();
    keys.pop_front();
    return k;
  }
  std::uint16_t shiftFlags() override { return flags; }
  bool takeBreakRequest() override {
    if (breaks == 0) return false;
    --breaks;
    return true;
  }

  std::uint32_t ticks() override { return tick; }
  void idle() override {
    ++idles;
    tick = (tick + 1) % kTicksPerDay;
    while (!laterKeys.empty() && laterKeys.front().first <= idles) {
      keys.push_back(laterKeys.front().second);
      laterKeys.pop_front();
    }
  }

  MouseDriver resetMouse() override {
    calls.push_back("mouse reset");
    return driver;
  }
  void showMouse(bool shown) override { calls.push_back(shown ? "mouse shown" : "mouse hidden"); }
  MousePresses leftPresses() override {
    if (presses.empty()) return {};
    const MousePresses p = presses.front();
    presses.pop_front();
    return p;
  }
  MouseState mouseState() override {
    if (states.empty()) return {};
    const MouseState s = states.front();
    states.pop_front();
    return s;
  }
};

}  // namespace forms::dos::testing
