#include "forms/event.h"

#include "dostext/text.h"

namespace forms {

Event Event::key(int keyCode, int shift) {
  Event e;
  e.type = EventType::Key;
  e.keyCode = keyCode;
  e.shift = shift;
  return e;
}

Event Event::character(std::uint8_t ch) {
  // the control characters that have keys of their own arrive as those keys
  switch (ch) {
    case '\r':
      return key(KeyReturn);
    case '\t':
      return key(KeyTab);
    case 8:
      return key(KeyBack);
    case 27:
      return key(KeyEscape);
    default:
      break;
  }
  Event e;
  e.type = EventType::Key;
  e.ch = ch;
  e.keyCode = static_cast<unsigned char>(dostext::upperAscii(static_cast<char>(ch)));
  if (ch >= 'A' && ch <= 'Z') e.shift = ShiftShift;
  return e;
}

Event Event::alt(char letter) {
  return key(static_cast<unsigned char>(dostext::upperAscii(letter)), ShiftAlt);
}

Event Event::click(int col, int row) {
  Event e;
  e.type = EventType::Mouse;
  e.mouse = MouseAction::Press;
  e.col = col;
  e.row = row;
  return e;
}

Event Event::wheel(int col, int row, bool up) {
  Event e = click(col, row);
  e.mouse = up ? MouseAction::WheelUp : MouseAction::WheelDown;
  return e;
}

Event Event::resize() {
  Event e;
  e.type = EventType::Resize;
  return e;
}

}  // namespace forms
