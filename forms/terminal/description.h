// What the terminal's description (terminfo) says about it, in the forms the backend uses.
#pragma once

#include <string>

#include "frame_writer.h"

namespace forms::term::detail {

struct Description {
  TerminalCodes codes;
  ColourDepth depth = ColourDepth::Mono;
  std::string enterFullScreen;  // the alternate screen
  std::string leaveFullScreen;
  std::string enableLineDrawing;  // enacs: makes the alternate character set usable
  bool mouse = false;
  std::string beepCode;
  Size size;  // the description's own size; 0 when it has none
};

// Reads the description of terminal `name` for output on `fd`. Throws std::runtime_error when
// the terminal is unknown or cannot place the cursor.
Description describeTerminal(const std::string& name, int fd);

}  // namespace forms::term::detail
