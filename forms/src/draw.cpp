/*
 * Builds text, frames, captions, scroll bars and shadows out of canvas calls, which do the
 * clipping. Scroll bar drawing and hit testing share thumbOffset, so a click is judged against the
 * thumb that was drawn.
 */
#include "draw.h"

namespace forms::draw {

std::string fit(std::string_view text, int width) {
  // Also keeps a negative width from turning into a huge size in the casts below.
  if (width <= 0) return {};
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

void frame(Canvas& canvas, int col, int row, int width, int height, const BoxChars& chars,
           std::uint8_t fg, std::uint8_t bg) {
  if (width < 2 || height < 2) return;
  const int right = col + width - 1;
  const int bottom = row + height - 1;
  canvas.fill(col + 1, row, width - 2, 1, chars.horizontal, fg, bg);
  canvas.fill(col + 1, bottom, width - 2, 1, chars.horizontal, fg, bg);
  canvas.fill(col, row + 1, 1, height - 2, chars.vertical, fg, bg);
  canvas.fill(right, row + 1, 1, height - 2, chars.vertical, fg, bg);
  canvas.fill(col, row, 1, 1, chars.topLeft, fg, bg);
  canvas.fill(right, row, 1, 1, chars.topRight, fg, bg);
  canvas.fill(col, bottom, 1, 1, chars.bottomLeft, fg, bg);
  canvas.fill(right, bottom, 1, 1, chars.bottomRight, fg, bg);
}

void caption(Canvas& canvas, int col, int row, const AccessCaption& text, int width,
             std::uint8_t fg, std::uint8_t bg, std::optional<std::uint8_t> keyFg) {
  canvas.put(col, row, fit(text.shown, width), fg, bg);
  // The text is put down first because this recolours a cell already drawn. A key letter beyond
  // `width` has been cut off and is left alone.
  if (keyFg && text.keyPos >= 0 && text.keyPos < width) {
    canvas.recolor(col + text.keyPos, row, *keyFg);
    canvas.mark(col + text.keyPos, row, 1, MarkAccessKey);
  }
}

void markFrame(Canvas& canvas, int col, int row, int width, int height, CellMark mark) {
  if (width < 2 || height < 2) return;
  canvas.mark(col, row, width, mark);
  canvas.mark(col, row + height - 1, width, mark);
  // The top and bottom rows already cover the corners.
  for (int r = row + 1; r < row + height - 1; ++r) {
    canvas.mark(col, r, 1, mark);
    canvas.mark(col + width - 1, r, 1, mark);
  }
}

namespace {
// Rows below the top of the bar, or -1 when the arrows leave no track. Height 10 has a track of 8,
// so position 50 of 100 gives 1 + 50 * 7 / 100 = 4. The last track row is kept for position >=
// range, so a thumb at the bottom means the end has been reached.
int thumbOffset(int height, long position, long range) {
  const int track = height - 2;
  if (track <= 0) return -1;
  if (range <= 0 || position <= 0) return 1;
  if (position >= range) return track;
  return 1 + static_cast<int>(position * (track - 1) / range);
}
}  // namespace

void scrollBar(Canvas& canvas, int col, int row, int height, long position, long range,
               std::uint8_t fg, std::uint8_t bg) {
  if (height <= 0) return;
  canvas.fill(col, row, 1, height, kTrack, fg, bg);
  canvas.fill(col, row, 1, 1, kArrowUp, fg, bg);
  // A bar of one row shows just the up arrow.
  if (height >= 2) canvas.fill(col, row + height - 1, 1, 1, kArrowDown, fg, bg);
  const int thumb = thumbOffset(height, position, range);
  if (thumb > 0) canvas.fill(col, row + thumb, 1, 1, kThumb, fg, bg);
}

// The arrows are tested first, so a bar without a track is settled before the thumb's -1 could be
// compared.
BarPart scrollBarPart(int offset, int height, long position, long range) {
  if (offset <= 0) return BarPart::Up;
  if (offset >= height - 1) return BarPart::Down;
  const int thumb = thumbOffset(height, position, range);
  if (offset < thumb) return BarPart::PageUp;
  if (offset > thumb) return BarPart::PageDown;
  return BarPart::Thumb;
}

int scrollBarStep(BarPart part, int pageRows) {
  switch (part) {
    case BarPart::Up:
      return -1;
    case BarPart::Down:
      return 1;
    case BarPart::PageUp:
      return -pageRows;
    case BarPart::PageDown:
      return pageRows;
    case BarPart::Thumb:
      break;
  }
  return 0;
}

void shadow(Canvas& canvas, int col, int row, int width, int height) {
  // Recolouring leaves the characters in place, so text under the shadow can still be read.
  canvas.recolor(col, row, width, height, DarkGray, Black);
}

}  // namespace forms::draw
