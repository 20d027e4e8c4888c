/*
 * Holds a text screen as one array of cells, stored row after row, each with a character, two
 * colours and marks. Access through at is strict and throws outside the grid, while put, fill,
 * mark and row clip or return empty, so drawing code may pass positions that hang over an edge.
 * put and fill replace a cell whole, which resets its marks, so mark has to run after them.
 */
#include "forms/grid.h"

#include <stdexcept>

namespace forms {

// A negative size counts as 0, because a negative number cast to size_t would ask for a huge
// array.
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

void Grid::put(int col, int row, std::string_view text, std::uint8_t fg, std::uint8_t bg) {
  if (row < 0 || row >= rows_) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Text may start left of the grid: with col -2, "abcde" shows from its third byte, c in column
    // 0.
    const int c = col + static_cast<int>(i);
    if (c < 0) continue;
    if (c >= cols_) break;
    cells_[static_cast<std::size_t>(row) * cols_ + c] =
        Cell{static_cast<std::uint8_t>(text[i]), fg, bg};
  }
}

void Grid::fill(int col, int row, int width, int height, std::uint8_t ch, std::uint8_t fg,
                std::uint8_t bg) {
  // Only the start is clipped, the end still counts from the given row: row -2 with height 5 fills
  // rows 0 to 2.
  for (int r = row < 0 ? 0 : row; r < row + height && r < rows_; ++r)
    for (int c = col < 0 ? 0 : col; c < col + width && c < cols_; ++c)
      cells_[static_cast<std::size_t>(r) * cols_ + c] = Cell{ch, fg, bg};
}

void Grid::mark(int col, int row, int width, CellMark mark) {
  if (row < 0 || row >= rows_) return;
  for (int c = col < 0 ? 0 : col; c < col + width && c < cols_; ++c)
    cells_[static_cast<std::size_t>(row) * cols_ + c].marks |= mark;
}

std::string Grid::row(int row) const {
  std::string out;
  if (row < 0 || row >= rows_) return out;
  out.reserve(cols_);
  for (int c = 0; c < cols_; ++c)
    out.push_back(static_cast<char>(cells_[static_cast<std::size_t>(row) * cols_ + c].ch));
  return out;
}

}  // namespace forms
