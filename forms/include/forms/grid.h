// The in-memory screen: a grid of cells that controls draw into and backends present.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// Colours are numbers of the standard 16-colour text palette.
enum Palette : std::uint8_t {
  Black = 0,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGray,
  DarkGray,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

// What a cell means beyond its colours, so that every terminal can show it, one without colour
// too: the terminal backend turns marks into reverse, bold and underline.
enum CellMark : std::uint8_t {
  MarkNone = 0,
  MarkFocus = 1,       // the focused control: shown reversed
  MarkAccessKey = 2,   // an access letter: underlined (or bold) where colour cannot show it
  MarkCaret = 4,       // the row a focused list acts on when nothing is selected: underlined
  MarkFocusFrame = 8,  // the frame of a focused multi-line box: bold
};

struct Cell {
  std::uint8_t ch = ' ';  // a code page 437 byte
  std::uint8_t fg = Black;
  std::uint8_t bg = LightGray;
  std::uint8_t marks = MarkNone;  // CellMark bits
  bool operator==(const Cell&) const = default;
};

struct Cursor {
  int col = 0;
  int row = 0;
  bool visible = false;
  bool operator==(const Cursor&) const = default;
};

class Grid {
 public:
  Grid(int cols, int rows);
  int cols() const { return cols_; }
  int rows() const { return rows_; }
  bool contains(int col, int row) const;
  Cell& at(int col, int row);
  const Cell& at(int col, int row) const;
  // The cols() cells of a row inside the grid, for a backend that copies them all each frame.
  const Cell* rowCells(int row) const { return cells_.data() + static_cast<std::size_t>(row) * cols_; }
  // Writes `text` (cp437 bytes) from (col,row) rightwards; cells outside the grid are skipped.
  void put(int col, int row, std::string_view text, std::uint8_t fg, std::uint8_t bg);
  void fill(int col, int row, int width, int height, std::uint8_t ch, std::uint8_t fg,
            std::uint8_t bg);
  // Adds `mark` to `width` cells from (col,row); cells outside the grid are skipped. put and
  // fill give cells without marks.
  void mark(int col, int row, int width, CellMark mark);
  // The characters of one row as cp437 bytes.
  std::string row(int row) const;
  bool operator==(const Grid&) const = default;

 private:
  int cols_;
  int rows_;
  std::vector<Cell> cells_;
};

}  // namespace forms
