// INT 16h AH=10h gives a scan code and an ASCII byte. A named key comes with ASCII 00h, or E0h
// for the grey keys of the 101-key keyboard; a typed character with its code page 437 byte, as
// the keyboard layout (KEYB) made it; Ctrl with a letter with the control byte of the letter.
#include "bios_keys.h"

#include <string_view>

namespace forms::dos {

namespace {

// ASCII of a named key: 00h or E0h.
constexpr int kExtended = -1;

struct NamedKey {
  std::uint8_t scan;
  int ascii;  // kExtended, or the byte the key comes with
  Key code;
  int shift;
  bool shiftFromFlags = false;  // the BIOS gives no code of its own for the key with Shift
};

constexpr int N = ShiftNone, S = ShiftShift, C = ShiftCtrl, A = ShiftAlt;
constexpr int X = kExtended;

// Every key with a name, in one table: its plain, Shift, Ctrl and Alt forms where the BIOS has
// them (Alt with the cursor keys only on the grey ones; on the keypad Alt types a code).
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {0x48, X, Key::Up, N, true},       {0x8D, X, Key::Up, C, true},       {0x98, X, Key::Up, A},
    {0x50, X, Key::Down, N, true},     {0x91, X, Key::Down, C, true},     {0xA0, X, Key::Down, A},
    {0x4B, X, Key::Left, N, true},     {0x73, X, Key::Left, C, true},     {0x9B, X, Key::Left, A},
    {0x4D, X, Key::Right, N, true},    {0x74, X, Key::Right, C, true},    {0x9D, X, Key::Right, A},
    {0x47, X, Key::Home, N, true},     {0x77, X, Key::Home, C, true},     {0x97, X, Key::Home, A},
    {0x4F, X, Key::End, N, true},      {0x75, X, Key::End, C, true},      {0x9F, X, Key::End, A},
    {0x49, X, Key::PageUp, N, true},   {0x84, X, Key::PageUp, C, true},   {0x99, X, Key::PageUp, A},
    {0x51, X, Key::PageDown, N, true}, {0x76, X, Key::PageDown, C, true}, {0xA1, X, Key::PageDown, A},
    {0x52, X, Key::Insert, N, true},   {0x92, X, Key::Insert, C, true},   {0xA2, X, Key::Insert, A},
    {0x53, X, Key::Delete, N, true},   {0x93, X, Key::Delete, C, true},   {0xA3, X, Key::Delete, A},

    {0x3B, X, Key::F1, N},  {0x54, X, Key::F1, S},  {0x5E, X, Key::F1, C},  {0x68, X, Key::F1, A},
    {0x3C, X, Key::F2, N},  {0x55, X, Key::F2, S},  {0x5F, X, Key::F2, C},  {0x69, X, Key::F2, A},
    {0x3D, X, Key::F3, N},  {0x56, X, Key::F3, S},  {0x60, X, Key::F3, C},  {0x6A, X, Key::F3, A},
    {0x3E, X, Key::F4, N},  {0x57, X, Key::F4, S},  {0x61, X, Key::F4, C},  {0x6B, X, Key::F4, A},
    {0x3F, X, Key::F5, N},  {0x58, X, Key::F5, S},  {0x62, X, Key::F5, C},  {0x6C, X, Key::F5, A},
    {0x40, X, Key::F6, N},  {0x59, X, Key::F6, S},  {0x63, X, Key::F6, C},  {0x6D, X, Key::F6, A},
    {0x41, X, Key::F7, N},  {0x5A, X, Key::F7, S},  {0x64, X, Key::F7, C},  {0x6E, X, Key::F7, A},
    {0x42, X, Key::F8, N},  {0x5B, X, Key::F8, S},  {0x65, X, Key::F8, C},  {0x6F, X, Key::F8, A},
    {0x43, X, Key::F9, N},  {0x5C, X, Key::F9, S},  {0x66, X, Key::F9, C},  {0x70, X, Key::F9, A},
    {0x44, X, Key::F10, N}, {0x5D, X, Key::F10, S}, {0x67, X, Key::F10, C}, {0x71, X, Key::F10, A},
    {0x85, X, Key::F11, N}, {0x87, X, Key::F11, S}, {0x89, X, Key::F11, C}, {0x8B, X, Key::F11, A},
    {0x86, X, Key::F12, N}, {0x88, X, Key::F12, S}, {0x8A, X, Key::F12, C}, {0x8C, X, Key::F12, A},

    // keys that come with a control byte; the keypad's Enter has scan code E0h
    {0x01, 0x1B, Key::Escape, N}, {0x01, X, Key::Escape, A},
    {0x0E, 0x08, Key::Back, N},   {0x0E, 0x7F, Key::Back, C},   {0x0E, X, Key::Back, A},
    {0x0F, 0x09, Key::Tab, N},    {0x0F, X, Key::Tab, S},       {0x94, X, Key::Tab, C},
    {0xA5, X, Key::Tab, A},
    {0x1C, 0x0D, Key::Return, N}, {0x1C, 0x0A, Key::Return, C}, {0x1C, X, Key::Return, A},
    {0xE0, 0x0D, Key::Return, N}, {0xE0, 0x0A, Key::Return, C}, {0xA6, X, Key::Return, A},
};
// clang-format on

constexpr std::uint8_t kSpaceScan = 0x39;

// Alt with a letter or a digit gives no character, only the key's scan code: the letters by
// their place on the keyboard (the same for the US and the Italian layouts).
constexpr std::string_view kAltTopRow = "qwertyuiop";    // scan codes 10h-19h
constexpr std::string_view kAltMiddleRow = "asdfghjkl";  // 1Eh-26h
constexpr std::string_view kAltBottomRow = "zxcvbnm";    // 2Ch-32h
constexpr std::string_view kAltDigits = "1234567890";    // 78h-81h

std::optional<char> altCharacter(std::uint8_t scan) {
  const auto from = [scan](std::string_view row, std::uint8_t first) -> std::optional<char> {
    if (scan >= first && scan < first + row.size()) return row[scan - first];
    return std::nullopt;
  };
  if (auto c = from(kAltTopRow, 0x10)) return c;
  if (auto c = from(kAltMiddleRow, 0x1E)) return c;
  if (auto c = from(kAltBottomRow, 0x2C)) return c;
  return from(kAltDigits, 0x78);
}

const NamedKey* namedKey(KeyStroke stroke) {
  const bool extended = stroke.ascii == 0x00 || stroke.ascii == 0xE0;
  for (const NamedKey& key : kNamedKeys)
    if (key.scan == stroke.scan && (key.ascii == kExtended ? extended : key.ascii == stroke.ascii))
      return &key;
  return nullptr;
}

}  // namespace

std::optional<Event> decodeKey(KeyStroke stroke, std::uint16_t shiftFlags) {
  if (const NamedKey* key = namedKey(stroke)) {
    const bool shifted = key->shiftFromFlags && (shiftFlags & (BiosLeftShift | BiosRightShift));
    return Event::key(key->code, key->shift | (shifted ? ShiftShift : ShiftNone));
  }
  if (stroke.ascii == 0x00) {
    if (auto c = altCharacter(stroke.scan)) return Event::alt(*c);
    return std::nullopt;  // a key without a name here, or Ctrl+Break's empty stroke
  }
  if (stroke.ascii == 0xE0 && stroke.scan != 0) return std::nullopt;  // an unnamed grey key
  if (stroke.ascii == ' ' && stroke.scan == kSpaceScan) {
    // Space has no codes of its own with Ctrl or Alt
    if (shiftFlags & BiosCtrl) return Event::key(Key::Space, ShiftCtrl);
    return Event::character(' ', (shiftFlags & BiosAlt) != 0);
  }
  if (stroke.ascii >= 0x01 && stroke.ascii <= 0x1A)
    return Event::key(keyOf(static_cast<char>('A' + (stroke.ascii - 1))), ShiftCtrl);
  // the other control bytes (Ctrl with [ \ ] 6 -, codes typed on the keypad) are no key
  if (stroke.ascii < 0x20 || stroke.ascii == 0x7F) return std::nullopt;
  return Event::character(stroke.ascii);
}

Event breakKey() { return Event::key(Key::C, ShiftCtrl); }

}  // namespace forms::dos
