// The frame writer keeps what the terminal shows and sends only the cells that look different,
// so a keystroke in a text box costs a few bytes even over a slow line.
#include "frame_writer.h"

#include <algorithm>
#include <map>

namespace forms::term {

namespace {

// Cells between two changes on a row are written again, rather than skipped with a cursor
// move, when there are at most this many of them and that is shorter.
constexpr int kMaxRewrittenGap = 6;

}  // namespace

TerminalCodes TerminalCodes::ansi() {
  TerminalCodes codes;
  codes.cursorTo = [](int row, int col) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  };
  codes.right = [](int n) { return "\x1b[" + std::to_string(n) + "C"; };
  codes.foreground = [](int c) { return "\x1b[" + std::to_string(c < 8 ? 30 + c : 82 + c) + "m"; };
  codes.background = [](int c) { return "\x1b[" + std::to_string(c < 8 ? 40 + c : 92 + c) + "m"; };
  codes.resetAttributes = "\x1b[m";
  codes.bold = "\x1b[1m";
  codes.reverse = "\x1b[7m";
  codes.underline = "\x1b[4m";
  codes.hideCursor = "\x1b[?25l";
  codes.showCursor = "\x1b[?25h";
  codes.clearScreen = "\x1b[H\x1b[2J";
  codes.backColourErase = true;
  return codes;
}

FrameWriter::FrameWriter(TerminalCodes codes, ColourDepth depth, bool utf8)
    : codes_(std::move(codes)), depth_(depth) {
  glyphs_.reserve(256);
  // without a way into the alternate character set its characters would show as letters
  const std::string_view lineDrawing =
      codes_.enterLineDrawing.empty() ? std::string_view() : std::string_view(codes_.lineDrawing);
  for (int byte = 0; byte < 256; ++byte)
    glyphs_.push_back(glyphFor(static_cast<std::uint8_t>(byte), utf8, lineDrawing));
  for (int colour = 0; colour < 16; ++colour) {
    foregrounds_.push_back(codes_.foreground ? codes_.foreground(colour) : std::string());
    backgrounds_.push_back(codes_.background ? codes_.background(colour) : std::string());
  }
}

void FrameWriter::invalidate() {
  shown_.reset();
  at_ = {};
  style_.reset();
  cursorKnown_ = false;
}

Style FrameWriter::styleOf(const Cell& cell) const {
  Style style = styleFor(cell, depth_);
  style.acs = glyphs_[cell.ch].acs;
  if (style.underline && codes_.underline.empty()) {
    // a terminal that cannot underline shows the mark in bold
    style.underline = false;
    style.bold = true;
  }
  return style;
}

// A blank shows only its background.
bool FrameWriter::isBlank(const Cell& cell, const Style& style) const {
  const Glyph& shown = glyphs_[cell.ch];
  return shown.text == " " && !shown.acs && !style.reverse && !style.underline;
}

bool FrameWriter::sameLook(const Cell& a, const Cell& b) const {
  if (a == b) return true;
  if (glyphs_[a.ch] != glyphs_[b.ch]) return false;
  const Style sa = styleOf(a);
  const Style sb = styleOf(b);
  if (sa == sb) return true;
  return isBlank(a, sa) && isBlank(b, sb) && sa.bg == sb.bg;
}

void FrameWriter::setStyle(std::string& out, const Style& style) {
  if (style_ && *style_ == style) return;
  const bool reset = !style_ || (style_->bold && !style.bold) ||
                     (style_->reverse && !style.reverse) ||
                     (style_->underline && !style.underline) || (style.fg < 0 && style_->fg >= 0) ||
                     (style.bg < 0 && style_->bg >= 0);
  // Most descriptions leave the alternate character set in their reset, not all: after a
  // reset it is set either way when it was or may have been in use.
  const bool acsUnsure = reset && (!style_ || style_->acs);
  Style from = reset ? Style{} : *style_;
  if (reset) out += codes_.resetAttributes;
  if (style.acs != from.acs || acsUnsure)
    out += style.acs ? codes_.enterLineDrawing : codes_.exitLineDrawing;
  from.acs = style.acs;
  if (style.bold && !from.bold) out += codes_.bold;
  if (style.reverse && !from.reverse) out += codes_.reverse;
  if (style.underline && !from.underline) out += codes_.underline;
  if (style.fg >= 0 && style.fg != from.fg) out += foregrounds_[style.fg & 15];
  if (style.bg >= 0 && style.bg != from.bg) out += backgrounds_[style.bg & 15];
  style_ = style;
}

void FrameWriter::moveTo(std::string& out, const Grid& grid, int row, int col, int screenCols) {
  if (at_.row == row && at_.col == col) return;
  std::string best = codes_.cursorTo(row, col);
  const auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  const bool rowKnown = at_.row >= 0;
  // at_.col == screenCols: just wrote the last column, the terminal's column is uncertain.
  const bool colKnown = rowKnown && at_.col >= 0 && at_.col < screenCols;
  // n columns right, when the terminal can do it (nothing for n == 0).
  const auto rightBy = [this](int n) -> std::optional<std::string> {
    if (n == 0) return std::string();
    if (!codes_.right) return std::nullopt;
    return codes_.right(n);
  };
  if (rowKnown && row == at_.row + 1 && !codes_.down.empty())
    if (auto right = rightBy(col)) consider(codes_.carriageReturn + codes_.down + *right);
  if (rowKnown && row == at_.row)
    if (auto right = rightBy(col)) consider(codes_.carriageReturn + *right);
  if (colKnown && row == at_.row && col > at_.col) {
    if (auto right = rightBy(col - at_.col)) consider(*right);
    if (col - at_.col <= kMaxRewrittenGap && style_) {
      // Writing the cells in between again moves the cursor too, when they share the style.
      std::string again;
      bool sameStyle = true;
      for (int c = at_.col; c < col && sameStyle; ++c) {
        const Cell& cell = grid.at(c, row);
        sameStyle = styleOf(cell) == *style_;
        again += glyphs_[cell.ch].text;
      }
      if (sameStyle) consider(std::move(again));
    }
  }
  out += best;
  at_ = {row, col};
}

void FrameWriter::writeCell(std::string& out, const Grid& grid, int row, int col, Size screen) {
  // Without late wrapping the bottom-right cell would scroll the screen.
  if (codes_.autoMargins && !codes_.lateWrap && row == screen.rows - 1 && col == screen.cols - 1)
    return;
  moveTo(out, grid, row, col, screen.cols);
  const Cell& cell = grid.at(col, row);
  setStyle(out, styleOf(cell));
  out += glyphs_[cell.ch].text;
  if (col + 1 < screen.cols)
    at_.col = col + 1;
  else if (!codes_.autoMargins)
    at_.col = col;  // stays in the last column
  else if (!codes_.lateWrap)
    at_ = {row + 1, 0};  // wrapped at once
  else
    at_.col = screen.cols;  // wraps with the next character: the column is uncertain
}

std::string FrameWriter::clearWithCommonBackground(const Grid& grid) {
  std::string out = codes_.resetAttributes;
  if (!style_ || style_->acs) out += codes_.exitLineDrawing;
  style_ = Style{};
  shown_.reset();
  if (codes_.clearScreen.empty()) return out;
  if (codes_.backColourErase) {
    // Clear in the style of the most common blank, so that those cells need no writing.
    std::map<std::pair<int, int>, int> counts;
    const Cell* common = nullptr;
    int best = 0;
    for (int row = 0; row < grid.rows(); ++row)
      for (int col = 0; col < grid.cols(); ++col) {
        const Cell& cell = grid.at(col, row);
        const Style style = styleOf(cell);
        if (!isBlank(cell, style)) continue;
        const int n = ++counts[{style.bg, style.fg}];
        if (n > best) best = n, common = &cell;
      }
    if (common) {
      setStyle(out, styleOf(*common));
      shown_.emplace(grid.cols(), grid.rows());
      shown_->fill(0, 0, grid.cols(), grid.rows(), ' ', common->fg, common->bg);
    }
  }
  out += codes_.clearScreen;
  at_ = {0, 0};
  return out;
}

std::string FrameWriter::update(const Grid& grid, const Cursor& cursor, Size screen) {
  std::string out;
  const Size visible{std::min(grid.cols(), screen.cols), std::min(grid.rows(), screen.rows)};
  const bool full = !shown_ || shown_->cols() != grid.cols() || shown_->rows() != grid.rows();
  if (full) {
    out += codes_.hideCursor;
    shownCursor_.visible = false;
    cursorKnown_ = true;
    out += clearWithCommonBackground(grid);
  }
  for (int row = 0; row < visible.rows; ++row)
    for (int col = 0; col < visible.cols; ++col)
      if (!shown_ || !sameLook(shown_->at(col, row), grid.at(col, row)))
        writeCell(out, grid, row, col, visible);
  shown_ = grid;

  const bool showCursor = cursor.visible && cursor.col >= 0 && cursor.row >= 0 &&
                          cursor.col < visible.cols && cursor.row < visible.rows;
  if (showCursor) {
    moveTo(out, grid, cursor.row, cursor.col, visible.cols);
    if (!cursorKnown_ || !shownCursor_.visible) out += codes_.showCursor;
  } else if (!cursorKnown_ || shownCursor_.visible) {
    out += codes_.hideCursor;
  }
  shownCursor_ = cursor;
  shownCursor_.visible = showCursor;
  cursorKnown_ = true;
  return out;
}

}  // namespace forms::term
