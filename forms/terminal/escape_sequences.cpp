// Control sequences that terminals send for keys and mouse reports: CSI (ESC [) in the xterm,
// rxvt and Linux console forms, SS3 (ESC O), and the modifier parameters of both.
#include <array>
#include <vector>

#include "dostext/text.h"
#include "sequences.h"

namespace forms::term::detail {

namespace {

// A sequence longer than this is garbage, not a key.
constexpr std::size_t kMaxSequence = 32;

// The parameters of a CSI sequence; a missing one is -1. Sub-parameters after ':' are ignored.
std::vector<int> parameters(std::string_view text) {
  // Starting with one entry means the result is never empty, which scanSs3 relies on when it calls
  // back(). "1;5" gives {1, 5}, ";5" gives {-1, 5} and an empty text gives {-1}.
  std::vector<int> values(1, -1);
  bool inSub = false;
  for (char c : text) {
    if (c == ';') {
      values.push_back(-1);
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    } else if (c >= '0' && c <= '9' && !inSub) {
      int& v = values.back();
      v = (v < 0 ? 0 : v) * 10 + (c - '0');
      // The cap keeps a long run of digits from overflowing the int at the next multiplication by
      // ten.
      if (v > 100000) v = 100000;
    }
  }
  return values;
}

// The fallback serves both for a parameter past the end and for one left empty.
int parameter(const std::vector<int>& values, std::size_t index, int fallback) {
  return index < values.size() && values[index] >= 0 ? values[index] : fallback;
}

// Bit 32 marks motion, bit 64 the wheel, and the low two bits the button or wheel direction. So 0
// is a click, 64 and 65 are the two vertical wheel directions, and 2 gives no event. Modifier bits
// 4, 8 and 16 are ignored: 16 is still a click.
std::optional<Event> mouse(int buttons, int col, int row, bool press) {
  if (!press || (buttons & 32) || col < 0 || row < 0) return std::nullopt;  // release, motion
  if (buttons & 64) {
    if ((buttons & 3) > 1) return std::nullopt;  // horizontal wheel
    return Event::wheel(col, row, (buttons & 3) == 0);
  }
  if ((buttons & 3) == 0) return Event::click(col, row);
  return std::nullopt;
}

// ESC [ <number> ~ keys of xterm, rxvt and the Linux console.
std::optional<Key> tildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return Key::Home;
    case 2:
      return Key::Insert;
    case 3:
      return Key::Delete;
    case 4:
    case 8:
      return Key::End;
    case 5:
      return Key::PageUp;
    case 6:
      return Key::PageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return functionKey(1 + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      // The numbering skips 16 and 22, so each block has its own offset: 15 is F5, 17 is F6 and 21
      // is F10.
      return functionKey(6 + number - 17);
    case 23:
      return Key::F11;
    case 24:
      return Key::F12;
    default:
      return std::nullopt;
  }
}

// Final bytes shared by CSI and SS3: arrows, Home, End and F1-F4.
std::optional<Key> letterKey(char final) {
  switch (final) {
    case 'A':
      return Key::Up;
    case 'B':
      return Key::Down;
    case 'C':
      return Key::Right;
    case 'D':
      return Key::Left;
    case 'H':
      return Key::Home;
    case 'F':
      return Key::End;
    case 'P':
      return Key::F1;
    case 'Q':
      return Key::F2;
    case 'R':
      return Key::F3;
    case 'S':
      return Key::F4;
    default:
      return std::nullopt;
  }
}

// rxvt's Shift + arrow (CSI a-d) and Ctrl + arrow (SS3 a-d).
std::optional<Key> rxvtArrow(char final) {
  if (final < 'a' || final > 'd') return std::nullopt;
  constexpr std::array<Key, 4> arrows{Key::Up, Key::Down, Key::Right, Key::Left};
  return arrows[final - 'a'];
}

// An empty result means the sequence was well formed but stands for no event; scanCsi still
// consumes it.
std::optional<Event> interpretCsi(std::string_view params, char final) {
  char prefix = 0;
  if (!params.empty() &&
      (params[0] == '<' || params[0] == '=' || params[0] == '>' || params[0] == '?')) {
    prefix = params[0];
    params.remove_prefix(1);
  }
  const std::vector<int> p = parameters(params);
  // Reports count columns and rows from 1: "<0;10;5M" is a click at column 9, row 4. A final 'm'
  // is a release, which mouse() drops.
  if (prefix == '<' && (final == 'M' || final == 'm'))
    return mouse(parameter(p, 0, 0), parameter(p, 1, 0) - 1, parameter(p, 2, 0) - 1, final == 'M');
  if (prefix) return std::nullopt;  // replies to queries we never send

  // The second parameter holds the modifiers: "1;5A" is Ctrl + Up. When it is missing, 1 stands
  // for no modifier.
  const int shift = xtermShift(parameter(p, 1, 1));
  if (auto key = letterKey(final)) return Event::key(*key, shift);
  if (auto key = rxvtArrow(final)) return Event::key(*key, ShiftShift);
  switch (final) {
    case 'Z':
      return Event::key(Key::Tab, shift | ShiftShift);
    case 'u':
      return characterWithShift(parameter(p, 0, 0), shift);
    case '~':
    case '^':
    case '$':
    case '@': {
      const int number = parameter(p, 0, 0);
      // In this form the character comes third, after the modifiers: "27;5;97~" is Ctrl + A.
      if (number == 27) return characterWithShift(parameter(p, 2, 0), shift);
      // rxvt tells the modifier by the final byte instead of a parameter: "3^" is Ctrl + Delete.
      int rxvtShift = final == '^'   ? ShiftCtrl
                      : final == '$' ? ShiftShift
                      : final == '@' ? ShiftCtrl | ShiftShift
                                     : ShiftNone;
      if (auto key = tildeKey(number)) return Event::key(*key, shift | rxvtShift);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Application keypad keys in SS3 form.
std::optional<Event> keypad(char final) {
  if (final == 'M') return Event::character('\r');
  if (final == 'X') return Event::character('=');
  // The string runs parallel to the letters 'j' to 'y', 16 of each: 'p' has index 6 and gives '0'.
  if (final >= 'j' && final <= 'y')
    return Event::character(
        static_cast<std::uint8_t>(std::string_view("*+,-./0123456789")[final - 'j']));
  return std::nullopt;
}

}  // namespace

// The parameter is one more than the modifier bits: 5 leaves 4, Ctrl; 6 leaves 5, Shift and Ctrl.
// Values below 2, the -1 of a missing one included, mean no modifier.
int xtermShift(int parameter) {
  if (parameter < 2) return ShiftNone;
  const int bits = parameter - 1;
  int shift = ShiftNone;
  if (bits & 1) shift |= ShiftShift;
  if (bits & (2 | 8)) shift |= ShiftAlt;  // Alt, and Meta, which terminals give for Alt too
  if (bits & 4) shift |= ShiftCtrl;
  return shift;
}

// Characters and keys carry Alt in different fields; other events pass through unchanged.
Event withAlt(Event event) {
  if (event.type == EventType::Char) event.altHeld = true;
  if (event.type == EventType::Key) event.shift |= ShiftAlt;
  return event;
}

std::optional<Event> characterWithShift(int code, int shift) {
  switch (code) {
    case 8:
    case 127:
      return Event::key(Key::Back, shift);
    case 9:
      return Event::key(Key::Tab, shift);
    case 13:
      return Event::key(Key::Return, shift);
    case 27:
      return Event::key(Key::Escape, shift);
    default:
      break;
  }
  if (code < 32 || code > 126) return std::nullopt;
  // With Ctrl, letters and digits become keys rather than characters, so that nothing is typed.
  // Upper-casing makes 97 and 65 the same key; Ctrl with other printable characters gives no
  // event.
  if (shift & ShiftCtrl) {
    if (isAsciiLetter(code) || (code >= '0' && code <= '9'))
      return Event::key(keyOf(dostext::upperAscii(static_cast<char>(code))), shift);
    return std::nullopt;
  }
  return Event::character(static_cast<std::uint8_t>(code), (shift & ShiftAlt) != 0);
}

// Takes the bytes after ESC [, and the lengths it reports count from there. The '[' and 'M' forms
// must be tested first, since both bytes are also valid final bytes and would end the sequence at
// once.
Piece scanCsi(std::string_view bytes) {
  if (bytes.empty()) return incomplete();
  if (bytes[0] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
    if (bytes.size() < 2) return incomplete();
    const char key = bytes[1];
    if (key >= 'A' && key <= 'E') return complete(2, Event::key(functionKey(1 + key - 'A')));
    return complete(1);
  }
  if (bytes[0] == 'M') {  // X10 mouse report: three bytes follow, each offset by 32
    if (bytes.size() < 4) return incomplete();
    // Read as unsigned because a position above 95 arrives as a byte above 127, which would be
    // negative in a signed char.
    const auto at = [&](int i) { return static_cast<unsigned char>(bytes[i]) - 32; };
    const int buttons = at(1);
    // Low bits of 3 mean a release in this form, except in a wheel report.
    return complete(4, mouse(buttons, at(2) - 1, at(3) - 1, (buttons & 3) != 3 || (buttons & 64)));
  }
  std::size_t i = 0;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
  const std::size_t paramsEnd = i;
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
  // Tested before the end of input: an endless run of parameter bytes would otherwise stay
  // incomplete forever.
  if (i >= kMaxSequence) return invalid(i);
  if (i == bytes.size()) return incomplete();
  const char final = bytes[i];
  // The byte that does not fit is left out of the reported length; it may be an ESC that begins
  // the next sequence.
  if (final < 0x40 || final > 0x7E) return invalid(i);
  return complete(i + 1, interpretCsi(bytes.substr(0, paramsEnd), final));
}

// Works like scanCsi on the bytes after ESC O, but accepts only digits and semicolons before the
// final byte.
Piece scanSs3(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
  if (i >= kMaxSequence) return invalid(i);
  if (i == bytes.size()) return incomplete();
  const char final = bytes[i];
  if (final < 0x40 || final > 0x7E) return invalid(i);
  const std::vector<int> p = parameters(bytes.substr(0, i));
  // The last parameter is taken as the modifier, so "5P" and "1;5P" both give Ctrl + F1.
  const int shift = xtermShift(p.back() >= 0 ? p.back() : 1);
  if (auto key = letterKey(final)) return complete(i + 1, Event::key(*key, shift));
  if (auto key = rxvtArrow(final)) return complete(i + 1, Event::key(*key, ShiftCtrl));
  return complete(i + 1, keypad(final));
}

}  // namespace forms::term::detail
