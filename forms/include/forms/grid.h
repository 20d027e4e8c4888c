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

struct Cell {
  std::uint8_t ch = ' ';  // a code page 437 byte
  std::uint8_t fg = Black;
  std::uint8_t bg = LightGray;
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
  // Writes `text` (cp437 bytes) from (col,row) rightwards; cells outside the grid are skipped.
  void put(int col, int row, std::string_view text, std::uint8_t fg, std::uint8_t bg);
  void fill(int col, int row, int width, int height, std::uint8_t ch, std::uint8_t fg,
            std::uint8_t bg);
  // The characters of one row as cp437 bytes.
  std::string row(int row) const;
  bool operator==(const Grid&) const = default;

 private:
  int cols_;
  int rows_;
  std::vector<Cell> cells_;
};

}  // namespace forms
