// How a cell looks on a screen without colour: the one rule that the terminal's mono look and a
// monochrome adapter under DOS both show.
#pragma once

#include "forms/grid.h"

namespace forms {

// Areas that are not the form's grey (fields, bars, the desktop) reversed, bright text bright,
// the selection of a list without the focus underlined, the focus reversed and underlined, every
// other mark but the focus frame underlined, a focus frame bright.
struct MonoLook {
  bool reverse = false;
  bool underline = false;
  bool bright = false;
  bool operator==(const MonoLook&) const = default;
};
MonoLook monoLook(const Cell& cell);

}  // namespace forms
