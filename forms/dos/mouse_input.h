// The mouse through the INT 33h driver: left presses and wheel notches as the terminal backend
// reports them (a press at a text cell, one event per notch; releases and the other buttons
// are not reported).
#pragma once

#include <vector>

#include "forms/backend.h"
#include "forms/dos/pc_bios.h"
#include "forms/event.h"

namespace forms::dos {

// The text cell under a point of the driver's virtual screen, which is 640 x 200 in every
// text mode; clamped to the screen.
struct TextCell {
  int col = 0;
  int row = 0;
  bool operator==(const TextCell&) const = default;
};
TextCell textCell(int x, int y, Size screen);

class MouseInput {
 public:
  // Resets the driver and shows its pointer; without a driver there is no mouse.
  MouseInput(PcBios& bios, Size screen);
  bool present() const { return driver_.present; }
  // Appends what happened since the last poll.
  void poll(std::vector<Event>& out);
  // The driver draws its pointer into video memory: it is hidden while the screen is written.
  void hide();
  void show();
  // Hides the pointer for good.
  void release();

 private:
  PcBios& bios_;
  Size screen_;
  MouseDriver driver_;
  bool shown_ = false;
};

}  // namespace forms::dos
