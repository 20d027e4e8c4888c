// The terminal backend: shows the cell grid on a real terminal and turns the bytes the terminal
// sends into events. Its pure parts (the key decoder, the cell-to-terminal mapping and the frame
// writer) are declared here too so that they can be tested without a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/backend.h"

namespace forms {

namespace term {

// ---------------------------------------------------------------- input

// One result of decoding: an event, or a typed character that code page 437 lacks (the
// backend answers it with a beep).
struct Decoded {
  Event event;
  bool refused = false;
};

// How the terminal encodes characters beyond ASCII.
struct InputCharset {
  bool utf8 = true;
  // Without UTF-8: the Unicode character of each byte 0x80-0xFF in the locale's 8-bit
  // character set, 0 where it has none; such a byte is the meta form of Alt + key.
  std::array<char32_t, 128> highBytes{};
};

// Turns the bytes a terminal sends into events. A pure function of the bytes and of the times
// they arrived: xterm, tmux, screen and the Linux console sequences are all decoded here, so
// every terminal behaves the same whatever its description lists.
class KeyDecoder {
 public:
  // A lone Esc is reported this long after its byte when nothing follows; an Esc followed by a
  // key within this time is Alt + that key. An unfinished sequence is given up after the same
  // time without a byte.
  static constexpr long long kEscapeDelayMs = 50;

  explicit KeyDecoder(InputCharset charset) : charset_(charset) {}
  // utf8: characters come as UTF-8; otherwise bytes from 0x80 up are the meta form of
  // Alt + the key of the low seven bits.
  explicit KeyDecoder(bool utf8) { charset_.utf8 = utf8; }

  // The bytes read at time nowMs (milliseconds on any steady clock); returns what they complete.
  std::vector<Decoded> feed(std::string_view bytes, long long nowMs);
  // Called when no byte came: settles a pending prefix whose delay has passed by nowMs.
  std::vector<Decoded> expire(long long nowMs);
  // The time at which expire() has something to settle, if a prefix is pending.
  std::optional<long long> deadline() const;
  // The input has ended: settles whatever is pending.
  std::vector<Decoded> flush();

 private:
  void decode(bool settle, std::vector<Decoded>& out);
  InputCharset charset_;
  std::string pending_;
  long long lastByteMs_ = 0;
};

// ---------------------------------------------------------------- output

// How many colours the terminal shows, which decides how the 16 palette colours are sent.
enum class ColourDepth {
  Mono,             // no colour: reverse video marks cells off the form's light grey
  Eight,            // bright foregrounds as bold, bright backgrounds as their dark twin
  EightBrightBack,  // as Eight, but bright backgrounds with the aixterm codes 100-107
  Sixteen,          // all 16 as terminal colours 0-15
};

// What the terminal is asked to show for a cell's colours: terminal colour numbers (ANSI order,
// 8-15 bright; -1 none) and attributes.
struct Style {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const Style&) const = default;
};

// The ANSI colour number of a palette colour (the palette has blue at 1, ANSI has red there).
int ansiColour(std::uint8_t palette);
Style styleFor(std::uint8_t fg, std::uint8_t bg, ColourDepth depth);

// The text that shows a code page 437 byte: its Unicode character in UTF-8, or a plain ASCII
// stand-in (box drawing as + - |, accented letters as their letter) on other terminals.
std::string glyph(std::uint8_t cp437, bool utf8);

// The control strings the frame writer needs, taken from the terminal's description (or the
// ANSI ones, for tests and measurements).
struct TerminalCodes {
  std::function<std::string(int row, int col)> cursorTo;  // 0-based
  std::function<std::string(int n)> right;                // n columns right; empty if absent
  std::function<std::string(int colour)> foreground;
  std::function<std::string(int colour)> background;
  std::string carriageReturn = "\r";
  std::string down = "\n";  // one row down, same column
  std::string resetAttributes;
  std::string bold;
  std::string reverse;
  std::string hideCursor;
  std::string showCursor;
  std::string clearScreen;
  bool backColourErase = false;  // clearing fills with the current background
  bool autoMargins = true;       // writing the last column may wrap
  bool lateWrap = true;          // ... but only when the next character comes (xenl)

  static TerminalCodes ansi();
};

// Keeps the frame the terminal shows and writes only what differs from it, with short cursor
// moves and only the colour changes needed.
class FrameWriter {
 public:
  FrameWriter(TerminalCodes codes, ColourDepth depth, bool utf8);

  // The bytes that change the terminal from the last frame to `grid` with `cursor`; cells
  // beyond `screen` (a grid larger than the terminal) are left out.
  std::string update(const Grid& grid, const Cursor& cursor, Size screen);
  // The terminal's content is unknown (start, resize, another program wrote to it): the next
  // update clears and paints everything.
  void invalidate();

 private:
  struct Position {
    int row = -1;  // -1: unknown
    int col = -1;
  };
  bool sameLook(const Cell& a, const Cell& b) const;
  void moveTo(std::string& out, const Grid& grid, int row, int col, int screenCols);
  void setStyle(std::string& out, const Style& style);
  void writeCell(std::string& out, const Grid& grid, int row, int col, Size screen);
  std::string clearWithCommonBackground(const Grid& grid);

  TerminalCodes codes_;
  ColourDepth depth_;
  std::vector<std::string> glyphs_;  // by cp437 byte
  std::vector<std::string> foregrounds_;
  std::vector<std::string> backgrounds_;
  std::optional<Grid> shown_;
  Cursor shownCursor_;
  bool cursorKnown_ = false;
  Position at_;
  std::optional<Style> style_;  // empty: unknown
};

}  // namespace term

// ---------------------------------------------------------------- the backend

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
