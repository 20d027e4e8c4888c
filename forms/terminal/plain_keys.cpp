// Keys that come as one byte or one character: control bytes, printable ASCII, and UTF-8 or the
// locale's 8-bit characters turned into code page 437.
#include "dostext/text.h"
#include "sequences.h"

namespace forms::term::detail {

namespace {

std::optional<Event> controlOrAscii(unsigned char byte) {
  switch (byte) {
    case 0x00:
      return Event::key(Key::Space, ShiftCtrl);
    case 0x08:
    case 0x7F:
      return Event::key(Key::Back);
    case 0x09:
      return Event::key(Key::Tab);
    case 0x0D:
      return Event::character('\r');
    default:
      break;
  }
  if (byte >= 0x01 && byte <= 0x1A)
    return Event::key(keyOf(static_cast<char>('A' + (byte - 1))), ShiftCtrl);
  if (byte >= 0x20 && byte < 0x7F) return Event::character(byte);
  return std::nullopt;  // Ctrl with \ ] ^ _ : nothing the forms use
}

// A typed character, as its code page 437 byte.
Piece typedCharacter(char32_t code, std::size_t length) {
  const int cp437 = dostext::unicodeToCp437(code);
  // The code page's graphic forms of control bytes would reach the texts as control bytes.
  if (cp437 < 0x20 || cp437 == 0x7F) return refused(length);
  return complete(length, Event::character(static_cast<std::uint8_t>(cp437)));
}

int utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// A byte from 0x80 up that is no part of a UTF-8 character: a character of the locale's 8-bit
// set, if it has one there. Never Alt: the meta form would take "\xc3" of a split "à" for Alt+C.
Piece localeByte(unsigned char byte, const InputCharset& charset) {
  if (!charset.utf8)
    if (const char32_t code = charset.highBytes[byte - 0x80]) return typedCharacter(code, 1);
  return refused(1);
}

// Input is taken as UTF-8 whenever it parses as UTF-8, whatever the locale says.
Piece highByte(std::string_view bytes, const InputCharset& charset, bool settle) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const int length = utf8Length(lead);
  if (length == 0) return localeByte(lead, charset);
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (i >= static_cast<int>(bytes.size())) {
      if (!settle) return incomplete();
      // the rest never came: the locale's own character where it has one, else nothing
      if (!charset.utf8 && charset.highBytes[lead - 0x80] != 0) return localeByte(lead, charset);
      return complete(bytes.size());
    }
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return localeByte(lead, charset);
    code = (code << 6) | (next & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return refused(length);
  return typedCharacter(code, length);
}

}  // namespace

Piece scanPlain(std::string_view bytes, const InputCharset& charset, bool settle) {
  const auto byte = static_cast<unsigned char>(bytes[0]);
  if (byte < 0x80) return complete(1, controlOrAscii(byte));
  return highByte(bytes, charset, settle);
}

}  // namespace forms::term::detail
