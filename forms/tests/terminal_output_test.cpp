// What the terminal backend sends: cell glyphs, colours, and frames that change only what
// changed. The frames are played on a small ANSI terminal and compared with the grid.
#include <gtest/gtest.h>

#include <string>

#include "frame_writer.h"
#include "terminal_screen.h"

namespace forms::term {
namespace {

using forms::testing::TerminalScreen;

// Checks that the terminal shows every cell of the grid's visible part as the grid has it.
void expectShows(const TerminalScreen& screen, const Grid& grid, int cols, int rows,
                 ColourDepth depth, bool utf8) {
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      const Cell& cell = grid.at(col, row);
      const auto& shown = screen.at(col, row);
      const std::string where = "at " + std::to_string(col) + "," + std::to_string(row);
      ASSERT_EQ(shown.glyph, glyph(cell.ch, utf8)) << where;
      const Style want = styleFor(cell.fg, cell.bg, depth);
      // A blank shows no foreground, so only its background is compared and the text colour may be
      // anything. With reverse the foreground fills the cell, so then the whole style counts.
      if (shown.glyph == " " && !want.reverse) {
        ASSERT_EQ(shown.style.bg, want.bg) << where;
        ASSERT_FALSE(shown.style.reverse) << where;
      } else {
        ASSERT_EQ(shown.style, want) << where;
      }
    }
}

// A little form: a blue desktop, a grey framed box with a caption, a label with accented
// letters and a white field.
Grid sampleGrid(int cols = 30, int rows = 8) {
  Grid grid(cols, rows);
  grid.fill(0, 0, cols, rows, ' ', White, Blue);
  // The box takes columns 1 to 24 and rows 1 to 6, so the top and bottom strings must be 24 bytes
  // each and the right edge goes in column 24.
  grid.fill(1, 1, 24, 6, ' ', Black, LightGray);
  grid.put(1, 1, "\xda\xc4\xc4 Prova \xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf",
           Black, LightGray);
  for (int row = 2; row < 6; ++row) {
    grid.put(1, row, "\xb3", Black, LightGray);
    grid.put(24, row, "\xb3", Black, LightGray);
  }
  grid.put(1, 6,
           "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
           "\xc4\xc4\xc4\xd9",
           Black, LightGray);
  // The space also ends the hex escape: a digit or a letter from a to f straight after \x85 would
  // be read as part of it.
  grid.put(3, 2, "Citt\x85 \xfb", Blue, LightGray);
  // The field is columns 3 to 14 and abc fills 3 to 5, so column 6 is where the tests put the
  // cursor and type next.
  grid.fill(3, 3, 12, 1, ' ', Black, White);
  grid.put(3, 3, "abc", Black, White);
  grid.put(3, 4, "OK", Yellow, Red);
  return grid;
}

TEST(TerminalOutput, GlyphsInUtf8AndPlainFallbacks) {
  struct Row {
    std::uint8_t byte;
    const char* utf8;
    const char* plain;
  };
  // The UTF-8 column holds the whole byte sequence: E2 88 9A is U+221A, three bytes for one cell.
  // Plain fallbacks may coincide, as 0xFB and 0x19 both give v.
  const Row rows[] = {
      {'A', "A", "A"},
      {0xFB, "\xe2\x88\x9a", "v"},
      {0x85, "\xc3\xa0", "a"},
      {0x82, "\xc3\xa9", "e"},
      {0x90, "\xc3\x89", "E"},
      {0xC9, "\xe2\x95\x94", "+"},
      {0xC4, "\xe2\x94\x80", "-"},
      {0xCD, "\xe2\x95\x90", "-"},
      {0xB3, "\xe2\x94\x82", "|"},
      {0xBA, "\xe2\x95\x91", "|"},
      {0xDA, "\xe2\x94\x8c", "+"},
      {0xDB, "\xe2\x96\x88", "#"},
      {0x19, "\xe2\x86\x93", "v"},
      {0x18, "\xe2\x86\x91", "^"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(glyph(r.byte, true), r.utf8) << int(r.byte);
    EXPECT_EQ(glyph(r.byte, false), r.plain) << int(r.byte);
  }
}

// One byte of the grid must take one column on the terminal. A longer fallback would push the rest
// of the row to the right, and a control code below 0x20 would act on the terminal instead of
// showing.
TEST(TerminalOutput, EveryPlainFallbackIsOnePrintableAsciiCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string shown = glyph(static_cast<std::uint8_t>(byte), false);
    ASSERT_EQ(shown.size(), 1u) << byte;
    EXPECT_TRUE(shown[0] >= 0x20 && shown[0] < 0x7F) << byte;
  }
}

TEST(TerminalOutput, PaletteColoursOnEachKindOfTerminal) {
  struct Row {
    std::uint8_t fg, bg;
    ColourDepth depth;
    Style style;
  };
  // Sixteen colours keep both numbers. With eight, a bright foreground loses 8 and sets the first
  // flag, so White goes from 15 to 7, and a White background falls to 7. EightBrightBack keeps the
  // bright background, so LightBlue stays 12. Mono has no colours, shown as -1, and the last flag
  // marks the White and Cyan backgrounds but not LightGray.
  const Row rows[] = {
      {Black, LightGray, ColourDepth::Sixteen, {0, 7, false, false}},
      {White, Blue, ColourDepth::Sixteen, {15, 4, false, false}},
      {Yellow, Cyan, ColourDepth::Sixteen, {11, 6, false, false}},
      {Brown, Red, ColourDepth::Sixteen, {3, 1, false, false}},
      {White, Blue, ColourDepth::Eight, {7, 4, true, false}},
      {Black, White, ColourDepth::Eight, {0, 7, false, false}},
      {Black, White, ColourDepth::EightBrightBack, {0, 15, false, false}},
      {LightRed, LightBlue, ColourDepth::EightBrightBack, {1, 12, true, false}},
      {Black, LightGray, ColourDepth::Mono, {-1, -1, false, false}},
      {Black, White, ColourDepth::Mono, {-1, -1, false, true}},
      {White, Cyan, ColourDepth::Mono, {-1, -1, true, true}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(styleFor(r.fg, r.bg, r.depth), r.style) << int(r.fg) << "/" << int(r.bg);
}

TEST(TerminalOutput, FirstFrameShowsTheWholeGridAndTheCursor) {
  for (ColourDepth depth : {ColourDepth::Sixteen, ColourDepth::Eight, ColourDepth::Mono}) {
    for (bool utf8 : {true, false}) {
      // A writer remembers the last frame it made, so each pairing needs a new one, with an empty
      // screen, to get a full first frame.
      FrameWriter writer(TerminalCodes::ansi(), depth, utf8);
      const Grid grid = sampleGrid();
      TerminalScreen screen(30, 8);
      screen.play(writer.update(grid, Cursor{6, 3, true}, Size{30, 8}));
      expectShows(screen, grid, 30, 8, depth, utf8);
      EXPECT_EQ(screen.cursorCol(), 6);
      EXPECT_EQ(screen.cursorRow(), 3);
      EXPECT_TRUE(screen.cursorVisible());
      EXPECT_EQ(screen.outOfBounds, 0);
      EXPECT_EQ(screen.scrolls, 0);
    }
  }
}

TEST(TerminalOutput, LaterFramesSendOnlyWhatChanged) {
  FrameWriter writer(TerminalCodes::ansi(), ColourDepth::Sixteen, true);
  Grid grid = sampleGrid();
  TerminalScreen screen(30, 8);
  screen.play(writer.update(grid, Cursor{6, 3, true}, Size{30, 8}));

  // the same frame again: nothing at all
  EXPECT_EQ(writer.update(grid, Cursor{6, 3, true}, Size{30, 8}), "");

  // one character typed into the field: that character, and the cursor is already after it
  const int beforeTyping = screen.printed;
  // The cursor stands on column 6, so printing the d there already takes it to column 7.
  grid.put(6, 3, "d", Black, White);
  screen.play(writer.update(grid, Cursor{7, 3, true}, Size{30, 8}));
  EXPECT_EQ(screen.printed - beforeTyping, 1);
  expectShows(screen, grid, 30, 8, ColourDepth::Sixteen, true);
  EXPECT_EQ(screen.cursorCol(), 7);

  // scattered changes in several colours, a cursor that hides, a whole row repainted
  struct Change {
    int col, row;
    const char* text;
    std::uint8_t fg, bg;
    Cursor cursor;
  };
  // The changes pile up on one grid. The last one brings the cursor back from the bottom-right
  // corner, where a terminal may be holding a pending wrap.
  const Change changes[] = {
      {7, 3, "e", Black, White, {8, 3, true}},
      {3, 4, "OK", Black, Cyan, {0, 0, false}},
      {10, 2, "\x82", LightRed, LightGray, {0, 0, false}},
      {0,
       7,
       "\xb0\xb1\xb2\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb"
       "\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb",
       LightCyan,
       Black,
       {29, 7, true}},
      {3, 3, "x", Black, White, {4, 3, true}},
  };
  for (const Change& c : changes) {
    const int before = screen.printed;
    grid.put(c.col, c.row, c.text, c.fg, c.bg);
    screen.play(writer.update(grid, c.cursor, Size{30, 8}));
    expectShows(screen, grid, 30, 8, ColourDepth::Sixteen, true);
    EXPECT_LE(screen.printed - before, 30) << c.text;
    EXPECT_EQ(screen.cursorVisible(), c.cursor.visible);
    if (c.cursor.visible) {
      EXPECT_EQ(screen.cursorCol(), c.cursor.col);
      EXPECT_EQ(screen.cursorRow(), c.cursor.row);
    }
  }
  EXPECT_EQ(screen.outOfBounds, 0);
  EXPECT_EQ(screen.scrolls, 0);
}

// The changed cell is away from the cursor, so the writer has to go there, print Z and return to
// column 6, row 3. A count of 1 shows that it did not travel by printing over the cells in
// between.
TEST(TerminalOutput, OneChangedCellIsTheOnlyCharacterWritten) {
  FrameWriter writer(TerminalCodes::ansi(), ColourDepth::Sixteen, true);
  Grid grid = sampleGrid();
  TerminalScreen screen(30, 8);
  screen.play(writer.update(grid, Cursor{6, 3, true}, Size{30, 8}));
  const int before = screen.printed;
  grid.put(20, 5, "Z", Black, LightGray);
  screen.play(writer.update(grid, Cursor{6, 3, true}, Size{30, 8}));
  EXPECT_EQ(screen.printed - before, 1);
  EXPECT_EQ(screen.at(20, 5).glyph, "Z");
  EXPECT_EQ(screen.cursorCol(), 6);
  EXPECT_EQ(screen.cursorRow(), 3);

  // a cursor move alone prints nothing
  const std::string moved = writer.update(grid, Cursor{4, 3, true}, Size{30, 8});
  screen.play(moved);
  EXPECT_EQ(screen.printed - before, 1);
  EXPECT_EQ(screen.cursorCol(), 4);
}

TEST(TerminalOutput, InvalidateRepaintsOverForeignContent) {
  FrameWriter writer(TerminalCodes::ansi(), ColourDepth::Sixteen, true);
  const Grid grid = sampleGrid();
  TerminalScreen screen(30, 8);
  screen.play(writer.update(grid, Cursor{}, Size{30, 8}));
  // This goes straight to the screen, so the writer does not know of it. The first text is 31
  // characters, one more than a row, and the colours are left at red on green, so cells, cursor
  // and colour all differ from the writer's record.
  screen.play("\x1b[1;1H\x1b[31;42mgarbage written by someone else\x1b[5;5Hmore");
  // Without this the unchanged grid would give an empty frame.
  writer.invalidate();
  screen.play(writer.update(grid, Cursor{}, Size{30, 8}));
  expectShows(screen, grid, 30, 8, ColourDepth::Sixteen, true);
  EXPECT_FALSE(screen.cursorVisible());
}

TEST(TerminalOutput, GridLargerThanTheTerminalIsCut) {
  FrameWriter writer(TerminalCodes::ansi(), ColourDepth::Sixteen, true);
  const Grid grid = sampleGrid();
  TerminalScreen screen(12, 5);
  // The size passed is the terminal's, not the grid's: only the top left 12 by 5 cells may be
  // sent, and a cursor at 20, 6 is beyond both limits.
  screen.play(writer.update(grid, Cursor{20, 6, true}, Size{12, 5}));
  expectShows(screen, grid, 12, 5, ColourDepth::Sixteen, true);
  EXPECT_EQ(screen.outOfBounds, 0);
  EXPECT_EQ(screen.scrolls, 0);
  EXPECT_FALSE(screen.cursorVisible());  // its cell is not on the terminal
}

TEST(TerminalOutput, WithoutBackColourEraseEveryCellIsWritten) {
  TerminalCodes codes = TerminalCodes::ansi();
  codes.backColourErase = false;
  FrameWriter writer(codes, ColourDepth::Sixteen, true);
  const Grid grid = sampleGrid();
  TerminalScreen screen(30, 8);
  screen.play(writer.update(grid, Cursor{}, Size{30, 8}));
  expectShows(screen, grid, 30, 8, ColourDepth::Sixteen, true);
  // That is 240, one for each cell: blanks are printed too, as an erase here would not give them
  // their background.
  EXPECT_EQ(screen.printed, 30 * 8);
}

TEST(TerminalOutput, TerminalThatWrapsAtOnceKeepsRowsInPlace) {
  TerminalCodes codes = TerminalCodes::ansi();
  codes.backColourErase = false;
  codes.lateWrap = false;
  FrameWriter writer(codes, ColourDepth::Sixteen, true);
  Grid grid(12, 4);
  // The letters run on from row to row, so a cell that slips by a column or a row shows up: the
  // rows start with a, m, y and k.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 12; ++col)
      grid.put(col, row, std::string(1, static_cast<char>('a' + (row * 12 + col) % 26)), Black,
               LightGray);
  // The last argument makes this terminal wrap as soon as its last column is written, and it has
  // to agree with lateWrap in the codes.
  TerminalScreen screen(12, 4, false);
  screen.play(writer.update(grid, Cursor{}, Size{12, 4}));
  EXPECT_EQ(screen.scrolls, 0);
  // every cell but the bottom-right one, which would scroll such a terminal
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 12; ++col)
      EXPECT_EQ(screen.at(col, row).glyph,
                row == 3 && col == 11 ? " " : glyph(grid.at(col, row).ch, true))
          << col << "," << row;
  // 48 cells less the corner, whose v is left out.
  EXPECT_EQ(screen.printed, 12 * 4 - 1);
}

}  // namespace
}  // namespace forms::term
