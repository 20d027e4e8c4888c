// What the terminal backend sends: cell glyphs, colours, and frames that change only what
// changed. The frames are played on a small ANSI terminal and compared with the grid.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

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
      const Style want = styleFor(cell, depth);
      if (shown.glyph == " " && !want.reverse && !want.underline) {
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
  grid.put(3, 2, "Citt\x85 \xfb", Blue, LightGray);
  grid.fill(3, 3, 12, 1, ' ', Black, White);
  grid.put(3, 3, "abc", Black, White);
  grid.put(3, 4, "OK", Yellow, Red);
  return grid;
}

void draw(Grid& grid, int row, std::string_view cp437) {
  grid.put(0, row, cp437, Black, LightGray);
}

// Glyphs in utf 8 and plain fallbacks.
TEST(TerminalOutput, GlyphsInUtf8AndPlain) {
  struct Row {
    std::uint8_t byte;
    const char* utf8;
    const char* plain;
  };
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

// Every plain fallback is one printable ascii character.
TEST(TerminalOutput, EveryPlainFallbackOne) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string shown = glyph(static_cast<std::uint8_t>(byte), false);
    ASSERT_EQ(shown.size(), 1u) << byte;
    EXPECT_TRUE(shown[0] >= 0x20 && shown[0] < 0x7F) << byte;
  }
}

// Colours and marks on each kind of terminal.
TEST(TerminalOutput, ColoursAndMarks) {
  struct Row {
    Cell cell;
    ColourDepth depth;
    Style style;  // fg, bg, bold, reverse, underline
  };
  const Row rows[] = {
      {{'a', Black, LightGray}, ColourDepth::Sixteen, {0, 7, false, false, false}},
      {{'a', White, Blue}, ColourDepth::Sixteen, {15, 4, false, false, false}},
      {{'a', Yellow, Cyan}, ColourDepth::Sixteen, {11, 6, false, false, false}},
      {{'a', Brown, Red}, ColourDepth::Sixteen, {3, 1, false, false, false}},
      {{'a', Black, LightGray, MarkCaret}, ColourDepth::Sixteen, {0, 7, false, false, true}},
      {{'a', Black, LightGray, MarkFocusFrame}, ColourDepth::Sixteen, {0, 7, true, false, false}},
      // the colours show focus and access keys; the marks add nothing there
      {{'a', LightGray, Black, MarkFocus}, ColourDepth::Sixteen, {7, 0, false, false, false}},
      {{'a', Blue, LightGray, MarkAccessKey}, ColourDepth::Eight, {4, 7, false, false, false}},
      // eight colours: bright foregrounds in bold, bright backgrounds the nearest of the eight
      // that keeps white boxes off the grey form
      {{'a', White, Blue}, ColourDepth::Eight, {7, 4, true, false, false}},
      {{'a', Black, White}, ColourDepth::Eight, {0, 6, false, false, false}},
      {{'a', Black, LightGray}, ColourDepth::Eight, {0, 7, false, false, false}},
      {{'a', LightGray, DarkGray}, ColourDepth::Eight, {7, 3, false, false, false}},
      {{'a', LightRed, LightBlue}, ColourDepth::Eight, {1, 4, true, false, false}},
      {{'a', Black, Yellow}, ColourDepth::Eight, {0, 3, false, false, false}},
      // no colour: the grey form plain, fields and bars reversed, marks from the attributes
      {{'a', Black, LightGray}, ColourDepth::Mono, {-1, -1, false, false, false}},
      {{'a', Black, White}, ColourDepth::Mono, {-1, -1, false, true, false}},
      {{'a', White, Cyan}, ColourDepth::Mono, {-1, -1, true, true, false}},
      {{'a', LightGray, DarkGray}, ColourDepth::Mono, {-1, -1, false, false, true}},
      {{'a', DarkGray, Black}, ColourDepth::Mono, {-1, -1, false, false, false}},
      {{'a', LightGray, Black, MarkFocus}, ColourDepth::Mono, {-1, -1, false, true, true}},
      {{'a', White, Black, MarkFocus}, ColourDepth::Mono, {-1, -1, true, true, true}},
      {{'a', Blue, LightGray, MarkAccessKey}, ColourDepth::Mono, {-1, -1, false, false, true}},
      {{'a', Black, LightGray, MarkFocusFrame}, ColourDepth::Mono, {-1, -1, true, false, false}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(styleFor(r.cell, r.depth), r.style)
        << int(r.cell.fg) << "/" << int(r.cell.bg) << " marks " << int(r.cell.marks) << " depth "
        << static_cast<int>(r.depth);
}

// Eight colours keep the forms roles apart.
TEST(TerminalOutput, EightColoursKeepForms) {
  // the backgrounds of the form, a text box, the focus bar, a list's selection with and
  // without the focus, a message box: all different where only eight colours exist
  const std::uint8_t roles[] = {LightGray, White, Black, Blue, DarkGray};
  for (std::uint8_t a : roles)
    for (std::uint8_t b : roles) {
      if (a == b) continue;
      EXPECT_NE(styleFor(Cell{' ', Black, a}, ColourDepth::Eight).bg,
                styleFor(Cell{' ', Black, b}, ColourDepth::Eight).bg)
          << int(a) << " and " << int(b);
    }
  for (int bg = 0; bg < 16; ++bg) {
    const Style style =
        styleFor(Cell{' ', White, static_cast<std::uint8_t>(bg)}, ColourDepth::Eight);
    EXPECT_GE(style.bg, 0);
    EXPECT_LT(style.bg, 8) << bg;
    EXPECT_LT(style.fg, 8) << bg;
  }
}

// Marks reach a mono terminal and underline falls back to bold.
TEST(TerminalOutput, MarksReachMono) {
  Grid grid(10, 1);
  grid.put(0, 0, "Exit", Black, LightGray);
  grid.mark(1, 0, 1, MarkAccessKey);
  grid.put(5, 0, "ok", LightGray, Black);
  grid.mark(5, 0, 2, MarkFocus);
  for (bool canUnderline : {true, false}) {
    TerminalCodes codes = TerminalCodes::ansi();
    codes.foreground = codes.background = nullptr;
    if (!canUnderline) codes.underline.clear();
    FrameWriter writer(codes, ColourDepth::Mono, true);
    TerminalScreen screen(10, 1);
    screen.play(writer.update(grid, Cursor{}, Size{10, 1}));
    EXPECT_EQ(screen.at(0, 0).style, Style{});
    EXPECT_EQ(screen.at(1, 0).glyph, "x");
    const Style key = screen.at(1, 0).style;
    EXPECT_EQ(key.underline, canUnderline);
    EXPECT_EQ(key.bold, !canUnderline);
    EXPECT_TRUE(screen.at(5, 0).style.reverse);
    EXPECT_TRUE(screen.at(6, 0).style.reverse);
  }
}

// Line drawing from the alternate set without utf 8.
TEST(TerminalOutput, LineDrawingAlternate) {
  TerminalCodes codes = TerminalCodes::ansi();
  codes.lineDrawing = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";  // a VT220's
  codes.enterLineDrawing = "\x1b(0";
  codes.exitLineDrawing = "\x1b(B";
  FrameWriter writer(codes, ColourDepth::Sixteen, false);
  Grid grid(12, 3);
  draw(grid, 0, "\xda\xc4\xbf \xc9\xcd\xbb \xb0\x19\x85\xfb");
  draw(grid, 1,
       "\xb3"
       "a"
       "\xb3 \xba \xba \xdb");
  TerminalScreen screen(12, 3);
  screen.play(writer.update(grid, Cursor{}, Size{12, 3}));
  const char* const row0[] = {"┌", "─", "┐", " ", "┌", "─", "┐", " ", "▒", "v", "a", "v"};
  const char* const row1[] = {"│", "a", "│", " ", "│", " ", "│", " ", "#"};
  for (int col = 0; col < 12; ++col) EXPECT_EQ(screen.at(col, 0).glyph, row0[col]) << col;
  for (int col = 0; col < 9; ++col) EXPECT_EQ(screen.at(col, 1).glyph, row1[col]) << col;

  // the set is left again after every stretch of lines
  grid.put(1, 1, "b", Black, LightGray);
  screen.play(writer.update(grid, Cursor{}, Size{12, 3}));
  EXPECT_EQ(screen.at(1, 1).glyph, "b");
  EXPECT_EQ(screen.at(2, 1).glyph, "│");

  // without a way into the set, or in UTF-8, no line-drawing character is sent
  codes.enterLineDrawing.clear();
  FrameWriter plain(codes, ColourDepth::Sixteen, false);
  EXPECT_EQ(plain.update(grid, Cursor{}, Size{12, 3}).find("\x1b(0"), std::string::npos);
  FrameWriter utf8(TerminalCodes::ansi(), ColourDepth::Sixteen, true);
  EXPECT_EQ(utf8.update(grid, Cursor{}, Size{12, 3}).find("\x1b(0"), std::string::npos);
}

// First frame shows the whole grid and the cursor.
TEST(TerminalOutput, FirstFrameShowsWhole) {
  for (ColourDepth depth : {ColourDepth::Sixteen, ColourDepth::Eight, ColourDepth::Mono}) {
    for (bool utf8 : {true, false}) {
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

// Later frames send only what changed.
TEST(TerminalOutput, LaterFramesDiff) {
  FrameWriter writer(TerminalCodes::ansi(), ColourDepth::Sixteen, true);
  Grid grid = sampleGrid();
  TerminalScreen screen(30, 8);
  screen.play(writer.update(grid, Cursor{6, 3, true}, Size{30, 8}));

  // the same frame again: nothing at all
  EXPECT_EQ(writer.update(grid, Cursor{6, 3, true}, Size{30, 8}), "");

  // one character typed into the field: that character, and the cursor is already after it
  const int beforeTyping = screen.printed;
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

// One changed cell is the only character written.
TEST(TerminalOutput, OneChangedCell) {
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

// Invalidate repaints over foreign content.
TEST(TerminalOutput, InvalidateRepaints) {
  FrameWriter writer(TerminalCodes::ansi(), ColourDepth::Sixteen, true);
  const Grid grid = sampleGrid();
  TerminalScreen screen(30, 8);
  screen.play(writer.update(grid, Cursor{}, Size{30, 8}));
  screen.play("\x1b[1;1H\x1b[31;42mgarbage written by someone else\x1b[5;5Hmore");
  writer.invalidate();
  screen.play(writer.update(grid, Cursor{}, Size{30, 8}));
  expectShows(screen, grid, 30, 8, ColourDepth::Sixteen, true);
  EXPECT_FALSE(screen.cursorVisible());
}

// Grid larger than the terminal is cut.
TEST(TerminalOutput, LargeGridIsCut) {
  FrameWriter writer(TerminalCodes::ansi(), ColourDepth::Sixteen, true);
  const Grid grid = sampleGrid();
  TerminalScreen screen(12, 5);
  screen.play(writer.update(grid, Cursor{20, 6, true}, Size{12, 5}));
  expectShows(screen, grid, 12, 5, ColourDepth::Sixteen, true);
  EXPECT_EQ(screen.outOfBounds, 0);
  EXPECT_EQ(screen.scrolls, 0);
  EXPECT_FALSE(screen.cursorVisible());  // its cell is not on the terminal
}

// Without back colour erase every cell is written.
TEST(TerminalOutput, NoBackColourErase) {
  TerminalCodes codes = TerminalCodes::ansi();
  codes.backColourErase = false;
  FrameWriter writer(codes, ColourDepth::Sixteen, true);
  const Grid grid = sampleGrid();
  TerminalScreen screen(30, 8, true, false);
  screen.play(writer.update(grid, Cursor{}, Size{30, 8}));
  expectShows(screen, grid, 30, 8, ColourDepth::Sixteen, true);
  EXPECT_EQ(screen.printed, 30 * 8);
  EXPECT_EQ(screen.erases, 0) << "erasing would give the terminal's own background";
}

// Terminal that wraps at once keeps rows in place.
TEST(TerminalOutput, EagerWrapKeepsRows) {
  TerminalCodes codes = TerminalCodes::ansi();
  codes.backColourErase = false;
  codes.lateWrap = false;
  FrameWriter writer(codes, ColourDepth::Sixteen, true);
  Grid grid(12, 4);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 12; ++col)
      grid.put(col, row, std::string(1, static_cast<char>('a' + (row * 12 + col) % 26)), Black,
               LightGray);
  TerminalScreen screen(12, 4, false);
  screen.play(writer.update(grid, Cursor{}, Size{12, 4}));
  EXPECT_EQ(screen.scrolls, 0);
  // every cell but the bottom-right one, which would scroll such a terminal
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 12; ++col)
      EXPECT_EQ(screen.at(col, row).glyph,
                row == 3 && col == 11 ? " " : glyph(grid.at(col, row).ch, true))
          << col << "," << row;
  EXPECT_EQ(screen.printed, 12 * 4 - 1);
}

// Two cells of two terminals look alike: the same glyph, and the same attributes unless both
// are plain blanks, which show only their background.
bool looksAlike(const TerminalScreen::Shown& a, const TerminalScreen::Shown& b) {
  if (a.glyph != b.glyph) return false;
  const auto plainBlank = [](const TerminalScreen::Shown& s) {
    return s.glyph == " " && !s.style.reverse && !s.style.underline;
  };
  if (plainBlank(a) && plainBlank(b)) return a.style.bg == b.style.bg;
  return a.style == b.style;
}

// Random frames of runs (blanks, letters, lines, in several colours and marks) played on a
// terminal that has rep and ech and on one that lacks them: both show every frame alike, and
// as the grid has it where the test can say what the grid looks like.
// Repeat and erase show what writing every cell shows.
TEST(TerminalOutput, RepeatAndEraseShow) {
  struct Terminal {
    const char* what;
    ColourDepth depth;
    bool utf8;
    bool lineDrawing;
    bool backColourErase;
    bool lateWrap;
  };
  const Terminal terminals[] = {
      {"xterm-256color in UTF-8", ColourDepth::Sixteen, true, false, true, true},
      {"xterm-256color in the C locale", ColourDepth::Sixteen, false, true, true, true},
      {"eight colours, no bce", ColourDepth::Eight, true, false, false, true},
      {"no colour, no bce (a VT220)", ColourDepth::Mono, false, true, false, true},
      {"wraps at once", ColourDepth::Sixteen, false, false, true, false},
  };
  const std::uint8_t glyphs[] = {' ', ' ', 'a', '-', 0xC4, 0xB3, 0xCD, 0x85};
  const std::uint8_t colours[] = {Black, LightGray, White, Blue, DarkGray, Yellow};
  const CellMark marks[] = {MarkNone, MarkNone, MarkCaret, MarkFocus, MarkAccessKey};
  constexpr int kCols = 40, kRows = 10;
  for (const Terminal& t : terminals) {
    TerminalCodes codes = TerminalCodes::ansi();
    if (t.depth == ColourDepth::Mono) codes.foreground = codes.background = nullptr;
    if (t.lineDrawing) {
      codes.lineDrawing = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
      codes.enterLineDrawing = "\x1b(0";
      codes.exitLineDrawing = "\x1b(B";
    }
    codes.backColourErase = t.backColourErase;
    codes.lateWrap = t.lateWrap;
    TerminalCodes plainCodes = codes;
    plainCodes.repeat = nullptr;
    plainCodes.erase = nullptr;
    FrameWriter full(codes, t.depth, t.utf8);
    FrameWriter plain(plainCodes, t.depth, t.utf8);
    TerminalScreen fullScreen(kCols, kRows, t.lateWrap, t.backColourErase);
    TerminalScreen plainScreen(kCols, kRows, t.lateWrap, t.backColourErase);
    std::size_t fullBytes = 0, plainBytes = 0;
    std::mt19937 random(7);
    const auto pick = [&random](const auto& from) {
      return from[std::uniform_int_distribution<std::size_t>(0, std::size(from) - 1)(random)];
    };
    Grid grid(kCols, kRows);
    grid.fill(0, 0, kCols, kRows, ' ', Black, LightGray);
    for (int frame = 0; frame < 60; ++frame) {
      for (int change = 0; change < 6; ++change) {
        const int col = std::uniform_int_distribution<int>(0, kCols - 1)(random);
        const int row = std::uniform_int_distribution<int>(0, kRows - 1)(random);
        const int width = std::uniform_int_distribution<int>(1, kCols - col)(random);
        grid.fill(col, row, width, 1, pick(glyphs), pick(colours), pick(colours));
        if (const CellMark mark = pick(marks)) grid.mark(col, row, width, mark);
      }
      const Cursor cursor{frame % kCols, frame % kRows, frame % 3 != 0};
      const std::string fullFrame = full.update(grid, cursor, Size{kCols, kRows});
      const std::string plainFrame = plain.update(grid, cursor, Size{kCols, kRows});
      fullBytes += fullFrame.size(), plainBytes += plainFrame.size();
      fullScreen.play(fullFrame);
      plainScreen.play(plainFrame);
      for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col)
          ASSERT_TRUE(looksAlike(fullScreen.at(col, row), plainScreen.at(col, row)))
              << t.what << ", frame " << frame << " at " << col << "," << row << ": "
              << fullScreen.at(col, row).glyph << " beside " << plainScreen.at(col, row).glyph;
      if (!t.lineDrawing && t.lateWrap)
        expectShows(fullScreen, grid, kCols, kRows, t.depth, t.utf8);
      ASSERT_EQ(fullScreen.cursorVisible(), cursor.visible) << t.what;
      if (cursor.visible) {
        ASSERT_EQ(fullScreen.cursorCol(), cursor.col) << t.what << ", frame " << frame;
        ASSERT_EQ(fullScreen.cursorRow(), cursor.row) << t.what << ", frame " << frame;
      }
    }
    EXPECT_EQ(fullScreen.outOfBounds, 0) << t.what;
    EXPECT_EQ(fullScreen.scrolls, 0) << t.what;
    EXPECT_GT(fullScreen.repeats, 0) << t.what;
    // without bce only blanks in the terminal's own background may be erased
    if (t.backColourErase || t.depth == ColourDepth::Mono) {
      EXPECT_GT(fullScreen.erases, 0) << t.what;
    }
    EXPECT_LT(fullBytes, plainBytes) << t.what;
  }
}

}  // namespace
}  // namespace forms::term
