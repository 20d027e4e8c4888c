/*
 * Holds the screen as one array of cells, row after row, that drawing writes into. Reading a cell
 * through at throws outside the grid, while put, fill and mark clip to it. put and fill replace
 * whole cells, marks included, so mark has to come after them.
 */
#include "forms/grid.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace forms {

// Negative sizes become 0. cells_ is sized from the clamped members, so both must be declared
// before it.
Grid::Grid(int cols, int rows)
    : cols_(cols < 0 ? 0 : cols),
      rows_(rows < 0 ? 0 : rows),
      cells_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_)) {}

bool Grid::contains(int col, int row) const {
  return col >= 0 && row >= 0 && col < cols_ && row < rows_;
}

Cell& Grid::at(int col, int row) {
  if (!contains(col, row)) throw std::out_of_range("Grid::at");
  return cells_[static_cast<std::size_t>(row) * cols_ + col];
}

const Cell& Grid::at(int col, int row) const {
  if (!contains(col, row)) throw std::out_of_range("Grid::at");
  return cells_[static_cast<std::size_t>(row) * cols_ + col];
}

// Both clip first and then copy or fill a row at a time: they draw every frame, cell by cell.
void Grid::put(int col, int row, std::string_view text, std::uint8_t fg, std::uint8_t bg) {
  if (row < 0 || row >= rows_ || col >= cols_) return;
  // Text starting left of the grid loses its first characters: "HELLO" at column -2 gives skip 2,
  // and "LLO" lands at column 0.
  const std::size_t skip = col < 0 ? static_cast<std::size_t>(-static_cast<long>(col)) : 0;
  if (skip >= text.size()) return;
  const int first = col < 0 ? 0 : col;
  const std::size_t count = std::min(text.size() - skip, static_cast<std::size_t>(cols_ - first));
  Cell* at = cells_.data() + static_cast<std::size_t>(row) * cols_ + first;
  for (std::size_t i = 0; i < count; ++i)
    at[i] = Cell{static_cast<std::uint8_t>(text[skip + i]), fg, bg};
}

void Grid::fill(int col, int row, int width, int height, std::uint8_t ch, std::uint8_t fg,
                std::uint8_t bg) {
  const long left = std::max(col, 0);
  // Summed as long, so where that is wider than int a huge width cannot overflow before the cut.
  const long right = std::min(static_cast<long>(col) + width, static_cast<long>(cols_));
  const long top = std::max(row, 0);
  const long bottom = std::min(static_cast<long>(row) + height, static_cast<long>(rows_));
  if (left >= right) return;
  // The cell as one word, stored whole: a store a cell instead of one a byte.
  const Cell cell{ch, fg, bg};
  std::uint32_t word;
  static_assert(sizeof word == sizeof cell);
  std::memcpy(&word, &cell, sizeof word);
  for (long r = top; r < bottom; ++r) {
    Cell* at = cells_.data() + r * cols_ + left;
    for (long c = left; c < right; ++c, ++at) std::memcpy(static_cast<void*>(at), &word, sizeof word);
  }
}

void Grid::mark(int col, int row, int width, CellMark mark) {
  if (row < 0 || row >= rows_) return;
  // The mark is OR-ed in, so earlier ones stay; column -2 with width 5 marks columns 0 to 2.
  for (int c = col < 0 ? 0 : col; c < col + width && c < cols_; ++c)
    cells_[static_cast<std::size_t>(row) * cols_ + c].marks |= mark;
}

// One byte per column, the raw character codes without colours; a row outside the grid gives an
// empty string.
std::string Grid::row(int row) const {
  std::string out;
  if (row < 0 || row >= rows_) return out;
  out.reserve(cols_);
  for (int c = 0; c < cols_; ++c)
    out.push_back(static_cast<char>(cells_[static_cast<std::size_t>(row) * cols_ + c].ch));
  return out;
}

}  // namespace forms
