// One plain input event for the whole toolkit; backends turn terminal input into these.
#pragma once

#include <cstdint>
#include <optional>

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

enum class EventType { Key, Char, Mouse, Resize };
enum class MouseAction { Press, WheelUp, WheelDown };

// A key event is one of two kinds, which never pass for each other: a named key (Enter, Tab,
// Esc, Backspace, the arrows, the editing and function keys, and a letter or digit held with
// Ctrl, and Ctrl+Space) with its shift state, or a typed character (Space among them). The form
// language's KeyCode and KeyAscii are made from them only where KeyDown and KeyPress are raised.
struct Event {
  EventType type = EventType::Key;
  // Key: the key's code (as above; letters as 'A'..'Z', digits as '0'..'9') and its shift state.
  int code = 0;
  int shift = ShiftNone;
  // Char: the character as a code page 437 byte; altHeld when it came with Alt held (after ESC).
  std::uint8_t ch = 0;
  bool altHeld = false;
  // Mouse: the screen cell and what happened there.
  int col = 0;
  int row = 0;
  MouseAction mouse = MouseAction::Press;

  // A named key with this code (any shift state).
  bool isKey(int keyCode) const { return type == EventType::Key && code == keyCode; }
  // A named key with this code and neither Ctrl nor Alt.
  bool isPlainKey(int keyCode) const { return isKey(keyCode) && !(shift & (ShiftCtrl | ShiftAlt)); }
  // A typed character without Alt.
  bool isTyped() const { return type == EventType::Char && !altHeld; }

  static Event key(int code, int shift = ShiftNone);
  // A typed character; the control bytes that have keys of their own (CR, Tab, Backspace, Esc)
  // give those keys.
  static Event character(std::uint8_t ch, bool alt = false);
  static Event alt(char letter);  // Alt + letter: the letter typed with Alt
  static Event click(int col, int row);
  static Event wheel(int col, int row, bool up);
  static Event resize();
};

// The form language's KeyCode and shift state of a key event, for KeyDown. A typed character
// has one only when it is a letter, a digit or Space (the code of its key; Shift for a capital
// letter, Alt after ESC); other characters have none, so that no sign passes for a named key.
struct KeyDownCode {
  int keyCode = 0;
  int shift = ShiftNone;
};
std::optional<KeyDownCode> keyDownCode(const Event& event);
// The KeyAscii of a key event, for KeyPress: a typed character without Alt, Enter (13) and
// Backspace (8) without Ctrl or Alt; 0 when KeyPress is not raised.
int keyAscii(const Event& event);

}  // namespace forms
