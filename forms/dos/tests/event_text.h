// Events as short text, so that a failed comparison says what came.
#pragma once

#include <optional>
#include <string>

#include "forms/event.h"

namespace forms::dos::testing {

inline std::string describe(const std::optional<Event>& e) {
  if (!e) return "none";
  switch (e->type) {
    case EventType::Char:
      return std::string(e->altHeld ? "alt+" : "") + "char " + std::to_string(e->ch);
    case EventType::Key:
      return "key " + std::to_string(keyCode(e->code)) + " shift " + std::to_string(e->shift);
    case EventType::Mouse:
      return std::string(e->mouse == MouseAction::Press     ? "click "
                         : e->mouse == MouseAction::WheelUp ? "wheel-up "
                                                            : "wheel-down ") +
             std::to_string(e->col) + "," + std::to_string(e->row);
    case EventType::Resize:
      return "resize";
  }
  return "?";
}

}  // namespace forms::dos::testing
