// How the controls look: rows of the headless screen compared as strings.
#include <gtest/gtest.h>

#include <string>

#include "sample_form.h"

namespace forms::testing {
namespace {

struct Drawing : ::testing::Test {
  SampleFixture f;
  std::string at(int row, int col, int width) const { return f.row(row).substr(col, width); }
};

// Button is a frame with its caption centred and inverse when focused.
TEST_F(Drawing, ButtonFrameCaption) {
  // Ok: Left 1, Top 10, 10 x 3 -> screen columns 2-11, rows 11-13
  const std::string top = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF";
  const std::string bottom = "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9";
  EXPECT_EQ(at(11, 2, 10), top);
  EXPECT_EQ(at(12, 2, 10), "\xB3   Ok   \xB3");
  EXPECT_EQ(at(13, 2, 10), bottom);
  EXPECT_EQ(f.screen.screen().at(6, 12).fg, Blue);  // the access letter O
  EXPECT_EQ(f.screen.screen().at(3, 12).bg, LightGray);
  f.form.Ok.SetFocus();
  f.app.render();
  // the frame stays; the caption turns inverse, its access letter included
  EXPECT_EQ(at(11, 2, 10), top);
  EXPECT_EQ(at(12, 2, 10), "\xB3   Ok   \xB3");
  EXPECT_EQ(at(13, 2, 10), bottom);
  for (int col = 6; col <= 7; ++col) {
    EXPECT_EQ(f.screen.screen().at(col, 12).bg, Black) << col;
    EXPECT_EQ(f.screen.screen().at(col, 12).fg, LightGray) << col;
  }
  EXPECT_EQ(f.screen.screen().at(5, 12).bg, LightGray);
  EXPECT_EQ(f.screen.screen().at(8, 12).bg, LightGray);
  EXPECT_EQ(f.screen.cursor(), (Cursor{6, 12, true}));
}

// Label shows its caption without the ampersand cut to its width.
TEST_F(Drawing, LabelShowsCaption) {
  const struct {
    const char* caption;
    const char* shown;
  } cases[] = {
      {"Name", "Name  "},          {"&File", "File  "},       {"A && B", "A & B "},
      {"Much too long", "Much t"}, {"Citt\x85", "Citt\x85 "},
  };
  for (const auto& c : cases) {
    f.form.Name.SetCaption(c.caption);
    f.app.render();
    EXPECT_EQ(at(2, 2, 6), std::string(c.shown).substr(0, 6)) << c.caption;
  }
}

// Colours come from the palette numbers.
TEST_F(Drawing, ColoursComePalette) {
  f.form.Name.SetForeColor(Red);
  f.app.render();
  EXPECT_EQ(f.screen.screen().at(2, 2), (Cell{'N', Red, LightGray}));
  // the text box's field, inverted while it has the focus
  EXPECT_EQ(f.screen.screen().at(9, 2), (Cell{' ', White, Black, MarkFocus}));
}

// Disabled controls are grey and hidden ones are not drawn.
TEST_F(Drawing, DisabledControlsGrey) {
  f.form.Check.SetEnabled(false);
  f.form.Name.SetVisible(false);
  f.app.render();
  EXPECT_EQ(f.screen.screen().at(2, 4).fg, DarkGray);
  EXPECT_EQ(at(2, 2, 6), "      ");
}

TEST(ParseCaption, ShownTextAndAccessKey) {
  const struct {
    const char* caption;
    const char* shown;
    char key;
    int pos;
  } cases[] = {
      {"E&xit", "Exit", 'X', 1},
      {"&Save Config", "Save Config", 'S', 0},
      {"Rico&nnetti", "Riconnetti", 'N', 4},
      {"No key", "No key", '\0', -1},
      {"A && B", "A & B", '\0', -1},
      {"&&&C", "&C", 'C', 1},
      {"Trailing&", "Trailing&", '\0', -1},
      {"&a&b", "ab", 'A', 0},
  };
  for (const auto& c : cases) {
    const AccessCaption parsed = parseCaption(c.caption);
    EXPECT_EQ(parsed.shown, c.shown) << c.caption;
    EXPECT_EQ(parsed.key, c.key) << c.caption;
    EXPECT_EQ(parsed.keyPos, c.pos) << c.caption;
  }
}

// Put and fill are clipped to the grid.
TEST(GridAndEvents, PutAndFillClippedGrid) {
  Grid grid(5, 2);
  grid.put(-2, 0, "abcdefg", White, Blue);
  grid.put(3, 1, "xyz", Black, White);
  grid.fill(4, -1, 3, 3, '#', Red, Black);
  EXPECT_EQ(grid.row(0), "cdef#");
  EXPECT_EQ(grid.row(1), "   x#");
  EXPECT_EQ(grid.row(2), "");
  EXPECT_EQ(grid.at(0, 0), (Cell{'c', White, Blue}));
  EXPECT_THROW(grid.at(5, 0), std::out_of_range);
}

// What KeyDown and KeyPress are given for each kind of key event: a sign never passes for the
// named key whose code equals its byte ('(' is 40, Down; '.' is 46, Delete).
// Key events become key code and key ascii.
TEST(GridAndEvents, KeyEventsBecomeKeyCode) {
  const struct {
    const char* what;
    Event event;
    int keyCode;  // the language's number; -1: KeyDown is not raised
    int shift;
    int keyAscii;  // 0: KeyPress is not raised
  } cases[] = {
      {"small letter", Event::character('a'), 'A', ShiftNone, 'a'},
      {"capital letter", Event::character('A'), 'A', ShiftShift, 'A'},
      {"digit", Event::character('7'), '7', ShiftNone, '7'},
      {"space", Event::character(' '), 32, ShiftNone, ' '},
      {"sign with a named key's byte", Event::character('('), -1, 0, '('},
      {"another", Event::character('.'), -1, 0, '.'},
      {"accented letter", Event::character(0x85), -1, 0, 0x85},
      {"Alt+letter", Event::alt('x'), 'X', ShiftAlt, 0},
      {"Alt+sign", Event::character('(', true), -1, 0, 0},
      {"CR is Enter", Event::character('\r'), 13, ShiftNone, 13},
      {"Tab byte is Tab", Event::character('\t'), 9, ShiftNone, 0},
      {"BS byte is Backspace", Event::character(8), 8, ShiftNone, 8},
      {"Esc byte is Esc", Event::character(27), 27, ShiftNone, 0},
      {"Down", Event::key(Key::Down), 40, ShiftNone, 0},
      {"Ctrl+F2", Event::key(Key::F2, ShiftCtrl), 113, ShiftCtrl, 0},
      {"Ctrl+Enter", Event::key(Key::Return, ShiftCtrl), 13, ShiftCtrl, 0},
      {"Ctrl+C", Event::key(Key::C, ShiftCtrl), 'C', ShiftCtrl, 0},
      {"a click", Event::click(1, 1), -1, 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<KeyDownCode> down = keyDownCode(c.event);
    EXPECT_EQ(down ? down->keyCode : -1, c.keyCode) << c.what;
    if (down) {
      EXPECT_EQ(down->shift, c.shift) << c.what;
    }
    EXPECT_EQ(keyAscii(c.event), c.keyAscii) << c.what;
  }
}

}  // namespace
}  // namespace forms::testing
