// The frame writer keeps what the terminal shows and sends only the cells that look different,
// so a keystroke in a text box costs a few bytes even over a slow line.
#include "frame_writer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "run_codes.h"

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
  codes.column = [](int col) { return "\x1b[" + std::to_string(col + 1) + "G"; };
  codes.repeat = [](char c, int n) {
    return std::string(1, c) + "\x1b[" + std::to_string(n - 1) + "b";
  };
  codes.erase = [](int n) { return "\x1b[" + std::to_string(n) + "X"; };
  codes.foreground = [](int c) { return "\x1b[" + std::to_string(c < 8 ? 30 + c : 82 + c) + "m"; };
  codes.background = [](int c) { return "\x1b[" + std::to_string(c < 8 ? 40 + c : 92 + c) + "m"; };
  codes.resetAttributes = "\x1b[m";
  codes.bold = "\x1b[1m";
  codes.reverse = "\x1b[7m";
  codes.underline = "\x1b[4m";
  codes.exitUnderline = "\x1b[24m";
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
  // Underline alone goes off with its own code; anything else that goes off needs the reset.
  const bool underlineOff = style_ && style_->underline && !style.underline;
  const bool exitUnderline = underlineOff && !codes_.exitUnderline.empty();
  const bool reset = !style_ || (style_->bold && !style.bold) ||
                     (style_->reverse && !style.reverse) || (underlineOff && !exitUnderline) ||
                     (style.fg < 0 && style_->fg >= 0) || (style.bg < 0 && style_->bg >= 0);
  // Most descriptions leave the alternate character set in their reset, not all: after a
  // reset it is set either way when it was or may have been in use, unless the reset itself
  // holds the code that leaves it.
  const bool resetLeavesSet =
      !codes_.exitLineDrawing.empty() &&
      codes_.resetAttributes.find(codes_.exitLineDrawing) != std::string::npos;
  const bool acsUnsure = reset && (!style_ || style_->acs) && !resetLeavesSet;
  Style from = reset ? Style{} : *style_;
  std::vector<std::string> pieces;
  if (reset) pieces.push_back(codes_.resetAttributes);
  if (exitUnderline && !reset) pieces.push_back(codes_.exitUnderline), from.underline = false;
  if (style.acs != from.acs || acsUnsure)
    pieces.push_back(style.acs ? codes_.enterLineDrawing : codes_.exitLineDrawing);
  from.acs = style.acs;
  if (style.bold && !from.bold) pieces.push_back(codes_.bold);
  if (style.reverse && !from.reverse) pieces.push_back(codes_.reverse);
  if (style.underline && !from.underline) pieces.push_back(codes_.underline);
  if (style.fg >= 0 && style.fg != from.fg) pieces.push_back(foregrounds_[style.fg & 15]);
  if (style.bg >= 0 && style.bg != from.bg) pieces.push_back(backgrounds_[style.bg & 15]);
  out += joinedSgr(pieces);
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
  // a column address only from a known column: not every terminal leaves a pending wrap for it
  if (colKnown && codes_.column) {
    if (row == at_.row) consider(codes_.column(col));
    if (row == at_.row + 1 && !codes_.down.empty()) consider(codes_.down + codes_.column(col));
  }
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

int FrameWriter::writeRun(std::string& out, const Grid& grid, int row, int col, Size screen) {
  // The cells from here that look like this one, up to the last of them that needs writing.
  const Cell& first = grid.at(col, row);
  int count = 1;
  for (int c = col + 1, length = 2; c < screen.cols && sameLook(grid.at(c, row), first);
       ++c, ++length)
    if (!shown_ || !sameLook(shown_->at(c, row), grid.at(c, row))) count = length;
  if (count > 1) {
    moveTo(out, grid, row, col, screen.cols);
    const Style style = styleOf(first);
    setStyle(out, style);
    const CellRun run{glyphs_[first.ch], count, col + count == screen.cols,
                      isBlank(first, style) && (codes_.backColourErase || style.bg < 0)};
    const RunPlan plan = planRun(codes_, run);
    if (plan.way != RunWay::OneByOne) {
      out += plan.bytes;
      // a repetition reaches the last column only where writing there does not wrap
      if (plan.way == RunWay::Repeat) at_.col = std::min(col + plan.cells, screen.cols - 1);
      return plan.cells;
    }
  }
  // one by one: a part of the run would not be shorter the other ways either
  for (int c = col; c < col + count; ++c)
    if (c == col || !shown_ || !sameLook(shown_->at(c, row), grid.at(c, row)))
      writeCell(out, grid, row, c, screen);
  return count;
}

std::string FrameWriter::clearWithCommonBackground(const Grid& grid) {
  std::string out;
  style_.reset();
  shown_.reset();
  const Cell* common = nullptr;
  if (!codes_.clearScreen.empty() && codes_.backColourErase) {
    // Clear in the style of the most common blank, so that those cells need no writing.
    std::map<std::pair<int, int>, int> counts;
    int best = 0;
    for (int row = 0; row < grid.rows(); ++row)
      for (int col = 0; col < grid.cols(); ++col) {
        const Cell& cell = grid.at(col, row);
        const Style style = styleOf(cell);
        if (!isBlank(cell, style)) continue;
        const int n = ++counts[{style.bg, style.fg}];
        if (n > best) best = n, common = &cell;
      }
  }
  setStyle(out, common ? styleOf(*common) : Style{});
  if (codes_.clearScreen.empty()) return out;
  if (common) {
    shown_.emplace(grid.cols(), grid.rows());
    shown_->fill(0, 0, grid.cols(), grid.rows(), ' ', common->fg, common->bg);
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
    for (int col = 0; col < visible.cols;)
      if (shown_ && sameLook(shown_->at(col, row), grid.at(col, row)))
        ++col;
      else
        col += writeRun(out, grid, row, col, visible);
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
