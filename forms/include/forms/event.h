// One plain input event for the whole toolkit; backends turn terminal input into these.
#pragma once

#include <cstdint>

namespace forms {

// Key codes, with the numbers of the form's language.
enum KeyCode : int {
  KeyBack = 8,
  KeyTab = 9,
  KeyReturn = 13,
  KeyEscape = 27,
  KeySpace = 32,
  KeyPageUp = 33,
  KeyPageDown = 34,
  KeyEnd = 35,
  KeyHome = 36,
  KeyLeft = 37,
  KeyUp = 38,
  KeyRight = 39,
  KeyDown = 40,
  KeyInsert = 45,
  KeyDelete = 46,
  KeyF1 = 112,
  KeyF2,
  KeyF3,
  KeyF4,
  KeyF5,
  KeyF6,
  KeyF7,
  KeyF8,
  KeyF9,
  KeyF10,
  KeyF11,
  KeyF12,
};

// Shift state, summed.
enum Shift : int { ShiftNone = 0, ShiftShift = 1, ShiftCtrl = 2, ShiftAlt = 4 };

enum class EventType { Key, Mouse, Resize };
enum class MouseAction { Press, WheelUp, WheelDown };

struct Event {
  EventType type = EventType::Key;
  // Key: the key code (letters as 'A'..'Z', digits as '0'..'9', named keys as above) and,
  // for a key that types a character, that character as a code page 437 byte (else 0).
  int keyCode = 0;
  std::uint8_t ch = 0;
  int shift = ShiftNone;
  // Mouse: the screen cell and what happened there.
  int col = 0;
  int row = 0;
  MouseAction mouse = MouseAction::Press;

  static Event key(int keyCode, int shift = ShiftNone);
  static Event character(std::uint8_t ch);  // a typed character; '\r' gives Enter
  static Event alt(char letter);            // Alt + letter
  static Event click(int col, int row);
  static Event wheel(int col, int row, bool up);
  static Event resize();
};

}  // namespace forms
