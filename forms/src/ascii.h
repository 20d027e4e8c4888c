// Case folding for access keys and first-letter search: a-z only, as the keyboard sends them.
#pragma once

namespace forms {

constexpr char foldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace forms
