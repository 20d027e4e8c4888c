/*
 * Draws a label by filling its whole area with the background first, then putting the caption,
 * fitted to the width, on the top row.
 */
#include "forms/label.h"

#include "draw.h"

namespace forms {

void Label::draw(Canvas& canvas, bool) const {
  const auto fg = static_cast<std::uint8_t>(Enabled() ? ForeColor() : draw::kDisabledColor);
  const auto bg = static_cast<std::uint8_t>(BackColor());
  canvas.fill(0, 0, Width(), Height(), ' ', fg, bg);
  canvas.put(0, 0, draw::fit(useMnemonic_ ? parseCaption(caption_).shown : caption_, Width()), fg,
             bg);
}

}  // namespace forms
