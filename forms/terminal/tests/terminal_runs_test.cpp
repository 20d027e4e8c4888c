// The choice of control strings for runs of alike cells and for attribute changes: cells in,
// bytes out, on a terminal with rep and ech and on one without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_codes.h"

namespace forms::term {
namespace {

TerminalCodes withoutRepeatOrErase() {
  TerminalCodes codes = TerminalCodes::ansi();
  codes.repeat = nullptr;
  codes.erase = nullptr;
  return codes;
}

// Each run takes its shortest form.
TEST(TerminalRuns, EachRunTakesShortest) {
  const Glyph space{" ", false};
  const Glyph letter{"a", false};
  const Glyph line{"\xe2\x94\x80", false};  // ─ in UTF-8
  const Glyph acsLine{"q", true};
  struct Case {
    const char* what;
    CellRun run;
    RunPlan withBoth;     // rep and ech
    RunPlan withNeither;  // the glyphs themselves
  };
  const auto each = [](int cells) { return RunPlan{RunWay::OneByOne, "", cells}; };
  const Case cases[] = {
      {"76 underlined blanks repeat: erasing would lose the underline",
       {space, 76, false, false},
       {RunWay::Repeat, " \x1b[75b", 76},
       each(76)},
      {"a long run of a letter",
       {letter, 20, false, false},
       {RunWay::Repeat, "a\x1b[19b", 20},
       each(20)},
      {"a short run is cheaper as it is", {letter, 4, false, false}, each(4), each(4)},
      {"five cells: the repetition is as long as the cells",
       {letter, 5, false, false},
       each(5),
       each(5)},
      {"six cells: the repetition is shorter",
       {letter, 6, false, false},
       {RunWay::Repeat, "a\x1b[5b", 6},
       each(6)},
      {"UTF-8 line drawing is never repeated", {line, 40, false, false}, each(40), each(40)},
      {"nor the alternate character set", {acsLine, 40, false, false}, each(40), each(40)},
      {"up to the last column: the last cell is left to be written as it is",
       {letter, 20, true, false},
       {RunWay::Repeat, "a\x1b[18b", 19},
       each(20)},
      {"erasable blanks: repeating is shorter than erasing and moving past",
       {space, 30, false, true},
       {RunWay::Repeat, " \x1b[29b", 30},
       each(30)},
      {"erasable blanks to the end of the row: no move past them, no wrap",
       {space, 40, true, true},
       {RunWay::Erase, "\x1b[40X", 40},
       each(40)},
      {"a few erasable blanks to the end of the row",
       {space, 8, true, true},
       {RunWay::Erase, "\x1b[8X", 8},
       each(8)},
      {"blanks to the end of the row that erasing would not show",
       {space, 40, true, false},
       {RunWay::Repeat, " \x1b[38b", 39},
       each(40)},
      {"one cell", {letter, 1, false, false}, each(1), each(1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(planRun(TerminalCodes::ansi(), c.run), c.withBoth) << c.what;
    EXPECT_EQ(planRun(withoutRepeatOrErase(), c.run), c.withNeither) << c.what;
  }
}

// A terminal without auto margins repeats into the last column.
TEST(TerminalRuns, NoAutoMargins) {
  TerminalCodes codes = TerminalCodes::ansi();
  codes.autoMargins = false;
  EXPECT_EQ(planRun(codes, CellRun{Glyph{"a", false}, 20, true, false}),
            (RunPlan{RunWay::Repeat, "a\x1b[19b", 20}));
}

// Erase only with a way to move past.
TEST(TerminalRuns, EraseNeedsAMove) {
  TerminalCodes codes = TerminalCodes::ansi();
  codes.repeat = nullptr;
  EXPECT_EQ(planRun(codes, CellRun{Glyph{" ", false}, 30, false, true}),
            (RunPlan{RunWay::Erase, "\x1b[30X", 30}));
  codes.right = nullptr;
  EXPECT_EQ(planRun(codes, CellRun{Glyph{" ", false}, 30, false, true}),
            (RunPlan{RunWay::OneByOne, "", 30}));
}

// Attribute strings join into one sgr.
TEST(TerminalRuns, AttributeStringsJoinOne) {
  struct Case {
    std::vector<std::string> pieces;
    const char* joined;
  };
  const Case cases[] = {
      {{"\x1b[4m", "\x1b[30m", "\x1b[47m"}, "\x1b[4;30;47m"},
      // xterm's reset: the character set part stays, the empty SGR becomes 0
      {{"\x1b(B\x1b[m", "\x1b[30m", "\x1b[107m"}, "\x1b(B\x1b[0;30;107m"},
      // screen's reset ends in SI: nothing to join onto
      {{"\x1b[m\x0f", "\x1b[1m"}, "\x1b[m\x0f\x1b[1m"},
      // the line-drawing set is not an SGR: the strings on either side stay apart
      {{"\x1b[m", "\x1b(0", "\x1b[7m"}, "\x1b[m\x1b(0\x1b[7m"},
      {{"\x1b[m", "\x1b[38;5;208m"}, "\x1b[0;38;5;208m"},
      // sub-parameters and private forms are left as they are
      {{"\x1b[4m", "\x1b[4:3m"}, "\x1b[4m\x1b[4:3m"},
      {{"\x1b[24m", "\x1b[107m"}, "\x1b[24;107m"},
      {{"\x1b[97m"}, "\x1b[97m"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(joinedSgr(c.pieces), c.joined);
}

}  // namespace
}  // namespace forms::term
