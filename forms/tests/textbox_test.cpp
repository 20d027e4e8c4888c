// Text boxes: one-line editing and scrolling, KeyPress and Key::Down, and the multi-line box.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sample_form.h"

namespace forms::testing {
namespace {

class TextForm : public Form {
 public:
  explicit TextForm(Application& app) : Form(app) {
    Line.Place(2, 1, 8, 1);
    Line.SetTabIndex(0);
    Memo.SetMultiLine(true);
    Memo.Place(2, 3, 20, 6);  // 4 text rows of 18 columns
    Memo.SetTabIndex(1);
    add(Line);
    add(Memo);
  }
  TextBox Line{"Line"};
  TextBox Memo{"Memo"};
};

struct TextBoxes : ::testing::Test {
  HeadlessBackend screen;
  Application app{screen};
  TextForm form{app};
  TextBoxes() {
    app.load(form);
    app.show(form);
  }
  // A script step: typed text, or a named key.
  struct Step {
    std::string typed;
    Key key = Key::None;
    int shift = ShiftNone;
  };
  void play(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (s.key != Key::None)
        screen.key(s.key, s.shift);
      else
        screen.type(s.typed);
    }
    app.run();
  }
  static Step K(Key key, int shift = ShiftNone) { return Step{"", key, shift}; }
  static Step T(std::string text) { return Step{std::move(text)}; }
  int lineCursor() const { return screen.cursor().col - 3; }  // cells into the one-line field
};

TEST_F(TextBoxes, OneLineEditingKeys) {
  const struct {
    const char* what;
    std::vector<Step> steps;
    const char* text;
    int cursor;
  } cases[] = {
      {"typing", {T("abc")}, "abc", 3},
      {"insert at the cursor", {T("ac"), K(Key::Left), T("b")}, "abc", 2},
      {"home and end", {T("bc"), K(Key::Home), T("a"), K(Key::End), T("d")}, "abcd", 4},
      {"backspace", {T("abc"), K(Key::Left), K(Key::Back)}, "ac", 1},
      {"backspace at the start", {T("ab"), K(Key::Home), K(Key::Back)}, "ab", 0},
      {"delete", {T("abc"), K(Key::Home), K(Key::Delete)}, "bc", 0},
      {"delete at the end", {T("ab"), K(Key::Delete)}, "ab", 2},
      {"left and right stop at the ends",
       {T("ab"), K(Key::Right), K(Key::Home), K(Key::Left)},
       "ab",
       0},
      {"ctrl+left to the word start",
       {T("one two"), K(Key::Left, ShiftCtrl), T("X")},
       "one Xtwo",
       5},
      {"enter inserts nothing", {T("ab"), K(Key::Return)}, "ab", 2},
      {"named-key codes typed as characters", {T("(&%$")}, "(&%$", 4},
  };
  for (const auto& c : cases) {
    form.Line.SetText("");
    play(c.steps);
    EXPECT_EQ(form.Line.Text(), c.text) << c.what;
    EXPECT_EQ(lineCursor(), c.cursor) << c.what;
  }
}

// A one line box scrolls to keep the cursor visible.
TEST_F(TextBoxes, OneLineBoxScrollsKeep) {
  play({T("0123456789AB")});
  EXPECT_EQ(screen.row(2).substr(3, 8), "56789AB ");
  EXPECT_EQ(lineCursor(), 7);
  play({K(Key::Home)});
  EXPECT_EQ(screen.row(2).substr(3, 8), "01234567");
  EXPECT_EQ(lineCursor(), 0);
  form.Line.SetText("short");
  app.render();
  EXPECT_EQ(screen.row(2).substr(3, 8), "short   ");
  EXPECT_EQ(screen.screen().at(3, 2), (Cell{'s', White, Black, MarkFocus}));  // focused
}

// Key press sees characters enter and backspace and may change or drop them.
TEST_F(TextBoxes, KeyPressSeesCharacters) {
  std::vector<int> seen;
  form.Line.KeyPress = [&](int& key) {
    seen.push_back(key);
    if (key == 'x') key = 0;
    if (key == 'a') key = 'A';
  };
  play({T("abx"), K(Key::Return), K(Key::Back), K(Key::Left), K(Key::F2)});
  EXPECT_EQ(seen, (std::vector<int>{'a', 'b', 'x', 13, 8}));
  EXPECT_EQ(form.Line.Text(), "A");
}

// Signs have no key code of their own, so KeyDown never takes '(' for Down or '.' for Delete.
// Key down comes first with the key code and shift but not for tab or signs.
TEST_F(TextBoxes, KeyDownComesFirstKeyCode) {
  std::vector<std::pair<int, int>> seen;
  form.Memo.KeyDown = [&](int& code, int shift) {
    seen.emplace_back(code, shift);
    if (code == keyCode(Key::F2)) code = 0;
  };
  form.Memo.SetFocus();
  play({K(Key::Escape), K(Key::F2, ShiftCtrl), T("aZ(."), K(Key::Return), K(Key::Tab)});
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                      {27, 0}, {113, 2}, {'A', 0}, {'Z', ShiftShift}, {13, 0}}));
  EXPECT_EQ(form.Memo.Text(), "aZ(.\r\n");
  EXPECT_EQ(form.ActiveControl(), &form.Line);
}

TEST_F(TextBoxes, KeyDownMayTakeTheBoxAway) {
  form.Memo.KeyDown = [&](int& code, int) {
    if (code == keyCode(Key::Escape)) form.Memo.SetVisible(false);
  };
  form.Memo.SetFocus();
  play({T("a"), K(Key::Escape), T("b")});
  EXPECT_EQ(form.Memo.Text(), "a");
  EXPECT_EQ(form.Line.Text(), "b");
}

// Multi line keeps the separators as set and enter inserts cr lf.
TEST_F(TextBoxes, MultiLineKeepsSeparators) {
  form.Memo.SetText("A\rB\r\nC");
  form.Memo.SetFocus();
  app.render();
  EXPECT_EQ(screen.row(5).substr(4, 3), "A  ");
  EXPECT_EQ(screen.row(6).substr(4, 3), "B  ");
  EXPECT_EQ(screen.row(7).substr(4, 3), "C  ");
  play({K(Key::Down), K(Key::End), K(Key::Return), T("x")});
  EXPECT_EQ(form.Memo.Text(), "A\rB\r\nx\r\nC");
  play({K(Key::Home), K(Key::Back), K(Key::Back)});  // joins with B's line, then deletes its B
  EXPECT_EQ(form.Memo.Text(), "A\rx\r\nC");
  play({K(Key::End), K(Key::Delete)});  // deletes the CR LF after x
  EXPECT_EQ(form.Memo.Text(), "A\rxC");
}

// Multi line cursor moves over line breaks as one step.
TEST_F(TextBoxes, MultiLineCursorMoves) {
  form.Memo.SetText("ab\r\ncd\ref");
  form.Memo.SetFocus();
  const struct {
    std::vector<Step> steps;
    int col;
    int row;
  } cases[] = {
      {{K(Key::End), K(Key::Right)}, 0, 1},
      {{K(Key::Down), K(Key::Left)}, 2, 0},
      {{K(Key::Down), K(Key::Down), K(Key::End), K(Key::Up)}, 2, 1},
      {{K(Key::End, ShiftCtrl)}, 2, 2},
      {{K(Key::Down), K(Key::Down), K(Key::Down), K(Key::Home, ShiftCtrl)}, 0, 0},
  };
  for (const auto& c : cases) {
    play({K(Key::Home, ShiftCtrl)});
    play(c.steps);
    EXPECT_EQ(screen.cursor(), (Cursor{4 + c.col, 5 + c.row, true}));
  }
}

// A lone lf is an ordinary shown character.
TEST_F(TextBoxes, LoneLfOrdinaryShown) {
  form.Memo.SetText("a\nb\rc");
  app.render();
  EXPECT_EQ(screen.row(5).substr(4, 4), "a\nb ");
  EXPECT_EQ(screen.row(6).substr(4, 2), "c ");
}

// A deletion that joins cr and lf leaves the cursor at the start of its line.
TEST_F(TextBoxes, DeletionJoinsCrAndLf) {
  const struct {
    const char* what;
    const char* text;
    std::vector<Step> steps;
    const char* joined;
    const char* typedZ;  // "Z" typed next goes to the start of the second line
  } cases[] = {
      {"Delete after a lone CR", "a\rX\nb", {K(Key::Down), K(Key::Delete)}, "a\r\nb", "a\r\nZb"},
      {"Backspace after a lone CR",
       "a\rX\nb",
       {K(Key::Down), K(Key::Right), K(Key::Back)},
       "a\r\nb",
       "a\r\nZb"},
      {"Backspace over a CR LF",
       "\r\r\n\nb",
       {K(Key::Down), K(Key::Down), K(Key::Back)},
       "\r\nb",
       "\r\nZb"},
  };
  for (const auto& c : cases) {
    form.Memo.SetText(c.text);
    form.Memo.SetFocus();
    play(c.steps);
    EXPECT_EQ(form.Memo.Text(), c.joined) << c.what;
    EXPECT_EQ(screen.cursor(), (Cursor{4, 6, true})) << c.what;
    play({T("Z")});
    EXPECT_EQ(form.Memo.Text(), c.typedZ) << c.what;
  }
}

// The view follows the cursor and the scroll bar shows where.
TEST_F(TextBoxes, ViewFollowsCursor) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + (i < 19 ? "\r\n" : "");
  form.Memo.SetText(text);
  form.Memo.SetFocus();
  play({K(Key::Down), K(Key::Down), K(Key::Down), K(Key::Down), K(Key::Down)});
  EXPECT_EQ(screen.row(5).substr(4, 7), "line 2 ");
  EXPECT_EQ(screen.row(8).substr(4, 7), "line 5 ");
  EXPECT_EQ(screen.cursor(), (Cursor{4, 8, true}));
  // right frame column: arrow, track with the thumb, arrow
  std::string bar;
  for (int r = 5; r <= 8; ++r) bar.push_back(static_cast<char>(screen.screen().at(22, r).ch));
  EXPECT_EQ(bar, "\x18\xDB\xB0\x19");
  play({K(Key::PageDown), K(Key::PageDown), K(Key::PageDown), K(Key::PageDown), K(Key::PageDown)});
  EXPECT_EQ(screen.row(8).substr(4, 8), "line 19 ");
  bar.clear();
  for (int r = 5; r <= 8; ++r) bar.push_back(static_cast<char>(screen.screen().at(22, r).ch));
  EXPECT_EQ(bar, "\x18\xB0\xDB\x19");
  play({K(Key::PageUp)});
  EXPECT_EQ(screen.cursor().row - 5 + std::stoi(screen.row(5).substr(9, 2)), 15);
}

TEST_F(TextBoxes, LongLinesScrollSideways) {
  form.Memo.SetText("0123456789abcdefghijKLMN\r\nxy");
  form.Memo.SetFocus();
  play({K(Key::End)});
  EXPECT_EQ(screen.row(5).substr(4, 18), "789abcdefghijKLMN ");
  EXPECT_EQ(screen.cursor(), (Cursor{4 + 17, 5, true}));
  play({K(Key::Down)});  // the goal column is past the short line: the cursor goes to its end
  EXPECT_EQ(screen.cursor(), (Cursor{4 + 2, 6, true}));
  EXPECT_EQ(screen.row(5).substr(4, 4), "0123");
}

// Mouse and wheel in the multi line box.
TEST_F(TextBoxes, MouseAndWheelInMultiLine) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "row" + std::to_string(i) + "\r";
  form.Memo.SetText(text);
  screen.click(4 + 2, 5 + 1);  // row1, third column
  app.run();
  EXPECT_EQ(form.ActiveControl(), &form.Memo);
  EXPECT_EQ(screen.cursor(), (Cursor{6, 6, true}));
  screen.wheel(6, 6, false);
  app.run();
  EXPECT_EQ(screen.row(5).substr(4, 4), "row3");
  EXPECT_FALSE(screen.cursor().visible);  // the cursor's line scrolled out of view
  screen.click(22, 8);                    // the down arrow
  app.run();
  EXPECT_EQ(screen.row(5).substr(4, 4), "row4");
  screen.type("!");  // typing brings the view back to the cursor
  app.run();
  EXPECT_EQ(screen.row(5).substr(4, 5), "ro!w1");
}

// The focused multi line box has a double frame.
TEST_F(TextBoxes, FocusedMultiLineBox) {
  form.Memo.SetText("x");
  app.render();
  EXPECT_EQ(screen.row(4).substr(3, 2), "\xDA\xC4");
  form.Memo.SetFocus();
  app.render();
  EXPECT_EQ(screen.row(4).substr(3, 2), "\xC9\xCD");
}

}  // namespace
}  // namespace forms::testing
