// KEYFEED's key script: the text a test writes, and the compact records KEYFEED keeps resident.
// Freestanding, so that KEYFEED.COM and the Linux tests compile the same code.
//
// The script is a text file, one item a line (CR, LF or CR LF ends a line):
//   key SS AA     one key: BIOS scan code SS and character code AA, two hex bytes each
//                 (Alt+A is "key 1E 00", F11 "key 85 00", Ctrl+C "key 2E 03", à "key 00 85")
//   text BYTES    types BYTES, everything after the one space that follows "text" up to the
//                 end of the line, one key a byte: printable ASCII with its scan code on a US
//                 keyboard, Tab as 0F 09, any other byte (cp437 letters) with scan code 00
//   dump NAME     writes the text screen to the file NAME in the current directory
//   break         Ctrl+Break: INT 1Bh, as the keyboard handler calls it, then the key 00 00
//   click COL ROW one press and release of the left button on the text cell COL, ROW (from 0,
//                 decimal, at most 79 and 24), at the mouse driver's point COL * 8, ROW * 8
//   wheel COL ROW up|down
//                 one notch of the wheel, the pointer moved to that cell first
//   final SS AA   the key given for every request once the script is used up (without it,
//                 "no key")
//   # ...         a comment; blank lines are ignored too; spaces before an item are skipped
// Items come one at a time: when a program asks INT 16h for a key and the BIOS buffer is
// empty, the dumps up to the next key or mouse item are written and that key is put in the
// buffer, or the press or notch is made ready for INT 33h (KEYFEED is the mouse driver). Until
// the program has read a press (05h) or a notch (03h), and asked INT 16h once more after that
// (a program that reads the mouse and then the keyboard in one look has not yet done what the
// press did), INT 16h says "no key": mouse items suit programs that poll with 01h or 11h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace keyfeed {

// The records: kKey scan ascii | kText length bytes... | kDump name... 0 | kBreak |
// kClick col row | kWheel col row notch (FFh up, 01h down, as the driver counts) | kEnd.
enum Record : std::uint8_t {
  kEnd = 0,
  kKey = 'K',
  kText = 'T',
  kDump = 'D',
  kBreak = 'B',
  kClick = 'C',
  kWheel = 'W'
};

// The text screen the mouse items point into.
constexpr unsigned kColumns = 80, kRows = 25;

struct Compiled {
  std::size_t size = 0;       // bytes of records, kEnd included
  std::size_t errorLine = 0;  // 0: none
  const char* error = nullptr;
  bool hasFinal = false;
  std::uint8_t finalScan = 0, finalAscii = 0;
};

// The scan code that a US keyboard gives with `ch`: 0 for a byte no key gives.
constexpr std::uint8_t usScanCode(std::uint8_t ch) {
  struct Row {
    std::uint8_t first;
    const char* plain;
    const char* shifted;
  };
  constexpr Row rows[] = {{0x02, "1234567890-=", "!@#$%^&*()_+"},
                          {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
                          {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
                          {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"}};
  if (ch == ' ') return 0x39;
  if (ch == '\t') return 0x0F;
  for (const Row& row : rows)
    for (std::uint8_t i = 0; row.plain[i] != '\0'; ++i)
      if (row.plain[i] == ch || row.shifted[i] == ch)
        return static_cast<std::uint8_t>(row.first + i);
  return 0;
}

namespace detail {

inline bool isSpace(std::uint8_t ch) { return ch == ' ' || ch == '\t'; }

inline int hexDigit(std::uint8_t ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// One line of the script, as cursor over [at, end).
struct Line {
  const std::uint8_t* at;
  const std::uint8_t* end;

  void skipSpaces() {
    while (at < end && isSpace(*at)) ++at;
  }
  bool word(const char* w) {
    const std::uint8_t* p = at;
    for (; *w != '\0'; ++w, ++p)
      if (p == end || *p != static_cast<std::uint8_t>(*w)) return false;
    if (p != end && !isSpace(*p)) return false;
    at = p;
    return true;
  }
  bool hexByte(std::uint8_t& out) {
    skipSpaces();
    int value = 0, digits = 0;
    for (; at < end && hexDigit(*at) >= 0; ++at, ++digits) value = value * 16 + hexDigit(*at);
    out = static_cast<std::uint8_t>(value);
    return digits >= 1 && digits <= 2 && (at == end || isSpace(*at));
  }
  // A decimal number up to `most`.
  bool number(std::uint8_t& out, unsigned most) {
    skipSpaces();
    unsigned value = 0, digits = 0;
    for (; at < end && *at >= '0' && *at <= '9' && digits < 3; ++at, ++digits)
      value = value * 10 + (*at - '0');
    out = static_cast<std::uint8_t>(value);
    return digits >= 1 && value <= most && (at == end || isSpace(*at));
  }
  bool cell(std::uint8_t& col, std::uint8_t& row) {
    return number(col, kColumns - 1) && number(row, kRows - 1);
  }
  bool atEnd() {
    skipSpaces();
    return at == end;
  }
  bool keyPair(std::uint8_t& scan, std::uint8_t& ascii) {
    if (!hexByte(scan) || !hexByte(ascii)) return false;
    skipSpaces();
    return at == end;
  }
};

}  // namespace detail

// Compiles the script [in, in + n) into records at out, which needs room for n + 1 bytes: the
// records of an item are never longer than its text, and each is written behind what is still
// to be read, so out may be in.
inline Compiled compileScript(const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
  Compiled result;
  const std::uint8_t* const end = in + n;
  std::uint8_t* o = out;
  std::size_t lineNumber = 0;
  const auto fail = [&](const char* why) {
    result.errorLine = lineNumber;
    result.error = why;
    return result;
  };
  for (const std::uint8_t* p = in; p < end;) {
    ++lineNumber;
    detail::Line line{p, p};
    while (line.end < end && *line.end != '\r' && *line.end != '\n') ++line.end;
    p = line.end;
    if (p < end && *p == '\r') ++p;
    if (p < end && *p == '\n') ++p;
    line.skipSpaces();
    if (line.at == line.end || *line.at == '#') continue;
    std::uint8_t scan = 0, ascii = 0;
    if (line.word("key")) {
      if (!line.keyPair(scan, ascii)) return fail("a key is two hex bytes: scan code, character");
      *o++ = kKey;
      *o++ = scan;
      *o++ = ascii;
    } else if (line.word("final")) {
      if (!line.keyPair(scan, ascii)) return fail("a key is two hex bytes: scan code, character");
      result.hasFinal = true;
      result.finalScan = scan;
      result.finalAscii = ascii;
    } else if (line.word("text")) {
      if (line.at < line.end) ++line.at;  // the one space after the word
      while (line.at < line.end) {
        std::size_t length = static_cast<std::size_t>(line.end - line.at);
        if (length > 255) length = 255;
        *o++ = kText;
        *o++ = static_cast<std::uint8_t>(length);
        for (std::size_t i = 0; i < length; ++i) *o++ = *line.at++;
      }
    } else if (line.word("dump")) {
      line.skipSpaces();
      const std::uint8_t* name = line.at;
      while (line.at < line.end && !detail::isSpace(*line.at)) ++line.at;
      const std::uint8_t* nameEnd = line.at;
      line.skipSpaces();
      if (name == nameEnd || line.at != line.end) return fail("dump takes one file name");
      *o++ = kDump;
      while (name < nameEnd) *o++ = *name++;
      *o++ = 0;
    } else if (line.word("break")) {
      line.skipSpaces();
      if (line.at != line.end) return fail("break takes nothing");
      *o++ = kBreak;
    } else if (line.word("click")) {
      std::uint8_t col = 0, row = 0;
      if (!line.cell(col, row) || !line.atEnd())
        return fail("click takes a cell: column 0-79, row 0-24");
      *o++ = kClick;
      *o++ = col;
      *o++ = row;
    } else if (line.word("wheel")) {
      std::uint8_t col = 0, row = 0;
      if (!line.cell(col, row)) return fail("wheel takes a cell: column 0-79, row 0-24");
      line.skipSpaces();
      const bool up = line.word("up");
      if (!(up || line.word("down")) || !line.atEnd())
        return fail("wheel takes a cell and up or down");
      *o++ = kWheel;
      *o++ = col;
      *o++ = row;
      *o++ = up ? 0xFF : 0x01;
    } else {
      return fail("not an item: key, text, dump, break, click, wheel, final or #");
    }
  }
  *o++ = kEnd;
  result.size = static_cast<std::size_t>(o - out);
  return result;
}

}  // namespace keyfeed
