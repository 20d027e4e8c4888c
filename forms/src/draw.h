// Drawing helpers shared by the controls and the modal boxes, in the coordinates of the canvas
// they are given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forms/canvas.h"
#include "forms/control.h"

namespace forms::draw {

// The access letter stands out from black text and from the form's red labels.
inline constexpr Palette kAccessKeyColor = Blue;
// What a disabled control's text is drawn in.
inline constexpr Palette kDisabledColor = DarkGray;

struct BoxChars {
  std::uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
inline constexpr BoxChars kSingle{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
inline constexpr BoxChars kDouble{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};

inline constexpr std::uint8_t kArrowUp = 0x18;
inline constexpr std::uint8_t kArrowDown = 0x19;
inline constexpr std::uint8_t kTrack = 0xB0;
inline constexpr std::uint8_t kThumb = 0xDB;

// `text` cut or padded with spaces to exactly `width` bytes.
std::string fit(std::string_view text, int width);

// The outline of a box; the inside is left as it is.
void frame(Canvas& canvas, int col, int row, int width, int height, const BoxChars& chars,
           std::uint8_t fg, std::uint8_t bg);

// A caption cut or padded to `width`, its access letter in `keyFg` and marked as the access
// key; without `keyFg` (a disabled control) the letter is not set apart.
void caption(Canvas& canvas, int col, int row, const AccessCaption& text, int width,
             std::uint8_t fg, std::uint8_t bg, std::optional<std::uint8_t> keyFg);

// Marks the outline of a box.
void markFrame(Canvas& canvas, int col, int row, int width, int height, CellMark mark);

// A vertical scroll bar of `height` rows: arrows at both ends, the thumb placed at
// `position` of `range` (0..range).
void scrollBar(Canvas& canvas, int col, int row, int height, long position, long range,
               std::uint8_t fg, std::uint8_t bg);

enum class BarPart { Up, Down, PageUp, PageDown, Thumb };
// What a click `offset` rows below the top of a scroll bar hits.
BarPart scrollBarPart(int offset, int height, long position, long range);
// How many rows a click on `part` scrolls by: a row at the arrows, a page of `pageRows` on the
// track either side of the thumb, none on the thumb; negative is up.
int scrollBarStep(BarPart part, int pageRows);

// Marks a rectangle as lying in the shadow of a box: the characters stay, the colours dim.
void shadow(Canvas& canvas, int col, int row, int width, int height);

}  // namespace forms::draw
