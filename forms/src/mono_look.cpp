#include "forms/mono_look.h"

namespace forms {

MonoLook monoLook(const Cell& cell) {
  const std::uint8_t fg = cell.fg & 15;
  const std::uint8_t bg = cell.bg & 15;
  MonoLook look;
  // The form's light grey (and black) are the screen's own background.
  if (bg == DarkGray)
    look.underline = true;
  else
    look.reverse = bg != LightGray && bg != Black;
  look.bright = fg > DarkGray && fg != bg;
  if (cell.marks & MarkFocus) look.reverse = look.underline = true;
  if (cell.marks & (MarkAccessKey | MarkCaret)) look.underline = true;
  if (cell.marks & MarkFocusFrame) look.bright = true;
  return look;
}

}  // namespace forms
