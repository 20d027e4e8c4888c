// Keys that come as one byte or one character: control bytes, printable ASCII, UTF-8 characters
// turned into code page 437, and the meta form (high bit set) of Alt + key.
#include "dostext/text.h"
#include "sequences.h"

namespace forms::term::detail {

namespace {

std::optional<Event> controlOrAscii(unsigned char byte) {
  switch (byte) {
    case 0x00:
      return Event::key(KeySpace, ShiftCtrl);
    case 0x08:
    case 0x7F:
      return Event::key(KeyBack);
    case 0x09:
      return Event::key(KeyTab);
    case 0x0D:
      return Event::character('\r');
    default:
      break;
  }
  if (byte >= 0x01 && byte <= 0x1A) return Event::key('A' + (byte - 1), ShiftCtrl);
  if (byte >= 0x20 && byte < 0x7F) return Event::character(byte);
  return std::nullopt;  // Ctrl with \ ] ^ _ : nothing the forms use
}

// A byte with the high bit set where no UTF-8 is expected: the meta form of Alt + key.
Piece meta(unsigned char byte) {
  const unsigned char low = byte & 0x7F;
  if (low == kEsc) return refused(1);
  const auto event = controlOrAscii(low);
  if (!event) return refused(1);
  return complete(1, withAlt(*event));
}

// A byte that cannot start a UTF-8 character (or whose character broke off): some terminals
// send Alt + letter this way even in a UTF-8 locale.
Piece strayByte(unsigned char byte) {
  if (byte >= 0xC0 && isAsciiLetter(byte & 0x7F)) return meta(byte);
  return refused(1);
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

Piece utf8Character(std::string_view bytes, bool settle) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const int length = utf8Length(lead);
  if (length == 0) return strayByte(lead);
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (i >= static_cast<int>(bytes.size())) return settle ? strayByte(lead) : incomplete();
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return strayByte(lead);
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
  if (charset.utf8) return utf8Character(bytes, settle);
  if (const char32_t code = charset.highBytes[byte - 0x80]) return typedCharacter(code, 1);
  return meta(byte);
}

}  // namespace forms::term::detail
