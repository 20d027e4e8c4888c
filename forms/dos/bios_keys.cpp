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
  int code;
  int shift;
  bool shiftFromFlags = false;  // the BIOS gives no code of its own for the key with Shift
};

constexpr int N = ShiftNone, S = ShiftShift, C = ShiftCtrl, A = ShiftAlt;
constexpr int X = kExtended;

// Every key with a name, in one table: its plain, Shift, Ctrl and Alt forms where the BIOS has
// them (Alt with the cursor keys only on the grey ones; on the keypad Alt types a code).
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {0x48, X, KeyUp, N, true},       {0x8D, X, KeyUp, C, true},       {0x98, X, KeyUp, A},
    {0x50, X, KeyDown, N, true},     {0x91, X, KeyDown, C, true},     {0xA0, X, KeyDown, A},
    {0x4B, X, KeyLeft, N, true},     {0x73, X, KeyLeft, C, true},     {0x9B, X, KeyLeft, A},
    {0x4D, X, KeyRight, N, true},    {0x74, X, KeyRight, C, true},    {0x9D, X, KeyRight, A},
    {0x47, X, KeyHome, N, true},     {0x77, X, KeyHome, C, true},     {0x97, X, KeyHome, A},
    {0x4F, X, KeyEnd, N, true},      {0x75, X, KeyEnd, C, true},      {0x9F, X, KeyEnd, A},
    {0x49, X, KeyPageUp, N, true},   {0x84, X, KeyPageUp, C, true},   {0x99, X, KeyPageUp, A},
    {0x51, X, KeyPageDown, N, true}, {0x76, X, KeyPageDown, C, true}, {0xA1, X, KeyPageDown, A},
    {0x52, X, KeyInsert, N, true},   {0x92, X, KeyInsert, C, true},   {0xA2, X, KeyInsert, A},
    {0x53, X, KeyDelete, N, true},   {0x93, X, KeyDelete, C, true},   {0xA3, X, KeyDelete, A},

    {0x3B, X, KeyF1, N},  {0x54, X, KeyF1, S},  {0x5E, X, KeyF1, C},  {0x68, X, KeyF1, A},
    {0x3C, X, KeyF2, N},  {0x55, X, KeyF2, S},  {0x5F, X, KeyF2, C},  {0x69, X, KeyF2, A},
    {0x3D, X, KeyF3, N},  {0x56, X, KeyF3, S},  {0x60, X, KeyF3, C},  {0x6A, X, KeyF3, A},
    {0x3E, X, KeyF4, N},  {0x57, X, KeyF4, S},  {0x61, X, KeyF4, C},  {0x6B, X, KeyF4, A},
    {0x3F, X, KeyF5, N},  {0x58, X, KeyF5, S},  {0x62, X, KeyF5, C},  {0x6C, X, KeyF5, A},
    {0x40, X, KeyF6, N},  {0x59, X, KeyF6, S},  {0x63, X, KeyF6, C},  {0x6D, X, KeyF6, A},
    {0x41, X, KeyF7, N},  {0x5A, X, KeyF7, S},  {0x64, X, KeyF7, C},  {0x6E, X, KeyF7, A},
    {0x42, X, KeyF8, N},  {0x5B, X, KeyF8, S},  {0x65, X, KeyF8, C},  {0x6F, X, KeyF8, A},
    {0x43, X, KeyF9, N},  {0x5C, X, KeyF9, S},  {0x66, X, KeyF9, C},  {0x70, X, KeyF9, A},
    {0x44, X, KeyF10, N}, {0x5D, X, KeyF10, S}, {0x67, X, KeyF10, C}, {0x71, X, KeyF10, A},
    {0x85, X, KeyF11, N}, {0x87, X, KeyF11, S}, {0x89, X, KeyF11, C}, {0x8B, X, KeyF11, A},
    {0x86, X, KeyF12, N}, {0x88, X, KeyF12, S}, {0x8A, X, KeyF12, C}, {0x8C, X, KeyF12, A},

    // keys that come with a control byte; the keypad's Enter has scan code E0h
    {0x01, 0x1B, KeyEscape, N}, {0x01, X, KeyEscape, A},
    {0x0E, 0x08, KeyBack, N},   {0x0E, 0x7F, KeyBack, C},   {0x0E, X, KeyBack, A},
    {0x0F, 0x09, KeyTab, N},    {0x0F, X, KeyTab, S},       {0x94, X, KeyTab, C},
    {0xA5, X, KeyTab, A},
    {0x1C, 0x0D, KeyReturn, N}, {0x1C, 0x0A, KeyReturn, C}, {0x1C, X, KeyReturn, A},
    {0xE0, 0x0D, KeyReturn, N}, {0xE0, 0x0A, KeyReturn, C}, {0xA6, X, KeyReturn, A},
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
    if (shiftFlags & BiosCtrl) return Event::key(KeySpace, ShiftCtrl);
    return Event::character(' ', (shiftFlags & BiosAlt) != 0);
  }
  if (stroke.ascii >= 0x01 && stroke.ascii <= 0x1A)
    return Event::key('A' + (stroke.ascii - 1), ShiftCtrl);
  // the other control bytes (Ctrl with [ \ ] 6 -, codes typed on the keypad) are no key
  if (stroke.ascii < 0x20 || stroke.ascii == 0x7F) return std::nullopt;
  return Event::character(stroke.ascii);
}

Event breakKey() { return Event::key('C', ShiftCtrl); }

}  // namespace forms::dos
