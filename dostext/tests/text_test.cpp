#include "dostext/text.h"

#include <gtest/gtest.h>

#include <set>

using namespace dostext;

TEST(NumberField, SignSpaceDigitsSpace) {
  EXPECT_EQ(numberField(30), " 30 ");
  EXPECT_EQ(numberField(0), " 0 ");
  EXPECT_EQ(numberField(-5), "-5 ");
  EXPECT_EQ(numberField(32767), " 32767 ");
  EXPECT_EQ(numberField(-32768), "-32768 ");
}

// Ascii only leaves accents alone.
TEST(UpperCase, AsciiLeavesAccents) {
  EXPECT_EQ(upperAscii("ayapp :x1 \x85\x82\x81z"), "AYAPP :X1 \x85\x82\x81Z");
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char want = (b >= 'a' && b <= 'z') ? static_cast<char>(b - 32) : c;
    EXPECT_EQ(upperAscii(c), want) << b;
  }
}

TEST(UpperCase, Cp437CountryTable) {
  const struct {
    unsigned char lower, upper;
  } cases[] = {
      {0x82, 0x90}, {0x81, 0x9A}, {0x84, 0x8E}, {0x94, 0x99}, {0x86, 0x8F}, {0x91, 0x92},
      {0x87, 0x80}, {0xA4, 0xA5}, {0x85, 'A'},  {0x8A, 'E'},  {0x8D, 'I'},  {0x95, 'O'},
      {0x97, 'U'},  {0x83, 'A'},  {0x88, 'E'},  {0x8C, 'I'},  {0x93, 'O'},  {0x96, 'U'},
      {0xA0, 'A'},  {0xA1, 'I'},  {0xA2, 'O'},  {0xA3, 'U'},  {0x98, 'Y'},  {0x89, 'E'},
      {0x8B, 'I'},  {'a', 'A'},   {'z', 'Z'},   {0x90, 0x90}, {0x9A, 0x9A}, {0xE1, 0xE1},
      {0xFB, 0xFB}, {'@', '@'},   {'[', '['},   {0xA6, 0xA6}, {0x9B, 0x9B},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<unsigned char>(upperCp437(static_cast<char>(c.lower))), c.upper)
        << std::hex << int(c.lower);
  EXPECT_EQ(upperCp437("citt\x85 caff\x8a \x82t\x82"), "CITTA CAFFE \x90T\x90");
}

// Keeps leading spaces.
TEST(TrimTrailingSpaces, KeepsLeading) {
  EXPECT_EQ(trimTrailingSpaces("  ab  "), "  ab");
  EXPECT_EQ(trimTrailingSpaces("   "), "");
  EXPECT_EQ(trimTrailingSpaces(""), "");
  EXPECT_EQ(trimTrailingSpaces("a\t "), "a\t");
}

TEST(Cp437, KnownGlyphs) {
  const struct {
    unsigned char byte;
    char32_t ch;
  } cases[] = {
      {0x01, U'\u263A'}, {0x0D, U'\u266A'}, {0x1A, U'\u2192'}, {0x7F, U'\u2302'},
      {'A', U'A'},       {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x85, U'\u00E0'},
      {0x9E, U'\u20A7'}, {0xB0, U'\u2591'}, {0xC4, U'\u2500'}, {0xDB, U'\u2588'},
      {0xE1, U'\u00DF'}, {0xFB, U'\u221A'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437ToUnicode(c.byte), c.ch) << std::hex << int(c.byte);
    EXPECT_EQ(unicodeToCp437(c.ch), c.byte) << std::hex << int(c.byte);
  }
}

// Every byte has its own glyph and round trips.
TEST(Cp437, EveryByteOwnGlyph) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    const char32_t ch = cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(ch).second) << "duplicate glyph for " << b;
    EXPECT_EQ(unicodeToCp437(ch), b) << b;
  }
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);
  EXPECT_EQ(unicodeToCp437(U'\r'), '\r');
}

TEST(Utf8, EncodesEveryLength) {
  std::string out;
  appendUtf8(out, U'A');
  appendUtf8(out, U'\u00E9');
  appendUtf8(out, U'\u221A');
  appendUtf8(out, U'\U0001F600');
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x88\x9A\xF0\x9F\x98\x80");
}
