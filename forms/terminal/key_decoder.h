// The key decoder: turns the bytes a terminal sends into events.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/event.h"

namespace forms::term {

// One result of decoding: an event, or a typed character that code page 437 lacks (the
// backend answers it with a beep).
struct Decoded {
  Event event;
  bool refused = false;
};

// How the terminal encodes characters beyond ASCII.
struct InputCharset {
  bool utf8 = true;
  // Without UTF-8: the Unicode character of each byte 0x80-0xFF in the locale's 8-bit
  // character set, 0 where it has none. Input that parses as UTF-8 is read as UTF-8 all the same.
  std::array<char32_t, 128> highBytes{};
};

// Turns the bytes a terminal sends into events. A pure function of the bytes and of the times
// they arrived: xterm, tmux, screen and the Linux console sequences are all decoded here, so
// every terminal behaves the same whatever its description lists.
class KeyDecoder {
 public:
  // A lone Esc is reported this long after its byte when nothing follows; an Esc followed by a
  // key within this time is Alt + that key. A begun sequence (ESC [, ESC O, a UTF-8 lead byte)
  // whose next byte does not come within the same time is dropped; only a lead byte that the
  // locale's 8-bit set has a character for is then that character.
  static constexpr long long kEscapeDelayMs = 50;
  static constexpr long long kMaxEscapeDelayMs = 10000;

  explicit KeyDecoder(InputCharset charset, long long escapeDelayMs = kEscapeDelayMs)
      : charset_(charset), escapeDelayMs_(escapeDelayMs) {}
  // utf8: the locale is UTF-8; otherwise bytes from 0x80 up that are no UTF-8 are refused.
  explicit KeyDecoder(bool utf8) { charset_.utf8 = utf8; }

  // The bytes read at time nowMs (milliseconds on any steady clock); returns what they complete.
  std::vector<Decoded> feed(std::string_view bytes, long long nowMs);
  // Called when no byte came: settles a pending prefix whose delay has passed by nowMs.
  std::vector<Decoded> expire(long long nowMs);
  // The time at which expire() has something to settle, if a prefix is pending.
  std::optional<long long> deadline() const;
  // The input has ended: settles whatever is pending.
  std::vector<Decoded> flush();

 private:
  void decode(bool settle, std::vector<Decoded>& out);
  InputCharset charset_;
  long long escapeDelayMs_ = kEscapeDelayMs;
  std::string pending_;
  long long lastByteMs_ = 0;
};

// The Esc delay that the ESCDELAY setting asks for, in milliseconds as curses programs read it:
// kEscapeDelayMs when it is unset or not a number, at most kMaxEscapeDelayMs.
long long escapeDelayFrom(const char* setting);

}  // namespace forms::term
