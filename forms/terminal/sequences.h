// The pieces of the key decoder: each scans one key (or mouse report) at the front of the
// bytes received and says how many bytes it took.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "key_decoder.h"

namespace forms::term::detail {

constexpr char kEsc = '\x1b';

// a-z and A-Z only: the letters that Alt and Ctrl turn into letter keys.
constexpr bool isAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

enum class Scan {
  Complete,    // `length` bytes make one key; `result` is what they mean (none: ignored)
  Incomplete,  // the bytes so far begin a key that needs more
  Invalid,     // the first `length` bytes begin a sequence that a stray byte broke off
};

struct Piece {
  Scan scan = Scan::Complete;
  std::size_t length = 0;
  std::optional<Decoded> result;
};

inline Piece complete(std::size_t length, std::optional<Event> event = std::nullopt) {
  Piece piece{Scan::Complete, length, std::nullopt};
  if (event) piece.result = Decoded{*event, false};
  return piece;
}
inline Piece refused(std::size_t length) { return {Scan::Complete, length, Decoded{{}, true}}; }
inline Piece incomplete() { return {Scan::Incomplete, 0, std::nullopt}; }
inline Piece invalid(std::size_t length) { return {Scan::Invalid, length, std::nullopt}; }

// The shift state of an xterm modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ... 9 Meta).
int xtermShift(int parameter);
// The same key with Alt held: a typed character gets its Alt mark, a named key shift 4.
Event withAlt(Event event);
// A key reported as a character code with modifiers (CSI u and xterm's modifyOtherKeys).
std::optional<Event> characterWithShift(int code, int shift);

// The bytes after "ESC [" and after "ESC O".
Piece scanCsi(std::string_view bytes);
Piece scanSs3(std::string_view bytes);
// One key that does not start with ESC: a control byte or a printable character (ASCII, UTF-8
// or the locale's 8-bit set). `settle`: no further byte will come for it.
Piece scanPlain(std::string_view bytes, const InputCharset& charset, bool settle);

}  // namespace forms::term::detail
