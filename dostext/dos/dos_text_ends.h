// The line ends of a DOS program's own text: CR LF, where the program writes LF alone. Pure,
// so the Linux tests take it too.
#pragma once

#include <string>
#include <string_view>

namespace dostext::dos {

// `bytes` with a CR before each LF that has none; `before` is the byte written last, so that a
// CR LF split between two writes stays one line end.
inline std::string withDosLineEnds(std::string_view bytes, char before) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    if (c == '\n' && before != '\r') text += '\r';
    text += c;
    before = c;
  }
  return text;
}

}  // namespace dostext::dos
