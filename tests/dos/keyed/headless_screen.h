// The screen a KEYFEED dump of a program on the DOS backend holds, from what the headless
// backend shows for the same keys: the grid through the DOS backend's video mapping, the
// cursor as INT 10h shapes it, colour mode 3. KEYFEED, the mouse driver there, draws no
// pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/headless.h"
#include "keyfeed.h"
#include "video_cells.h"

namespace dos::keyfeed {

inline Screen headlessScreen(const forms::HeadlessBackend& backend) {
  Screen screen;
  const std::vector<std::uint16_t> words =
      forms::dos::videoWords(backend.screen(), forms::Size{80, 25}, false);
  for (std::size_t i = 0; i < words.size(); ++i) {
    screen.chars[i] = static_cast<std::uint8_t>(words[i] & 0xFF);
    screen.attributes[i] = static_cast<std::uint8_t>(words[i] >> 8);
  }
  const forms::Cursor& cursor = backend.cursor();
  screen.cursorRow = static_cast<std::uint8_t>(cursor.row);
  screen.cursorColumn = static_cast<std::uint8_t>(cursor.col);
  screen.cursorStart = cursor.visible ? 0x06 : 0x20;
  screen.cursorEnd = cursor.visible ? 0x07 : 0x00;
  screen.videoMode = 3;
  return screen;
}

// `expected` as DOSBox shows it beside `got`: a hidden cursor's place does not matter.
inline Screen asDosBoxShows(Screen expected, const Screen& got) {
  if (expected.cursorHidden()) {
    expected.cursorRow = got.cursorRow;
    expected.cursorColumn = got.cursorColumn;
  }
  return expected;
}

}  // namespace dos::keyfeed
