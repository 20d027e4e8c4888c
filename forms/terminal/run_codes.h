// The choice of control strings for the pieces of a frame: a run of cells that look alike
// (written one by one, repeated with rep, or blanked with ech) and a change of attributes
// (SGR strings joined into one).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame_writer.h"

namespace forms::term {

enum class RunWay {
  OneByOne,  // the glyphs themselves
  Repeat,    // the glyph once and rep for the rest: the cursor ends after the run
  Erase,     // ech: the cursor stays at the run's first cell
};

struct RunPlan {
  RunWay way = RunWay::OneByOne;
  std::string bytes;  // empty for OneByOne: the writer sends the cells itself
  int cells = 0;
  bool operator==(const RunPlan&) const = default;
};

// A run of cells that look alike, from the cursor on, in the style already set.
struct CellRun {
  Glyph glyph;
  int count = 0;
  // The run takes the screen's last column: rep stops short of it, because what follows a
  // character written there (the wrap) differs from terminal to terminal.
  bool reachesLastColumn = false;
  // The cells show only their background and erasing gives exactly it.
  bool erasable = false;
};

// The shortest way to send `run`. rep repeats only a plain ASCII character (no line drawing, no
// UTF-8, which some terminals that describe rep do not repeat); ech is counted with the move
// that takes the cursor past the erased cells, unless they end the row.
RunPlan planRun(const TerminalCodes& codes, const CellRun& run);

// The attribute and colour strings in order, with neighbours that are each a whole SGR (or end
// in one, as a reset often does) joined into one: ESC[4m ESC[30m becomes ESC[4;30m.
std::string joinedSgr(const std::vector<std::string>& pieces);

}  // namespace forms::term
