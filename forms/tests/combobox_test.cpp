// The drop-down combo box: typed text, the list opened by Alt+Down, F4 or the arrow, and the
// list drawn above the controls under it.
#include <gtest/gtest.h>

#include "dostext/error.h"
#include "sample_form.h"

namespace forms::testing {
namespace {

class ComboForm : public Form {
 public:
  explicit ComboForm(Application& app) : Form(app) {
    Combo.Place(10, 1, 9, 1);
    Combo.SetTabIndex(0);
    Below.SetCaption("Below the list");
    Below.Place(10, 3, 20, 1);
    Other.Place(30, 1, 10, 1);
    Other.SetTabIndex(1);
    add(Combo);
    add(Below);
    add(Other);
    for (const char* item : {"YD", "YU", "YGET", "YPUT", "GET"}) Combo.AddItem(item);
    Combo.SetText("Combo1");
  }
  ComboBox Combo{"Combo"};
  Label Below{"Below"};
  TextBox Other{"Other"};
};

struct Combo : ::testing::Test {
  HeadlessBackend screen;
  Application app{screen};
  ComboForm form{app};
  Combo() {
    app.load(form);
    app.show(form);
  }
  static constexpr int kCol = 11;  // screen column of the field
  static constexpr int kRow = 2;
};

TEST_F(Combo, DrawsTheFieldAndTheArrow) {
  EXPECT_EQ(screen.row(kRow).substr(kCol, 9), "Combo1  \x19");
  EXPECT_FALSE(form.Combo.popupOpen());
}

TEST_F(Combo, TypingEditsTheText) {
  screen.key(Key::End);
  screen.key(Key::Back);
  screen.type("X");
  screen.key(Key::Home);
  screen.key(Key::Delete);
  app.run();
  EXPECT_EQ(form.Combo.Text(), "omboX");
}

TEST_F(Combo, OpenMoveAndTake) {
  const struct {
    Key openKey;
    int openShift;
  } openers[] = {{Key::Down, ShiftAlt}, {Key::F4, ShiftNone}};
  for (const auto& o : openers) {
    form.Combo.SetText("YU");
    screen.key(o.openKey, o.openShift);
    app.run();
    ASSERT_TRUE(form.Combo.popupOpen());
    EXPECT_EQ(screen.cursor().row, kRow + 1 + 2);  // on "YU", the second item, under the top frame
    screen.key(Key::Down);
    screen.key(Key::Down);
    screen.key(Key::Up);
    screen.key(Key::Return);
    app.run();
    EXPECT_FALSE(form.Combo.popupOpen());
    EXPECT_EQ(form.Combo.Text(), "YGET");
  }
}

TEST_F(Combo, EscClosesTheListUnchanged) {
  screen.key(Key::F4);
  screen.key(Key::Down);
  screen.key(Key::Escape);
  app.run();
  EXPECT_FALSE(form.Combo.popupOpen());
  EXPECT_EQ(form.Combo.Text(), "Combo1");
}

// The open list lies above the controls under it.
TEST_F(Combo, OpenListLiesAbove) {
  app.render();
  EXPECT_EQ(screen.row(4).substr(kCol, 14), "Below the list");
  screen.key(Key::F4);
  app.run();
  EXPECT_EQ(screen.row(kRow + 1).substr(kCol, 9), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(screen.row(kRow + 2).substr(kCol, 9), "\xB3YD     \xB3");
  EXPECT_EQ(screen.row(kRow + 6).substr(kCol, 9), "\xB3GET    \xB3");
  EXPECT_EQ(screen.row(4).substr(kCol + 9, 5), " list");        // the label shows beside it
  EXPECT_EQ(screen.screen().at(kCol + 1, kRow + 2).bg, White);  // "Combo1" is no item: none marked
  screen.key(Key::Down);
  app.run();
  EXPECT_EQ(screen.screen().at(kCol + 1, kRow + 2).bg, Blue);
  EXPECT_EQ(screen.cursor(), (Cursor{kCol + 1, kRow + 2, true}));
}

TEST_F(Combo, TabClosesTheListAndMovesOn) {
  screen.key(Key::F4);
  screen.key(Key::Tab);
  app.run();
  EXPECT_FALSE(form.Combo.popupOpen());
  EXPECT_EQ(form.ActiveControl(), &form.Other);
  EXPECT_EQ(form.Combo.Text(), "Combo1");
}

// Mouse opens with the arrow and takes a clicked item.
TEST_F(Combo, MouseOpensArrowAndTakes) {
  form.Other.SetFocus();
  screen.click(kCol + 8, kRow);  // the arrow
  app.run();
  EXPECT_EQ(form.ActiveControl(), &form.Combo);
  ASSERT_TRUE(form.Combo.popupOpen());
  screen.click(kCol + 2, kRow + 2 + 3);  // "YPUT"
  app.run();
  EXPECT_FALSE(form.Combo.popupOpen());
  EXPECT_EQ(form.Combo.Text(), "YPUT");
  screen.click(kCol + 8, kRow);
  screen.click(kCol + 8, kRow);  // the arrow again closes it
  app.run();
  EXPECT_FALSE(form.Combo.popupOpen());
  screen.click(kCol + 8, kRow);
  screen.click(31, 2);  // elsewhere: closes unchanged and acts there
  app.run();
  EXPECT_FALSE(form.Combo.popupOpen());
  EXPECT_EQ(form.ActiveControl(), &form.Other);
  EXPECT_EQ(form.Combo.Text(), "YPUT");
}

// Up and down step through the items while closed.
TEST_F(Combo, UpAndDownStepThrough) {
  form.Combo.SetText("YGET");
  screen.key(Key::Down);
  app.run();
  EXPECT_EQ(form.Combo.Text(), "YPUT");
  screen.key(Key::Up);
  screen.key(Key::Up);
  app.run();
  EXPECT_EQ(form.Combo.Text(), "YU");
}

// Near the bottom the list opens upwards and a long list scrolls.
TEST_F(Combo, NearBottomListOpens) {
  form.Combo.Place(10, 20, 9, 1);  // screen row 21
  for (char digit = '0'; digit < '7'; ++digit) form.Combo.AddItem(std::string{'X', digit});
  screen.key(Key::F4);
  screen.key(Key::End);
  app.run();
  // eight of the twelve items in a frame of ten rows that ends just above the field
  EXPECT_EQ(screen.row(11).substr(kCol, 9), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(screen.row(20).substr(kCol, 9), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(screen.row(19).substr(kCol, 9), "\xB3X6    \x19\xB3");
  EXPECT_EQ(screen.row(12).substr(kCol, 9), "\xB3GET   \x18\xB3");
  EXPECT_EQ(screen.cursor(), (Cursor{kCol + 1, 19, true}));
  screen.wheel(kCol + 2, 15, true);
  screen.key(Key::Return);
  app.run();
  EXPECT_EQ(form.Combo.Text(), "X5");
}

// The open list is a list box: the same keys pick the same item in both, from no selection.
TEST_F(Combo, TheOpenListHasTheListBoxsKeys) {
  const struct {
    const char* what;
    std::vector<Event> keys;
  } cases[] = {
      {"a letter", {Event::character('y')}},
      {"the letter again", {Event::character('y'), Event::character('Y')}},
      {"another letter", {Event::character('g')}},
      {"a letter no item starts with", {Event::character('z')}},
      {"Down twice", {Event::key(Key::Down), Event::key(Key::Down)}},
      {"Up from none", {Event::key(Key::Up)}},
      {"End then Up", {Event::key(Key::End), Event::key(Key::Up)}},
      {"PgDn", {Event::key(Key::PageDown)}},
      {"Home then a letter", {Event::key(Key::Home), Event::character('y')}},
  };
  ListBox list("List");
  list.Place(0, 0, 8, 5);
  for (const auto& c : cases) {
    list.Clear();
    for (int i = 0; i < form.Combo.ListCount(); ++i) list.AddItem(form.Combo.List(i));
    for (const Event& e : c.keys) list.handle(e, Area(Rect{0, 0, 8, 5}));
    form.Combo.SetText("Combo1");  // no item: nothing is marked when the list opens
    screen.key(Key::F4);
    for (const Event& e : c.keys) screen.push(e);
    screen.key(Key::Return);
    app.run();
    EXPECT_EQ(form.Combo.Text(), list.ListIndex() < 0 ? "Combo1" : list.List(list.ListIndex()))
        << c.what;
  }
}

TEST_F(Combo, ItemsAreKeptInTheOrderAdded) {
  ASSERT_EQ(form.Combo.ListCount(), 5);
  EXPECT_EQ(form.Combo.List(0), "YD");
  EXPECT_EQ(form.Combo.List(4), "GET");
  EXPECT_THROW(form.Combo.List(5), dostext::DosError);
  EXPECT_THROW(form.Combo.List(-1), dostext::DosError);
}

}  // namespace
}  // namespace forms::testing
