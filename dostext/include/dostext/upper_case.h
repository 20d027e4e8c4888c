// Upper-casing of code page 437 bytes: the one table that QUELMAR, the Linux OSPRIND and the
// DOS OSPRIND.COM all use. Freestanding (no allocation, no exceptions, no library beyond
// <array>), so that the 16-bit DOS build compiles it as it is.
#pragma once

#include <array>

namespace dostext {

// a-z to A-Z only; every other byte unchanged.
constexpr char upperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Upper-case forms of bytes 0x80-0xA5, as the upper-case table of the DOS country information
// for code page 437 gives them (the table that DOS returns for INT 21h AX=6502h and uses for
// file names). Letters whose capital the code page has map to that capital; the others map to
// the plain capital letter. Bytes from 0xA6 on are unchanged. Every value is its own upper
// case, so upper-casing twice changes nothing.
inline constexpr std::array<unsigned char, 0xA6 - 0x80> kUpperCp437From80 = {
    0x80, 0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80,  // Ç ü é â ä à å ç
    0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x8E, 0x8F,  // ê ë è ï î ì Ä Å
    0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55,  // É æ Æ ô ö ò û ù
    0x59, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,  // ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5,              // á í ó ú ñ Ñ
};

// QUELMAR's upper-casing: a-z, and the accented lower-case letters of code page 437 as the
// DOS country table for code page 437 maps them.
constexpr char upperCp437(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x80 && byte < 0x80 + kUpperCp437From80.size())
    return static_cast<char>(kUpperCp437From80[byte - 0x80]);
  return upperAscii(c);
}

}  // namespace dostext
