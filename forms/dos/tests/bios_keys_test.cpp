// The BIOS keyboard gives the events that the terminal backend gives for the same keys.
#include "bios_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_text.h"
#include "key_decoder.h"

namespace forms::dos {
namespace {

using testing::describe;

// What the terminal backend makes of these bytes: exactly one event.
std::string onTerminal(const std::string& bytes) {
  term::KeyDecoder decoder(true);
  std::vector<term::Decoded> out = decoder.feed(bytes, 0);
  for (const term::Decoded& d : decoder.expire(term::KeyDecoder::kEscapeDelayMs)) out.push_back(d);
  if (out.size() != 1 || out[0].refused) return "not one key: " + std::to_string(out.size());
  return describe(out[0].event);
}

constexpr std::uint16_t kShift = BiosLeftShift;

struct SameKey {
  const char* name;
  KeyStroke stroke;
  std::uint16_t flags;
  std::string terminalBytes;  // what xterm sends for the key
};

// Named keys are the terminals events.
TEST(BiosKeys, NamedKeysTerminalsEvents) {
  const SameKey cases[] = {
      {"Tab", {0x0F, 0x09}, 0, "\t"},
      {"Shift+Tab", {0x0F, 0x00}, kShift, "\x1b[Z"},
      {"Up, grey", {0x48, 0xE0}, 0, "\x1b[A"},
      {"Up, keypad", {0x48, 0x00}, 0, "\x1b[A"},
      {"Down", {0x50, 0xE0}, 0, "\x1b[B"},
      {"Left", {0x4B, 0xE0}, 0, "\x1b[D"},
      {"Right", {0x4D, 0xE0}, 0, "\x1b[C"},
      {"Home", {0x47, 0xE0}, 0, "\x1b[H"},
      {"End", {0x4F, 0xE0}, 0, "\x1b[F"},
      {"PgUp", {0x49, 0xE0}, 0, "\x1b[5~"},
      {"PgDn", {0x51, 0x00}, 0, "\x1b[6~"},
      {"Insert", {0x52, 0xE0}, 0, "\x1b[2~"},
      {"Delete", {0x53, 0xE0}, 0, "\x1b[3~"},
      {"Shift+Up", {0x48, 0xE0}, kShift, "\x1b[1;2A"},
      {"Shift+End, right Shift", {0x4F, 0xE0}, BiosRightShift, "\x1b[1;2F"},
      {"Ctrl+Left", {0x73, 0xE0}, BiosCtrl, "\x1b[1;5D"},
      {"Ctrl+Home", {0x77, 0xE0}, BiosCtrl, "\x1b[1;5H"},
      {"Ctrl+PgDn", {0x76, 0xE0}, BiosCtrl, "\x1b[6;5~"},
      {"Ctrl+Delete", {0x93, 0xE0}, BiosCtrl, "\x1b[3;5~"},
      {"Alt+Down", {0xA0, 0x00}, BiosAlt, "\x1b[1;3B"},
      {"Alt+Insert", {0xA2, 0x00}, BiosAlt, "\x1b[2;3~"},
      {"Backspace", {0x0E, 0x08}, 0, "\x7f"},
      {"Ctrl+Backspace", {0x0E, 0x7F}, BiosCtrl, "\x1b[127;5u"},
      {"Alt+Backspace", {0x0E, 0x00}, BiosAlt, "\x1b\x7f"},
      {"Enter", {0x1C, 0x0D}, 0, "\r"},
      {"Enter, keypad", {0xE0, 0x0D}, 0, "\r"},
      {"Ctrl+Enter", {0x1C, 0x0A}, BiosCtrl, "\x1b[13;5u"},
      {"Alt+Enter", {0x1C, 0x00}, BiosAlt, "\x1b\r"},
      {"Alt+Enter, keypad", {0xA6, 0x00}, BiosAlt, "\x1b\r"},
      {"Esc", {0x01, 0x1B}, 0, "\x1b"},
      {"Alt+Esc", {0x01, 0x00}, BiosAlt, "\x1b[27;3u"},
      {"Ctrl+Tab", {0x94, 0x00}, BiosCtrl, "\x1b[9;5u"},
      {"Alt+Tab", {0xA5, 0x00}, BiosAlt, "\x1b[9;3u"},
      {"F1", {0x3B, 0x00}, 0, "\x1bOP"},
      {"F4", {0x3E, 0x00}, 0, "\x1bOS"},
      {"F5", {0x3F, 0x00}, 0, "\x1b[15~"},
      {"F10", {0x44, 0x00}, 0, "\x1b[21~"},
      {"F11", {0x85, 0x00}, 0, "\x1b[23~"},
      {"F12", {0x86, 0x00}, 0, "\x1b[24~"},
      {"Shift+F1", {0x54, 0x00}, kShift, "\x1b[1;2P"},
      {"Shift+F10", {0x5D, 0x00}, kShift, "\x1b[21;2~"},
      {"Shift+F12", {0x88, 0x00}, kShift, "\x1b[24;2~"},
      {"Ctrl+F2", {0x5F, 0x00}, BiosCtrl, "\x1b[1;5Q"},
      {"Ctrl+F7", {0x64, 0x00}, BiosCtrl, "\x1b[18;5~"},
      {"Ctrl+F11", {0x89, 0x00}, BiosCtrl, "\x1b[23;5~"},
      {"Alt+F4", {0x6B, 0x00}, BiosAlt, "\x1b[1;3S"},
      {"Alt+F10", {0x71, 0x00}, BiosAlt, "\x1b[21;3~"},
      {"Alt+F12", {0x8C, 0x00}, BiosAlt, "\x1b[24;3~"},
      {"Alt+X", {0x2D, 0x00}, BiosAlt, "\x1bx"},
      {"Alt+Q", {0x10, 0x00}, BiosAlt, "\x1bq"},
      {"Alt+P", {0x19, 0x00}, BiosAlt, "\x1bp"},
      {"Alt+A",
       {0x1E, 0x00},
       BiosAlt,
       "\x1b"
       "a"},
      {"Alt+L", {0x26, 0x00}, BiosAlt, "\x1bl"},
      {"Alt+Z", {0x2C, 0x00}, BiosAlt, "\x1bz"},
      {"Alt+M", {0x32, 0x00}, BiosAlt, "\x1bm"},
      {"Alt+1",
       {0x78, 0x00},
       BiosAlt,
       "\x1b"
       "1"},
      {"Alt+0",
       {0x81, 0x00},
       BiosAlt,
       "\x1b"
       "0"},
      {"Alt+Space", {0x39, 0x20}, BiosAlt, "\x1b "},
      {"Ctrl+Space", {0x39, 0x20}, BiosCtrl, std::string(1, '\0')},
      {"Ctrl+A", {0x1E, 0x01}, BiosCtrl, "\x01"},
      {"Ctrl+C", {0x2E, 0x03}, BiosCtrl, "\x03"},
      {"Ctrl+Z", {0x2C, 0x1A}, BiosCtrl, "\x1a"},
      {"Ctrl+A on a French layout", {0x10, 0x01}, BiosCtrl, "\x01"},
  };
  for (const SameKey& c : cases)
    EXPECT_EQ(describe(decodeKey(c.stroke, c.flags)), onTerminal(c.terminalBytes)) << c.name;
}

// Typed characters are their code page bytes.
TEST(BiosKeys, TypedCharactersCodePage) {
  const SameKey cases[] = {
      {"a", {0x1E, 'a'}, 0, "a"},
      {"A", {0x1E, 'A'}, kShift, "A"},
      {"Space", {0x39, ' '}, 0, " "},
      {"7 on the keypad", {0x47, '7'}, 0, "7"},
      {"/ on the keypad", {0xE0, '/'}, 0, "/"},
      {"@ with AltGr", {0x27, '@'}, BiosAlt, "@"},
      // KEYB IT: the accented letters on their own keys
      {"à", {0x28, 0x85}, 0, "\xc3\xa0"},
      {"è", {0x1A, 0x8A}, 0, "\xc3\xa8"},
      {"é", {0x1A, 0x82}, kShift, "\xc3\xa9"},
      {"ì", {0x0D, 0x8D}, 0, "\xc3\xac"},
      {"ò", {0x27, 0x95}, 0, "\xc3\xb2"},
      {"ù", {0x2B, 0x97}, 0, "\xc3\xb9"},
      {"α typed as Alt+224", {0x00, 0xE0}, 0, "\xce\xb1"},
  };
  for (const SameKey& c : cases)
    EXPECT_EQ(describe(decodeKey(c.stroke, c.flags)), onTerminal(c.terminalBytes)) << c.name;
}

// The bios tells ctrl letters from the keys of their control bytes.
TEST(BiosKeys, BiosTellsCtrlLettersKeys) {
  // a terminal cannot: Ctrl+H sends Backspace's byte there
  EXPECT_EQ(describe(decodeKey({0x23, 0x08}, BiosCtrl)), describe(Event::key(Key::H, ShiftCtrl)));
  EXPECT_EQ(describe(decodeKey({0x17, 0x09}, BiosCtrl)), describe(Event::key(Key::I, ShiftCtrl)));
  EXPECT_EQ(describe(decodeKey({0x32, 0x0D}, BiosCtrl)), describe(Event::key(Key::M, ShiftCtrl)));
  // Ctrl+letters keep no Shift, so Ctrl+Shift+C still interrupts as Ctrl+C does
  EXPECT_EQ(describe(decodeKey({0x2E, 0x03}, BiosCtrl | kShift)), onTerminal("\x03"));
}

// Strokes without a key give nothing.
TEST(BiosKeys, StrokesWithoutKeyGive) {
  const KeyStroke none[] = {
      {0x00, 0x00},  // Ctrl+Break's empty stroke: the runtime's break request reports it
      {0x4C, 0x00},  // 5 on the keypad without Num Lock
      {0x1A, 0x1B},  // Ctrl+[
      {0x2B, 0x1C},  // Ctrl+backslash
      {0x96, 0x00},  // Ctrl+* on the keypad
      {0x37, 0xE0},  // a grey key with no name here
      {0x00, 0x7F},  // DEL typed on the keypad
  };
  for (const KeyStroke& s : none)
    EXPECT_EQ(describe(decodeKey(s, 0)), "none") << int(s.scan) << "/" << int(s.ascii);
}

TEST(BiosKeys, BreakIsTheTerminalsCtrlC) { EXPECT_EQ(describe(breakKey()), onTerminal("\x03")); }

}  // namespace
}  // namespace forms::dos
