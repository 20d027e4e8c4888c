// Controls draw in their own coordinates: a canvas writes only the cells of its clip, and a
// control that writes everywhere changes nothing outside its rectangle.
#include "forms/canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "sample_form.h"

namespace forms::testing {
namespace {

Grid dots(int cols, int rows) {
  Grid grid(cols, rows);
  for (int r = 0; r < rows; ++r)
    grid.put(0, r, std::string(static_cast<std::size_t>(cols), '.'), Black, LightGray);
  return grid;
}

// The grid cuts text and fills at its own edges, before and after them.
TEST(Canvas, GridClipsAtItsEdges) {
  Grid grid = dots(6, 3);
  grid.put(-2, 0, "abcdefghij", Yellow, Red);
  grid.put(4, 1, "xyz", Yellow, Red);
  grid.put(-5, 2, "abc", Yellow, Red);
  grid.put(6, 2, "abc", Yellow, Red);
  grid.fill(-3, 1, 5, 9, '#', White, Blue);
  grid.fill(5, -4, 100, 5, '*', White, Blue);
  EXPECT_EQ(grid.row(0), "cdefg*");
  EXPECT_EQ(grid.row(1), "##..xy");
  EXPECT_EQ(grid.row(2), "##....");
  EXPECT_EQ(grid.at(0, 0).fg, Yellow);
  EXPECT_EQ(grid.at(0, 1).bg, Blue);
  EXPECT_EQ(grid.at(5, 0).ch, '*');
}

// Every drawing call is cut to the clip.
TEST(Canvas, EveryDrawingCallCutClip) {
  Grid grid = dots(12, 6);
  Canvas screen(grid);
  Canvas box = screen.part(3, 2, 4, 2);  // screen columns 3-6, rows 2-3
  box.fill(-5, -5, 20, 20, '#', White, Blue);
  box.put(-2, 1, "abcdefghij", Yellow, Red);
  box.put(2, -1, "above", Yellow, Red);
  box.put(1, 2, "below", Yellow, Red);
  box.mark(-3, 0, 30, MarkFocus);
  box.recolor(-1, -1, 9, 9, Green, Black);
  box.recolor(4, 0, Red);  // just past its right edge
  const char* rows[] = {"............", "............", "...####.....",
                        "...cdef.....", "............", "............"};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(grid.row(r), rows[r]) << r;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 12; ++c) {
      const bool inside = c >= 3 && c < 7 && r >= 2 && r < 4;
      const Cell& cell = grid.at(c, r);
      EXPECT_EQ(cell.fg, inside ? Green : Black) << c << "," << r;
      EXPECT_EQ(cell.bg, inside ? Black : LightGray) << c << "," << r;
      EXPECT_EQ(cell.marks, inside && r == 2 ? MarkFocus : MarkNone) << c << "," << r;
    }
}

// A part is clipped by its owner and an overlay may use the owners clip.
TEST(Canvas, PartClippedOwner) {
  Grid grid = dots(12, 6);
  Canvas screen(grid);
  Canvas box = screen.part(2, 1, 5, 3);
  Canvas inner = box.part(3, 1, 6, 6);  // reaches past the box: only columns 5-6, rows 2-3
  inner.fill(0, 0, 6, 6, '#', Black, LightGray);
  EXPECT_EQ(grid.row(1), "............");
  EXPECT_EQ(grid.row(2), ".....##.....");
  EXPECT_EQ(grid.row(3), ".....##.....");
  EXPECT_EQ(grid.row(4), "............");
  EXPECT_EQ(inner.clip(), (Rect{0, 0, 2, 2}));
  // an overlay's own rectangle is one row, but it may write wherever its owner may
  Canvas upper = screen.part(0, 0, 12, 5);
  Canvas combo = upper.overlay(2, 1, 3, 1);
  combo.put(0, 3, "xyz", Black, LightGray);
  combo.put(0, 4, "no", Black, LightGray);  // past the owner's clip
  EXPECT_EQ(grid.row(4), "..xyz.......");
  // the screen is 80 x 25 whatever the grid: cells past a short grid are written nowhere
  screen.put(10, 5, "long text", Black, LightGray);
  screen.fill(0, 24, 80, 1, '#', Black, LightGray);
  EXPECT_EQ(grid.row(5), "..........lo");
}

// Cursor and mouse are in the areas own cells.
TEST(Canvas, CursorAndMouseInAreasOwn) {
  const Area box = Area::screen().part(10, 5, 4, 2);
  EXPECT_EQ(box.cursorAt(3, 1), (Cursor{13, 6, true}));
  EXPECT_FALSE(box.cursorAt(4, 1).visible);
  EXPECT_FALSE(box.cursorAt(0, -1).visible);
  const Point at = box.pointer(Event::click(11, 7));
  EXPECT_EQ(at.col, 1);
  EXPECT_EQ(at.row, 2);
  EXPECT_TRUE(box.holds(Event::click(13, 6)));
  EXPECT_FALSE(box.holds(Event::click(14, 6)));
  EXPECT_FALSE(box.holds(Event::click(11, 7)));
}

// Writes far past its rectangle on every side.
class Scribbler : public Control {
 public:
  using Control::Control;
  void draw(Canvas& canvas, bool) const override {
    canvas.fill(-10, -10, Width() + 20, Height() + 20, '#', White, Red);
    canvas.put(-5, 0, std::string(90, 'x'), Yellow, Blue);
    canvas.mark(-5, Height(), 90, MarkFocus);
  }
  bool handle(const Event&, const Area&) override { return false; }
};

// Nothing a control writes lands outside its rectangle.
TEST(Canvas, NothingOutside) {
  struct Case {
    const char* what;
    int left, top, width, height;
  } cases[] = {
      {"inside the form", 20, 3, 6, 2},
      {"over the right frame", 74, 2, 10, 3},
      {"over the bottom frame", 30, 20, 5, 6},
  };
  for (const Case& c : cases) {
    SampleFixture f;
    Scribbler scribbler{"Scribbler"};
    scribbler.Place(c.left, c.top, c.width, c.height);
    scribbler.SetVisible(false);
    f.form.add(scribbler);
    f.app.render();
    const Grid without = f.screen.screen();
    scribbler.SetVisible(true);
    f.app.render();
    const Grid& with = f.screen.screen();
    // the interior of the full-screen form is columns 1-78, rows 1-23
    const Rect own = Rect{1 + c.left, 1 + c.top, c.width, c.height}.intersect(Rect{1, 1, 78, 23});
    int changed = 0;
    for (int r = 0; r < with.rows(); ++r)
      for (int col = 0; col < with.cols(); ++col) {
        if (own.contains(col, r)) {
          changed += with.at(col, r) != without.at(col, r);
          continue;
        }
        EXPECT_EQ(with.at(col, r), without.at(col, r)) << c.what << " at " << col << "," << r;
      }
    EXPECT_EQ(changed, own.width * own.height) << c.what;
  }
}

}  // namespace
}  // namespace forms::testing
