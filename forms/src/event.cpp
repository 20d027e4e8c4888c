#include "forms/event.h"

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
  if (ch >= 'a' && ch <= 'z') {
    e.keyCode = ch - 'a' + 'A';
  } else if (ch >= 'A' && ch <= 'Z') {
    e.keyCode = ch;
    e.shift = ShiftShift;
  } else {
    e.keyCode = ch;
  }
  return e;
}

Event Event::alt(char letter) {
  int code = static_cast<unsigned char>(letter);
  if (code >= 'a' && code <= 'z') code = code - 'a' + 'A';
  return key(code, ShiftAlt);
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
