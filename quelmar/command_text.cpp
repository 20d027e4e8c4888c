#include "command_text.h"

#include <cstdint>

#include "dostext/text.h"

namespace quelmar {

namespace {

// One UTF-8 character from `text` at `pos` (advanced past it); empty when the bytes there are
// not a well-formed, shortest-form UTF-8 character.
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  int length = 0;
  char32_t ch = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < smallest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  pos += static_cast<std::size_t>(length);
  return ch;
}

}  // namespace

std::optional<std::string> cp437FromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> ch = nextCharacter(utf8, pos);
    if (!ch) return std::nullopt;
    const int byte = dostext::unicodeToCp437(*ch);
    if (byte < 0) return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

std::string utf8LineFromCp437(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    if (c == '\r')
      out += ' ';
    else
      dostext::appendUtf8(out, dostext::cp437ToUnicode(static_cast<std::uint8_t>(c)));
  }
  return out;
}

std::string consoleLine(const dostext::TextOutput& out, std::string_view cp437) {
  if (out.charset() == dostext::Charset::Utf8) return utf8LineFromCp437(cp437);
  std::string line(cp437);
  for (char& c : line) {
    if (c == '\r')
      c = ' ';
    else if (c == '\a' || c == '\b' || c == '\t' || c == '\n' || c == '\x1A' || c == '\x1B')
      c = '?';
  }
  return line;
}

int reportFileError(dostext::TextOutput& err, const dostext::DosError& error) {
  err << "Error " << error.number() << ": " << error.message() << " in "
      << consoleLine(err, error.place()) << '\n';
  if (!error.note().empty()) err << consoleLine(err, error.note()) << '\n';
  return error.number();
}

}  // namespace quelmar
