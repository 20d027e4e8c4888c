/*
 * Turns the local positions that controls draw and test with into absolute screen cells, and cuts
 * off what falls outside. Both rectangles of an area are in screen coordinates: rect_ supplies the
 * origin added to a local position, clip_ bounds the cells that may be reached. Nested areas are
 * derived from their parent's pair, and a canvas is an area with a grid to write to. Its drawing
 * calls go through span, which does the shift and the clipping for one row at a time.
 */
#include "forms/canvas.h"

#include <algorithm>

#include "screen_size.h"

namespace forms {

// Rectangles that do not meet give size 0 rather than a negative one: columns 0-4 against 8-10
// give left 8, right 5, width 0.
Rect Rect::intersect(const Rect& other) const {
  const int left = std::max(col, other.col);
  const int top = std::max(row, other.row);
  const int right = std::min(col + width, other.col + other.width);
  const int bottom = std::min(row + height, other.row + other.height);
  return Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The clip seen from the area's own origin, so it can start below zero: an area at screen row 5
// with the whole screen as clip gets row -5.
Rect Area::clip() const {
  return Rect{clip_.col - rect_.col, clip_.row - rect_.row, clip_.width, clip_.height};
}

Area Area::part(int col, int row, int width, int height) const {
  const Rect rect{rect_.col + col, rect_.row + row, std::max(0, width), std::max(0, height)};
  return Area(rect, rect.intersect(clip_));
}

// Unlike part, this keeps the parent's clip, so the new area may draw beyond its parent's
// rectangle.
Area Area::overlay(int col, int row, int width, int height) const {
  return Area(Rect{rect_.col + col, rect_.row + row, std::max(0, width), std::max(0, height)},
              clip_);
}

Point Area::pointer(const Event& event) const {
  return Point{event.col - rect_.col, event.row - rect_.row};
}

bool Area::holds(const Event& event) const { return clip_.contains(event.col, event.row); }

Cursor Area::cursorAt(int col, int row) const {
  const int c = rect_.col + col;
  const int r = rect_.row + row;
  if (!clip_.contains(c, r)) return Cursor{};
  return Cursor{c, r, true};
}

Area Area::screen() { return Area(Rect{0, 0, kScreenCols, kScreenRows}); }

Canvas::Canvas(Grid& grid) : Area(screen()), grid_(&grid) {}

Canvas Canvas::part(int col, int row, int width, int height) const {
  return Canvas(*grid_, Area::part(col, row, width, height));
}

Canvas Canvas::overlay(int col, int row, int width, int height) const {
  return Canvas(*grid_, Area::overlay(col, row, width, height));
}

// The cells run from `from` up to but not including `to`, and may be used just when the result is
// true. With rect_.col 10 and clip_.col 12, five cells at column 0 become 12 to 15 if the clip
// reaches that far.
bool Canvas::span(int col, int row, int width, int& screenRow, int& from, int& to) const {
  screenRow = rect_.row + row;
  if (screenRow < clip_.row || screenRow >= clip_.row + clip_.height) return false;
  from = std::max(rect_.col + col, clip_.col);
  to = std::min(rect_.col + col + width, clip_.col + clip_.width);
  return from < to;
}

void Canvas::put(int col, int row, std::string_view text, std::uint8_t fg, std::uint8_t bg) {
  int r = 0, from = 0, to = 0;
  if (!span(col, row, static_cast<int>(text.size()), r, from, to)) return;
  const int start = rect_.col + col;
  // Skips the bytes cut off on the left, so the rest of the text keeps its place.
  grid_->put(from, r, text.substr(static_cast<std::size_t>(from - start),
                                  static_cast<std::size_t>(to - from)),
             fg, bg);
}

void Canvas::fill(int col, int row, int width, int height, std::uint8_t ch, std::uint8_t fg,
                  std::uint8_t bg) {
  for (int y = row; y < row + height; ++y) {
    int r = 0, from = 0, to = 0;
    if (span(col, y, width, r, from, to)) grid_->fill(from, r, to - from, 1, ch, fg, bg);
  }
}

void Canvas::mark(int col, int row, int width, CellMark mark) {
  int r = 0, from = 0, to = 0;
  if (span(col, row, width, r, from, to)) grid_->mark(from, r, to - from, mark);
}

void Canvas::recolor(int col, int row, int width, int height, std::uint8_t fg, std::uint8_t bg) {
  for (int y = row; y < row + height; ++y) {
    int r = 0, from = 0, to = 0;
    if (!span(col, y, width, r, from, to)) continue;
    for (int c = from; c < to; ++c) {
      // Cells are written directly here, so each one is checked against the grid first.
      if (!grid_->contains(c, r)) continue;
      grid_->at(c, r).fg = fg;
      grid_->at(c, r).bg = bg;
    }
  }
}

void Canvas::recolor(int col, int row, std::uint8_t fg) {
  int r = 0, from = 0, to = 0;
  if (span(col, row, 1, r, from, to) && grid_->contains(from, r)) grid_->at(from, r).fg = fg;
}

}  // namespace forms
