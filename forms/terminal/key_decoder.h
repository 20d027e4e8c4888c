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
  // character set, 0 where it has none; such a byte is the meta form of Alt + key.
  std::array<char32_t, 128> highBytes{};
};

// Turns the bytes a terminal sends into events. A pure function of the bytes and of the times
// they arrived: xterm, tmux, screen and the Linux console sequences are all decoded here, so
// every terminal behaves the same whatever its description lists.
class KeyDecoder {
 public:
  // A lone Esc is reported this long after its byte when nothing follows; an Esc followed by a
  // key within this time is Alt + that key. An unfinished sequence is given up after the same
  // time without a byte.
  static constexpr long long kEscapeDelayMs = 50;

  explicit KeyDecoder(InputCharset charset) : charset_(charset) {}
  // utf8: characters come as UTF-8; otherwise bytes from 0x80 up are the meta form of
  // Alt + the key of the low seven bits.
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
  std::string pending_;
  long long lastByteMs_ = 0;
};

}  // namespace forms::term
