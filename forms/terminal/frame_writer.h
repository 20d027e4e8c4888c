// The frame writer and the cell-to-terminal mapping it uses: what the terminal is sent for a
// frame of the cell grid.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/grid.h"
#include "forms/terminal/terminal_backend.h"

namespace forms::term {

// What the terminal is asked to show for a cell: terminal colour numbers (ANSI order, 8-15
// bright; -1 none), attributes, and whether the glyph is one of the line-drawing set.
struct Style {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool acs = false;
  bool operator==(const Style&) const = default;
};

// The ANSI colour number of a palette colour (the palette has blue at 1, ANSI has red there).
int ansiColour(std::uint8_t palette);
// The colours and attributes of a cell (its marks included) on a terminal of `depth`; acs is
// the glyph's and left false here.
Style styleFor(const Cell& cell, ColourDepth depth);

// The text that shows a code page 437 byte: its Unicode character in UTF-8, or a plain ASCII
// stand-in (box drawing as + - |, accented letters as their letter) on other terminals.
std::string glyph(std::uint8_t cp437, bool utf8);

struct Glyph {
  std::string text;
  bool acs = false;  // sent in the alternate character set
  bool operator==(const Glyph&) const = default;
};
// As glyph(), but without UTF-8 the lines, blocks and arrows that the terminal's alternate
// character set has (`lineDrawing`: terminfo's acsc pairs) are taken from it. In UTF-8 the
// lines stay Unicode although the alternate set would send a third of the bytes: PuTTY in
// UTF-8 mode (by default) and the Linux console show its letters ("lqqqk") instead, and
// tmux hands them back as letters to copy and capture.
Glyph glyphFor(std::uint8_t cp437, bool utf8, std::string_view lineDrawing);

// The control strings the frame writer needs, taken from the terminal's description (or the
// ANSI ones, for tests and measurements).
struct TerminalCodes {
  std::function<std::string(int row, int col)> cursorTo;  // 0-based
  std::function<std::string(int n)> right;                // n columns right; empty if absent
  std::function<std::string(int col)> column;             // to a column of the row (hpa)
  std::function<std::string(char c, int n)> repeat;       // c and n - 1 more of it (rep)
  std::function<std::string(int n)> erase;                // n cells blank, cursor stays (ech)
  std::function<std::string(int colour)> foreground;
  std::function<std::string(int colour)> background;
  std::string carriageReturn = "\r";
  std::string down = "\n";  // one row down, same column
  std::string resetAttributes;
  std::string bold;
  std::string reverse;
  std::string underline;
  std::string exitUnderline;
  std::string lineDrawing;  // terminfo's acsc
  std::string enterLineDrawing;
  std::string exitLineDrawing;
  std::string hideCursor;
  std::string showCursor;
  std::string clearScreen;
  bool backColourErase = false;  // clearing fills with the current background
  bool autoMargins = true;       // writing the last column may wrap
  bool lateWrap = true;          // ... but only when the next character comes (xenl)

  static TerminalCodes ansi();
};

// Keeps the frame the terminal shows and writes only what differs from it, with short cursor
// moves and only the colour changes needed.
class FrameWriter {
 public:
  FrameWriter(TerminalCodes codes, ColourDepth depth, bool utf8);

  // The bytes that change the terminal from the last frame to `grid` with `cursor`; cells
  // beyond `screen` (a grid larger than the terminal) are left out.
  std::string update(const Grid& grid, const Cursor& cursor, Size screen);
  // The terminal's content is unknown (start, resize, another program wrote to it): the next
  // update clears and paints everything.
  void invalidate();

 private:
  struct Position {
    int row = -1;  // -1: unknown
    int col = -1;
  };
  Style styleOf(const Cell& cell) const;
  bool isBlank(const Cell& cell, const Style& style) const;
  bool sameLook(const Cell& a, const Cell& b) const;
  void moveTo(std::string& out, const Grid& grid, int row, int col, int screenCols);
  void setStyle(std::string& out, const Style& style);
  void writeCell(std::string& out, const Grid& grid, int row, int col, Size screen);
  int writeRun(std::string& out, const Grid& grid, int row, int col, Size screen);
  std::string clearWithCommonBackground(const Grid& grid);

  TerminalCodes codes_;
  ColourDepth depth_;
  std::vector<Glyph> glyphs_;  // by cp437 byte
  std::vector<std::string> foregrounds_;
  std::vector<std::string> backgrounds_;
  std::optional<Grid> shown_;
  Cursor shownCursor_;
  bool cursorKnown_ = false;
  Position at_;
  std::optional<Style> style_;  // empty: unknown
};

}  // namespace forms::term
