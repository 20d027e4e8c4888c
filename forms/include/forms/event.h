// One plain input event for the whole toolkit; backends turn terminal input into these.
#pragma once

#include <cstdint>
#include <optional>

namespace forms {

// Named keys, numbered as the form language's key codes: what KeyDown's KeyCode holds, and
// for Enter and Backspace also what KeyPress's KeyAscii holds. A letter's key is its capital,
// a digit's key its digit.
enum class Key : int {
  None = 0,
  Back = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  PageUp = 33,
  PageDown = 34,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Insert = 45,
  Delete = 46,
  D0 = '0',
  D1,
  D2,
  D3,
  D4,
  D5,
  D6,
  D7,
  D8,
  D9,
  A = 'A',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  F1 = 112,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// The key's number in the form's language (KeyDown's KeyCode).
constexpr int keyCode(Key key) { return static_cast<int>(key); }
// The key of a capital letter or a digit.
constexpr Key keyOf(char capitalOrDigit) { return static_cast<Key>(capitalOrDigit); }
// The n-th function key, from 1.
constexpr Key functionKey(int n) { return static_cast<Key>(keyCode(Key::F1) + n - 1); }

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
  // Key: which key, and its shift state.
  Key code = Key::None;
  int shift = ShiftNone;
  // Char: the character as a code page 437 byte; altHeld when it came with Alt held (after ESC).
  std::uint8_t ch = 0;
  bool altHeld = false;
  // Mouse: the screen cell and what happened there.
  int col = 0;
  int row = 0;
  MouseAction mouse = MouseAction::Press;

  // A named key with this code (any shift state).
  bool isKey(Key key) const { return type == EventType::Key && code == key; }
  // A named key with this code and neither Ctrl nor Alt.
  bool isPlainKey(Key key) const { return isKey(key) && !(shift & (ShiftCtrl | ShiftAlt)); }
  // A typed character without Alt.
  bool isTyped() const { return type == EventType::Char && !altHeld; }

  static Event key(Key code, int shift = ShiftNone);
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
