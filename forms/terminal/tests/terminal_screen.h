// A small ANSI terminal for the output tests: it plays back what the frame writer sends (cursor
// moves, SGR colours and attributes, clear, erased and repeated characters, UTF-8 text, the
// VT100 line-drawing set) so that tests compare what a terminal would show. Line-drawing
// characters are recorded as the Unicode characters they show. It is the strictest terminal
// that has REP: it repeats only a plain ASCII character written just before, outside the
// line-drawing set, and nothing after any other byte.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame_writer.h"

namespace forms::testing {

class TerminalScreen {
 public:
  struct Shown {
    std::string glyph = " ";
    term::Style style;  // fg/bg -1: the terminal's own colours
  };

  // lateWrap: writing the last column wraps only with the next character (xenl); otherwise at
  // once, and the bottom-right cell scrolls the screen. backColourErase: clearing and erasing
  // fill with the current background (bce); otherwise with the terminal's own.
  TerminalScreen(int cols, int rows, bool lateWrap = true, bool backColourErase = true)
      : cols_(cols),
        rows_(rows),
        cells_(cols * rows),
        lateWrap_(lateWrap),
        backColourErase_(backColourErase) {}

  void play(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        const std::string last = std::exchange(last_, std::string());
        i = escape(bytes, i + 1, last);
        continue;
      }
      last_.clear();
      if (b == 0x0e || b == 0x0f) {  // SO, SI: the G1 set (line drawing) or back
        lineDrawing_ = b == 0x0e, ++i;
      } else if (b == '\r') {
        col_ = 0, pendingWrap_ = false, ++i;
      } else if (b == '\n') {
        if (row_ + 1 >= rows_)
          ++scrolls;
        else
          ++row_;
        pendingWrap_ = false, ++i;
      } else {
        std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        put(std::string(bytes.substr(i, n)));
        i += n;
      }
    }
  }

  const Shown& at(int col, int row) const { return cells_[row * cols_ + col]; }
  int cursorCol() const { return col_; }
  int cursorRow() const { return row_; }
  bool cursorVisible() const { return cursorVisible_; }
  int printed = 0;      // characters written
  int outOfBounds = 0;  // moves or writes off the screen
  int scrolls = 0;
  int repeats = 0;  // REP and ECH sequences played
  int erases = 0;

 private:
  void put(const std::string& glyph) {
    if (pendingWrap_) {
      col_ = 0, pendingWrap_ = false;
      if (row_ + 1 >= rows_)
        ++scrolls;
      else
        ++row_;
    }
    if (col_ >= cols_ || row_ >= rows_) {
      ++outOfBounds;
      return;
    }
    Shown& cell = cells_[row_ * cols_ + col_];
    cell.glyph = lineDrawing_ ? lineDrawingGlyph(glyph) : glyph;
    last_ = glyph.size() == 1 && !lineDrawing_ ? glyph : std::string();
    cell.style = style_;
    ++printed;
    if (col_ + 1 < cols_) {
      ++col_;
    } else if (lateWrap_) {
      pendingWrap_ = true;
    } else {
      col_ = 0;
      if (row_ + 1 >= rows_)
        ++scrolls;
      else
        ++row_;
    }
  }

  static std::string lineDrawingGlyph(const std::string& ascii) {
    static const std::string_view keys = "lkmjqxntuwva0-.+,`fgyz{}~";
    static const char* const shown[] = {"┌", "┐", "└", "┘", "─", "│", "┼", "├", "┤",
                                        "┬", "┴", "▒", "█", "↑", "↓", "→", "←", "◆",
                                        "°", "±", "≤", "≥", "π", "£", "·"};
    const std::size_t at = ascii.size() == 1 ? keys.find(ascii[0]) : std::string_view::npos;
    return at == std::string_view::npos ? ascii : shown[at];
  }

  std::size_t escape(std::string_view bytes, std::size_t i, const std::string& last) {
    if (i + 1 < bytes.size() && bytes[i] == '(') {  // ESC ( 0: line drawing; ESC ( B: ASCII
      lineDrawing_ = bytes[i + 1] == '0';
      return i + 2;
    }
    if (i + 1 < bytes.size() && bytes[i] == ')') return i + 2;  // the G1 set: taken as given
    if (i >= bytes.size() || bytes[i] != '[') return i;
    ++i;
    bool priv = i < bytes.size() && bytes[i] == '?';
    if (priv) ++i;
    std::vector<int> params(1, -1);
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
      if (bytes[i] == ';')
        params.push_back(-1);
      else
        params.back() = (params.back() < 0 ? 0 : params.back()) * 10 + (bytes[i] - '0');
      ++i;
    }
    const char final = bytes[i++];
    const auto p = [&](std::size_t k, int fallback) {
      return k < params.size() && params[k] >= 0 ? params[k] : fallback;
    };
    pendingWrap_ = false;
    if (priv) {
      if (p(0, 0) == 25) cursorVisible_ = final == 'h';
    } else if (final == 'H') {
      row_ = p(0, 1) - 1, col_ = p(1, 1) - 1;
      if (row_ >= rows_ || col_ >= cols_) ++outOfBounds;
    } else if (final == 'G') {
      col_ = p(0, 1) - 1;
      if (col_ >= cols_) ++outOfBounds;
    } else if (final == 'C') {
      col_ += p(0, 1);
      if (col_ >= cols_) ++outOfBounds;
    } else if (final == 'b') {
      for (int n = p(0, 1); n > 0 && !last.empty(); --n) put(last);
      ++repeats;
    } else if (final == 'X') {
      for (int c = col_, n = p(0, 1); c < cols_ && n > 0; ++c, --n)
        cells_[row_ * cols_ + c] = erased();
      ++erases;
    } else if (final == 'J') {
      for (Shown& cell : cells_) cell = erased();
    } else if (final == 'm') {
      for (int v : params) sgr(v < 0 ? 0 : v);
    }
    return i;
  }

  Shown erased() const { return Shown{" ", {-1, backColourErase_ ? style_.bg : -1, false, false}}; }

  void sgr(int v) {
    if (v == 0)
      style_ = term::Style{};
    else if (v == 1)
      style_.bold = true;
    else if (v == 4)
      style_.underline = true;
    else if (v == 24)
      style_.underline = false;
    else if (v == 7)
      style_.reverse = true;
    else if (v >= 30 && v <= 37)
      style_.fg = v - 30;
    else if (v >= 90 && v <= 97)
      style_.fg = v - 90 + 8;
    else if (v >= 40 && v <= 47)
      style_.bg = v - 40;
    else if (v >= 100 && v <= 107)
      style_.bg = v - 100 + 8;
  }

  int cols_, rows_;
  std::vector<Shown> cells_;
  int col_ = 0, row_ = 0;
  bool pendingWrap_ = false;
  bool cursorVisible_ = true;
  bool lineDrawing_ = false;
  bool lateWrap_;
  bool backColourErase_;
  std::string last_;  // what REP repeats: the character just written, if it may
  term::Style style_;
};

}  // namespace forms::testing
