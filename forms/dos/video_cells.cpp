#include "video_cells.h"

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

void videoWordsInto(const Grid& grid, Size screen, bool mono, std::vector<std::uint16_t>& words) {
  words.assign(static_cast<std::size_t>(screen.cols) * screen.rows, word(' ', MdaNormal));
  for (int row = 0; row < screen.rows && row < grid.rows(); ++row)
    for (int col = 0; col < screen.cols && col < grid.cols(); ++col) {
      const Cell& cell = grid.at(col, row);
      words[static_cast<std::size_t>(row) * screen.cols + col] =
          word(cell.ch, mono ? monoAttribute(cell) : colourAttribute(cell));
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
