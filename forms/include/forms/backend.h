// What the toolkit needs of a screen: the terminal backend and the headless twin implement it.
#pragma once

#include <optional>

#include "forms/event.h"
#include "forms/grid.h"

namespace forms {

struct Size {
  int cols = 0;
  int rows = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // The size of the whole screen in cells (the form uses its top-left 80 x 25).
  virtual Size size() const = 0;
  // Shows the grid and places the cursor; a backend sends only what changed.
  virtual void present(const Grid& grid, const Cursor& cursor) = 0;
  // The next event, waiting at most timeoutMs (-1: no limit). Empty on timeout or when the
  // input has ended.
  virtual std::optional<Event> nextEvent(int timeoutMs) = 0;
  // True once no event will ever come again (the headless script is used up, stdin closed).
  virtual bool inputEnded() const = 0;
  virtual void beep() = 0;
  // Gives the terminal back as it was before the program started. Safe to call twice.
  virtual void restore() = 0;
};

}  // namespace forms
