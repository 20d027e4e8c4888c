// Cells in video memory: colour attributes, the mono look on an MDA, and frames
// that write only what changed.
#include "video_cells.h"

#include <gtest/gtest.h>

#include <set>

#include "sample_form.h"

namespace forms::dos {
namespace {

// Colour is one attribute with bright backgrounds.
TEST(VideoCells, ColourOneAttributeBright) {
  struct Row {
    Cell cell;
    std::uint8_t attribute;
  };
  const Row rows[] = {
      {{'a', Black, LightGray}, 0x70},
      {{'a', White, Blue}, 0x1F},
      {{'a', Yellow, LightRed}, 0xCE},  // bright background: the top bit, blinking is off
      {{'a', LightGray, White, MarkFocus | MarkAccessKey}, 0xF7},  // colour shows no marks
  };
  for (const Row& r : rows) EXPECT_EQ(colourAttribute(r.cell), r.attribute) << int(r.attribute);
  Grid grid(2, 1);
  grid.put(0, 0, "\x85z", Yellow, Blue);
  const std::vector<std::uint16_t> words = videoWords(grid, Size{2, 1}, false);
  EXPECT_EQ(words, (std::vector<std::uint16_t>{0x1E85, 0x1E7A}));
}

Cell cellOf(int fg, int bg, int marks) {
  return Cell{'x', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg),
              static_cast<std::uint8_t>(marks)};
}

// Mono attributes are ones an mda shows.
TEST(VideoCells, MonoAttributesOnesMda) {
  const std::set<int> mda = {MdaNormal, MdaBright, MdaReverse, MdaUnderline, MdaBrightUnderline};
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 16; ++bg)
      for (int marks = 0; marks < 16; ++marks) {
        const Cell cell = cellOf(fg, bg, marks);
        const int attribute = monoAttribute(cell);
        ASSERT_TRUE(mda.count(attribute)) << fg << "/" << bg << " marks " << marks;
        if (marks & MarkFocus) {
          EXPECT_EQ(attribute, MdaBrightUnderline);
        }
      }
  struct Row {
    Cell cell;
    std::uint8_t attribute;
  };
  const Row rows[] = {
      {{'a', Black, LightGray}, MdaNormal},                   // the form
      {{'a', LightRed, LightGray}, MdaBright},                // a bright label
      {{'a', Black, White}, MdaReverse},                      // a field
      {{'a', White, Blue}, MdaReverse},                       // a bar: no bright reverse
      {{'a', Blue, LightGray, MarkAccessKey}, MdaUnderline},  // an access letter
      {{'a', Black, White, MarkAccessKey}, MdaUnderline},     // ... in a field
      {{'a', LightGray, DarkGray}, MdaUnderline},             // a selection without focus
      {{'a', Black, White, MarkCaret}, MdaUnderline},         // a list's caret
      {{'a', Black, LightGray, MarkFocusFrame}, MdaBright},   // a focused box's frame
  };
  for (const Row& r : rows) EXPECT_EQ(monoAttribute(r.cell), r.attribute) << int(r.attribute);
}

// The mono attributes of a rectangle of the screen.
std::vector<std::uint8_t> monoAttributes(const Grid& grid, int col, int row, int width) {
  std::vector<std::uint8_t> out;
  for (int c = col; c < col + width; ++c) out.push_back(monoAttribute(grid.at(c, row)));
  return out;
}

// On a monochrome screen the focus and the access letters show.
TEST(VideoCells, OnMonochromeScreenFocus) {
  using testing::screenCol;
  using testing::screenRow;
  testing::SampleFixture f;
  struct Place {
    const char* name;
    int col, row, width;
  };
  // the focused row of each control, in tab order; Ok's caption is on its middle row
  const Place places[] = {{"Entry", screenCol(8), screenRow(1), 12},
                          {"Check", screenCol(1), screenRow(3), 14},
                          {"List", screenCol(1), screenRow(5), 30},
                          {"Ok", screenCol(1), screenRow(11), 10}};
  std::vector<Grid> frames;
  for (std::size_t i = 0; i < std::size(places); ++i) {
    if (i > 0) f.screen.key(Key::Tab);
    f.run();
    frames.push_back(f.screen.screen());
  }
  for (std::size_t focused = 0; focused < frames.size(); ++focused) {
    const Grid& grid = frames[focused];
    for (int row = 0; row < grid.rows(); ++row)
      for (int col = 0; col < grid.cols(); ++col) {
        const Place& p = places[focused];
        const bool inside = row == p.row && col >= p.col && col < p.col + p.width;
        if (!inside) {
          EXPECT_NE(monoAttribute(grid.at(col, row)), MdaBrightUnderline)
              << "focus on " << p.name << ", at " << col << "," << row;
        }
      }
    for (std::size_t other = 0; other < frames.size(); ++other) {
      if (other == focused) continue;
      const Place& p = places[other];
      EXPECT_NE(monoAttributes(frames[other], p.col, p.row, p.width),
                monoAttributes(grid, p.col, p.row, p.width))
          << p.name << " looks the same with the focus on " << places[focused].name;
    }
  }
  // the access letters of "&Check me" and "&Ok" stand out from the rest of their captions
  const Grid& entryFocused = frames[0];
  for (const Place& p : {places[1], places[3]}) {
    int letters = 0;
    for (int col = p.col; col < p.col + p.width; ++col) {
      const Cell& cell = entryFocused.at(col, p.row);
      if (!(cell.marks & MarkAccessKey)) continue;
      ++letters;
      EXPECT_EQ(monoAttribute(cell), MdaUnderline) << p.name;
      EXPECT_NE(monoAttribute(entryFocused.at(col + 1, p.row)), MdaUnderline) << p.name;
    }
    EXPECT_EQ(letters, 1) << p.name;
  }
}

// Only changed cells are written.
TEST(VideoCells, OnlyChangedCellsWritten) {
  Grid grid(4, 2);
  const std::vector<std::uint16_t> first = videoWords(grid, Size{4, 2}, false);
  EXPECT_EQ(changedCells({}, first).size(), 8u);  // nothing shown yet: everything
  EXPECT_TRUE(changedCells(first, first).empty());
  grid.put(2, 1, "q", White, Blue);
  const std::vector<std::uint16_t> next = videoWords(grid, Size{4, 2}, false);
  EXPECT_EQ(changedCells(first, next), (std::vector<CellWrite>{{6, 0x1F71}}));
  // a mark that colour does not show writes nothing; in mono it does
  grid.mark(0, 0, 1, MarkCaret);
  EXPECT_TRUE(changedCells(next, videoWords(grid, Size{4, 2}, false)).empty());
  EXPECT_EQ(
      changedCells(videoWords(Grid(4, 2), Size{4, 2}, true), videoWords(grid, Size{4, 2}, true))
          .size(),
      2u);  // the caret and the new letter
}

// The words of a frame made in the room of an older one are the cells' own, with
// colourAttribute's attribute for every pair of colours.
TEST(VideoCells, ReusedFrameWords) {
  Grid grid(16, 16);
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 16; ++bg) grid.at(fg, bg) = cellOf(fg, bg, MarkFocus);
  std::vector<std::uint16_t> words(256, 0xFFFF);
  videoWordsInto(grid, Size{16, 16}, false, words);
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 16; ++bg)
      EXPECT_EQ(words[static_cast<std::size_t>(bg) * 16 + fg],
                colourAttribute(grid.at(fg, bg)) << 8 | 'x');
  videoWordsInto(Grid(16, 16), Size{16, 16}, false, words);
  EXPECT_EQ(words, videoWords(Grid(16, 16), Size{16, 16}, false));
}

// The screen takes the grids top left and blanks the rest.
TEST(VideoCells, ScreenTakesGridsTopLeft) {
  Grid grid(3, 1);
  grid.put(0, 0, "abc", Black, LightGray);
  const std::vector<std::uint16_t> words = videoWords(grid, Size{2, 2}, false);
  EXPECT_EQ(words, (std::vector<std::uint16_t>{0x7061, 0x7062, 0x0720, 0x0720}));
}

}  // namespace
}  // namespace forms::dos
