// The terminal backend: shows the cell grid on a real terminal and turns the bytes the terminal
// sends into events. The program sets the locale (setlocale) before it makes one: the locale
// says whether the terminal takes UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "forms/backend.h"

namespace forms {

namespace term {

// How many colours the terminal shows, which decides how the 16 palette colours are sent.
// Only what the terminal's description offers is sent.
enum class ColourDepth {
  Mono,     // no colour: reverse, bold and underline from terminfo show fields, focus and keys
  Eight,    // bright foregrounds as bold, bright backgrounds as the nearest of the eight
  Sixteen,  // all 16 as terminal colours 0-15
};

}  // namespace term

struct TerminalOptions {
  int inputFd = 0;
  int outputFd = 1;
  std::string termName;  // empty: $TERM
  bool installSignalHandlers = true;
};

// Puts the terminal in raw mode on the alternate screen with mouse reporting (as far as the
// terminal's description has them), and gives it back on every way out: restore(), the
// destructor, SIGTERM, SIGHUP, SIGINT, SIGQUIT and a crash; a terminal without an alternate
// screen is cleared. A stop (SIGTSTP, or Ctrl+Z when the signal handlers are installed) gives
// it back for the while; SIGCONT takes it again and the next frame is painted whole.
// Throws std::runtime_error when the terminal cannot be used (standard input or output not a
// terminal, TERM unknown).
class TerminalBackend : public Backend {
 public:
  TerminalBackend();
  explicit TerminalBackend(const TerminalOptions& options);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  Size size() const override;
  void present(const Grid& grid, const Cursor& cursor) override;
  std::optional<Event> nextEvent(int timeoutMs) override;
  bool inputEnded() const override;
  void beep() override;
  void restore() override;

  bool utf8() const;
  term::ColourDepth colourDepth() const;
  // Bytes sent to the terminal so far, for measurements.
  std::uint64_t bytesWritten() const;
  // Forgets what the terminal shows: the next present paints the whole frame.
  void repaint();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace forms
