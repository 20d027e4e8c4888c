// A rectangle of the screen seen from inside: its top-left cell is (0,0), and only the cells of
// its clip, the part its owner lets it have, can be written. Controls draw, place the cursor
// and read the mouse in their own coordinates and never learn where they sit on the screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "forms/event.h"
#include "forms/grid.h"

namespace forms {

struct Rect {
  int col = 0;
  int row = 0;
  int width = 0;
  int height = 0;
  bool contains(int c, int r) const {
    return c >= col && r >= row && c < col + width && r < row + height;
  }
  Rect intersect(const Rect& other) const;
  bool operator==(const Rect&) const = default;
};

struct Point {
  int col = 0;
  int row = 0;
};

// Where an area lies and what of it may be used, without the grid: enough to place the cursor
// and to read the mouse.
class Area {
 public:
  // All of `screen` (in screen cells), seen from its top-left.
  explicit Area(Rect screen) : rect_(screen), clip_(screen) {}
  // The text screen the forms are laid out on.
  static Area screen();

  int width() const { return rect_.width; }
  int height() const { return rect_.height; }
  // What may be used, in the area's own coordinates; it can reach past the area's rectangle
  // when the owner lends more (the drop-down list of a combo box opens outside the box).
  Rect clip() const;
  // The rectangle of `width` x `height` cells at (col,row) of this area, clipped by this
  // area's clip.
  Area part(int col, int row, int width, int height) const;
  // The rectangle of `width` x `height` cells at (col,row) of this area that may use all of this
  // area's clip: what lies over other things, as a drop-down list does.
  Area overlay(int col, int row, int width, int height) const;
  // The part of this area inside its own rectangle.
  Area own() const { return part(0, 0, width(), height()); }

  // The mouse position of an event in the area's coordinates.
  Point pointer(const Event& event) const;
  // The event's mouse position is a cell of the area's clip.
  bool holds(const Event& event) const;
  // The screen cursor on a cell of the area; hidden when the cell is outside the clip.
  Cursor cursorAt(int col, int row) const;

 protected:
  Area(Rect rect, Rect clip) : rect_(rect), clip_(clip) {}
  Rect rect_;  // screen cells
  Rect clip_;  // screen cells, inside rect_'s owners
};

// An area over a grid: the drawing calls of the grid in the area's coordinates, cut to its clip.
class Canvas : public Area {
 public:
  // The text screen over `grid`; what lies outside the grid (a terminal one row short) is
  // written nowhere.
  explicit Canvas(Grid& grid);

  Canvas part(int col, int row, int width, int height) const;
  Canvas overlay(int col, int row, int width, int height) const;

  // Writes `text` (cp437 bytes) from (col,row) rightwards.
  void put(int col, int row, std::string_view text, std::uint8_t fg, std::uint8_t bg);
  void fill(int col, int row, int width, int height, std::uint8_t ch, std::uint8_t fg,
            std::uint8_t bg);
  // Adds `mark` to `width` cells from (col,row).
  void mark(int col, int row, int width, CellMark mark);
  // Changes the colours of a rectangle and leaves its characters.
  void recolor(int col, int row, int width, int height, std::uint8_t fg, std::uint8_t bg);
  // Changes the text colour of one cell.
  void recolor(int col, int row, std::uint8_t fg);

 private:
  Canvas(Grid& grid, const Area& area) : Area(area), grid_(&grid) {}
  // The screen cells of (col,row,width,1) inside the clip: [from, to) on screen row `row`.
  bool span(int col, int row, int width, int& screenRow, int& from, int& to) const;
  Grid* grid_;
};

}  // namespace forms
