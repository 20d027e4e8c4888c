#include "forms/label.h"

#include "draw.h"

namespace forms {

void Label::draw(Grid& grid, int originCol, int originRow, bool) const {
  const int col = originCol + Left();
  const int row = originRow + Top();
  const auto fg = static_cast<std::uint8_t>(Enabled() ? ForeColor() : draw::kDisabledColor);
  const auto bg = static_cast<std::uint8_t>(BackColor());
  grid.fill(col, row, Width(), Height(), ' ', fg, bg);
  grid.put(col, row, draw::fit(useMnemonic_ ? parseCaption(caption_).shown : caption_, Width()), fg,
           bg);
}

}  // namespace forms
