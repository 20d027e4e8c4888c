#include "mouse_input.h"

namespace forms::dos {

namespace {

constexpr int kVirtualWidth = 640;
constexpr int kVirtualHeight = 200;
// Presses or notches beyond this many between two polls are one fast burst, not more events.
constexpr int kMaxBurst = 4;

int clamp(int value, int limit) { return value < 0 ? 0 : value >= limit ? limit - 1 : value; }

}  // namespace

TextCell textCell(int x, int y, Size screen) {
  return TextCell{clamp(x * screen.cols / kVirtualWidth, screen.cols),
                  clamp(y * screen.rows / kVirtualHeight, screen.rows)};
}

MouseInput::MouseInput(PcBios& bios, Size screen) : bios_(bios), screen_(screen) {
  driver_ = bios_.resetMouse();
  show();
}

void MouseInput::poll(std::vector<Event>& out) {
  if (!driver_.present) return;
  const MousePresses presses = bios_.leftPresses();
  const TextCell at = textCell(presses.x, presses.y, screen_);
  for (int i = 0; i < presses.count && i < kMaxBurst; ++i)
    out.push_back(Event::click(at.col, at.row));
  if (!driver_.wheel) return;
  const MouseState state = bios_.mouseState();
  const TextCell over = textCell(state.x, state.y, screen_);
  const int notches = state.wheel < 0 ? -state.wheel : state.wheel;
  for (int i = 0; i < notches && i < kMaxBurst; ++i)
    out.push_back(Event::wheel(over.col, over.row, state.wheel < 0));
}

void MouseInput::hide() {
  if (!shown_) return;
  bios_.showMouse(false);
  shown_ = false;
}

void MouseInput::show() {
  if (!driver_.present || shown_) return;
  bios_.showMouse(true);
  shown_ = true;
}

void MouseInput::release() {
  hide();
  driver_ = MouseDriver{};
}

}  // namespace forms::dos
