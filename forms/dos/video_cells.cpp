#include "video_cells.h"

#include <algorithm>

namespace forms::dos {

namespace {

std::uint16_t word(std::uint8_t ch, std::uint8_t attribute) {
  return static_cast<std::uint16_t>(attribute << 8 | ch);
}

}  // namespace

std::uint8_t colourAttribute(const Cell& cell) {
  return static_cast<std::uint8_t>((cell.bg & 15) << 4 | (cell.fg & 15));
}

std::uint8_t monoAttribute(const Cell& cell) {
  const MonoLook look = monoLook(cell);
  if (cell.marks & MarkFocus) return MdaBrightUnderline;
  if (look.underline) return look.bright ? MdaBrightUnderline : MdaUnderline;
  if (look.reverse) return MdaReverse;
  return look.bright ? MdaBright : MdaNormal;
}

std::vector<std::uint16_t> videoWords(const Grid& grid, Size screen, bool mono) {
  std::vector<std::uint16_t> words;
  videoWordsInto(grid, screen, mono, words);
  return words;
}

// Every frame, every cell: a row at a time, the colour attribute worked out in place.
void videoWordsInto(const Grid& grid, Size screen, bool mono, std::vector<std::uint16_t>& words) {
  const auto size = static_cast<std::size_t>(screen.cols) * screen.rows;
  const int rows = std::min(screen.rows, grid.rows());
  const int cols = std::min(screen.cols, grid.cols());
  if (rows < screen.rows || cols < screen.cols || words.size() != size)
    words.assign(size, word(' ', MdaNormal));
  for (int row = 0; row < rows; ++row) {
    const Cell* cells = grid.rowCells(row);
    std::uint16_t* out = words.data() + static_cast<std::size_t>(row) * screen.cols;
    if (mono) {
      for (int col = 0; col < cols; ++col) out[col] = word(cells[col].ch, monoAttribute(cells[col]));
    } else {
      for (int col = 0; col < cols; ++col)
        out[col] = static_cast<std::uint16_t>((cells[col].bg & 15) << 12 |
                                              (cells[col].fg & 15) << 8 | cells[col].ch);
    }
  }
}

std::vector<CellWrite> changedCells(const std::vector<std::uint16_t>& shown,
                                    const std::vector<std::uint16_t>& next) {
  const bool all = shown.size() != next.size();
  std::vector<CellWrite> writes;
  for (std::size_t i = 0; i < next.size(); ++i)
    if (all || shown[i] != next[i])
      writes.push_back(CellWrite{static_cast<std::uint32_t>(i), next[i]});
  return writes;
}

}  // namespace forms::dos
