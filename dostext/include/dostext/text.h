// Small text helpers shared by both programs. Texts are code page 437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dostext/upper_case.h"

namespace dostext {

// The number field: " " for zero or a positive value, "-" for a negative one, the decimal
// digits without leading zeros, then one space. 30 -> " 30 ", 0 -> " 0 ", -5 -> "-5 ".
std::string numberField(long value);

// The texts upper-cased byte by byte as upper_case.h does: a-z only, or QUELMAR's
// upper-casing with the accented letters of code page 437.
std::string upperAscii(std::string_view text);
std::string upperCp437(std::string_view text);

// Whether the texts are equal but for the case of a-z, as DOS compares names.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// The text without its trailing spaces (leading spaces stay).
std::string_view trimTrailingSpaces(std::string_view text);

// Code page 437 and Unicode, for showing and typing texts on a UTF-8 terminal.
// Bytes 0x00-0x1F are shown as the graphic characters of the code page (0x0D as a note, ...).
char32_t cp437ToUnicode(std::uint8_t byte);
// The code page 437 byte for a Unicode character, or -1 when the code page lacks it.
int unicodeToCp437(char32_t ch);
// UTF-8 encoding of one code point, appended to `out`.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace dostext
