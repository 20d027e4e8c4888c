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
enum class ColourDepth {
  Mono,             // no colour: reverse video marks cells off the form's light grey
  Eight,            // bright foregrounds as bold, bright backgrounds as their dark twin
  EightBrightBack,  // as Eight, but bright backgrounds with the aixterm codes 100-107
  Sixteen,          // all 16 as terminal colours 0-15
};

}  // namespace term

struct TerminalOptions {
  int inputFd = 0;
  int outputFd = 1;
  std::string termName;  // empty: $TERM
  bool installSignalHandlers = true;
};

// Puts the terminal in raw mode on the alternate screen with mouse reporting, and gives it back
// on every way out: restore(), the destructor, SIGTERM, SIGHUP, SIGINT, SIGQUIT and a crash.
// Throws std::runtime_error when the terminal cannot be used.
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
