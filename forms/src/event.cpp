/*
 * Builds input events in one normal form and translates them back into key codes and character
 * codes. key and character pass some input to each other, so the same key gives the same event
 * whichever of the two is called.
 */
#include "forms/event.h"

#include "dostext/text.h"

namespace forms {

// Shift is dropped for a typed space; Alt is kept as altHeld. The two functions cannot call each
// other endlessly: key hands over a space, and character hands back just the four control codes
// below.
Event Event::key(Key code, int shift) {
  // Space is a typed character; only Ctrl+Space is a named key
  if (code == Key::Space && !(shift & ShiftCtrl)) return character(' ', (shift & ShiftAlt) != 0);
  Event e;
  e.type = EventType::Key;
  e.code = code;
  e.shift = shift;
  return e;
}

Event Event::character(std::uint8_t ch, bool alt) {
  const int withAlt = alt ? ShiftAlt : ShiftNone;
  // These control codes become named keys, so Return is a Key event even when it arrives as a
  // character.
  switch (ch) {
    case '\r':
      return key(Key::Return, withAlt);
    case '\t':
      return key(Key::Tab, withAlt);
    case 8:
      return key(Key::Back, withAlt);
    case 27:
      return key(Key::Escape, withAlt);
    default:
      break;
  }
  Event e;
  e.type = EventType::Char;
  e.ch = ch;
  e.altHeld = alt;
  return e;
}

Event Event::alt(char letter) { return character(static_cast<std::uint8_t>(letter), true); }

Event Event::click(int col, int row) {
  Event e;
  e.type = EventType::Mouse;
  e.mouse = MouseAction::Press;
  e.col = col;
  e.row = row;
  return e;
}

Event Event::wheel(int col, int row, bool up) {
  // Starts as a click to get the type and position, then replaces the action.
  Event e = click(col, row);
  e.mouse = up ? MouseAction::WheelUp : MouseAction::WheelDown;
  return e;
}

Event Event::resize() {
  Event e;
  e.type = EventType::Resize;
  return e;
}

namespace {
bool isAsciiLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

std::optional<KeyDownCode> keyDownCode(const Event& event) {
  if (event.type == EventType::Key) return KeyDownCode{keyCode(event.code), event.shift};
  if (event.type != EventType::Char) return std::nullopt;
  const int alt = event.altHeld ? ShiftAlt : ShiftNone;
  if (isAsciiLetter(event.ch)) {
    // Shift is inferred from the letter's case: 'a' gives the code of 'A' without Shift, 'A' the
    // same code with it.
    const int shift = (event.ch >= 'A' && event.ch <= 'Z') ? ShiftShift : ShiftNone;
    return KeyDownCode{static_cast<unsigned char>(dostext::upperAscii(static_cast<char>(event.ch))),
                       shift | alt};
  }
  // Other characters, such as punctuation, have no key code here and end in nullopt.
  if ((event.ch >= '0' && event.ch <= '9') || event.ch == ' ') return KeyDownCode{event.ch, alt};
  return std::nullopt;
}

// 0 means that the event types no character, as with Alt held.
int keyAscii(const Event& event) {
  if (event.type == EventType::Char) return event.altHeld ? 0 : event.ch;
  if (event.type != EventType::Key || (event.shift & (ShiftCtrl | ShiftAlt))) return 0;
  if (event.code == Key::Return || event.code == Key::Back) return keyCode(event.code);
  return 0;
}

}  // namespace forms
