// The cells of text-mode video memory: a code page 437 byte and an attribute byte per cell,
// in colour or in the look a monochrome adapter can show.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/backend.h"
#include "forms/grid.h"
#include "forms/mono_look.h"

namespace forms::dos {

// Attributes a monochrome adapter shows (MDA): all it has.
enum MdaAttribute : std::uint8_t {
  MdaNormal = 0x07,
  MdaBright = 0x0F,
  MdaReverse = 0x70,
  MdaUnderline = 0x01,
  MdaBrightUnderline = 0x09,
};

// The cell's two palette colours as one attribute: background high, foreground low. The
// background's top bit is its brightness only with blinking off.
std::uint8_t colourAttribute(const Cell& cell);

// The monochrome attribute of a cell. An MDA can neither underline reversed text nor show it
// bright: underline wins over reverse, so that access letters stay visible in a reversed field,
// and the focus, reversed and underlined on a terminal, is underlined and bright, a look that
// no other cell of a form has.
std::uint8_t monoAttribute(const Cell& cell);

// The video words of the top-left `screen` of the grid, row by row; cells beyond the grid blank.
std::vector<std::uint16_t> videoWords(const Grid& grid, Size screen, bool mono);
// The same into `words`, in the room it has: no memory is taken once it has the screen's.
void videoWordsInto(const Grid& grid, Size screen, bool mono, std::vector<std::uint16_t>& words);

// A cell of video memory to write: its index and its word.
struct CellWrite {
  std::uint32_t index = 0;
  std::uint16_t word = 0;
  bool operator==(const CellWrite&) const = default;
};
// The cells of `next` that differ from `shown`; every cell when `shown` is of another size
// (nothing shown yet).
std::vector<CellWrite> changedCells(const std::vector<std::uint16_t>& shown,
                                    const std::vector<std::uint16_t>& next);

}  // namespace forms::dos
