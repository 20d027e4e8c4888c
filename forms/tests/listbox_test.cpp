// The list box: items by position, selection and scrolling, KeyPress, mouse and scroll bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dostext/error.h"
#include "sample_form.h"

namespace forms::testing {
namespace {

struct Lists : ::testing::Test {
  SampleFixture f;
  ListBox& list = f.form.List;  // 30 columns, 4 rows, at screen column 2, rows 6-9
  static constexpr int kCol = 2;
  static constexpr int kRow = 6;

  void fill(int count) {
    for (int i = 0; i < count; ++i) list.AddItem("item " + std::to_string(i));
  }
  void keys(std::initializer_list<Key> codes) {
    for (Key code : codes) f.screen.key(code);
    f.run();
  }
};

TEST_F(Lists, ItemsByPosition) {
  fill(3);
  list.SetList(1, "middle");
  EXPECT_EQ(list.List(1), "middle");
  list.RemoveItem(0);
  EXPECT_EQ(list.ListCount(), 2);
  EXPECT_EQ(list.List(0), "middle");
  list.Clear();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.ListIndex(), -1);
}

// Out of range is an illegal function call naming the property.
TEST_F(Lists, OutOfRange) {
  fill(2);
  const struct {
    std::function<void()> call;
    const char* place;
  } cases[] = {
      {[&] { list.List(2); }, "List.List"},
      {[&] { list.List(-1); }, "List.List"},
      {[&] { list.SetList(2, "x"); }, "List.List"},
      {[&] { list.RemoveItem(2); }, "List.RemoveItem"},
      {[&] { list.SetListIndex(2); }, "List.ListIndex"},
      {[&] { list.SetListIndex(-2); }, "List.ListIndex"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.place << " did not throw";
    } catch (const dostext::DosError& error) {
      EXPECT_EQ(error.code(), dostext::DosCode::IllegalFunctionCall);
      EXPECT_EQ(error.place(), c.place);
    }
  }
}

// Removing moves the selection with its item.
TEST_F(Lists, RemovingMovesSelection) {
  fill(4);
  list.SetListIndex(2);
  list.RemoveItem(0);
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(list.List(list.ListIndex()), "item 2");
  list.RemoveItem(1);
  EXPECT_EQ(list.ListIndex(), -1);
}

// Keys move the selection and the view follows.
TEST_F(Lists, KeysMoveSelectionAndView) {
  fill(10);
  list.SetFocus();
  const struct {
    std::vector<Key> keys;
    int index;
    int top;
  } cases[] = {
      {{Key::Down}, 0, 0},
      {{Key::Down, Key::Down, Key::Down, Key::Down, Key::Down}, 4, 1},
      {{Key::End}, 9, 6},
      {{Key::End, Key::Down}, 9, 6},
      {{Key::End, Key::Home}, 0, 0},
      {{Key::Up}, 0, 0},
      {{Key::PageDown}, 3, 0},
      {{Key::PageDown, Key::PageDown}, 6, 3},
      {{Key::End, Key::PageUp}, 6, 6},
  };
  for (const auto& c : cases) {
    list.SetListIndex(-1);
    list.SetListIndex(0);
    list.SetListIndex(-1);
    for (Key key : c.keys) f.screen.key(key);
    f.run();
    EXPECT_EQ(list.ListIndex(), c.index) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(list.TopIndex(), c.top) << ::testing::PrintToString(c.keys);
  }
}

// Draws the visible rows the selection and the scroll bar.
TEST_F(Lists, DrawsVisibleRows) {
  fill(3);
  list.SetListIndex(1);
  f.app.render();
  EXPECT_EQ(f.row(kRow).substr(kCol, 30), "item 0                        ");
  EXPECT_EQ(f.row(kRow + 3).substr(kCol, 30), std::string(30, ' '));
  EXPECT_EQ(f.screen.screen().at(kCol, kRow + 1).bg, DarkGray);  // selected, not focused
  list.SetFocus();
  f.app.render();
  EXPECT_EQ(f.screen.screen().at(kCol, kRow + 1).bg, Blue);
  EXPECT_EQ(f.screen.cursor(), (Cursor{kCol, kRow + 1, true}));
  fill(3);  // six items in four rows: a scroll bar in the last column
  list.SetListIndex(5);
  f.app.render();
  EXPECT_EQ(list.TopIndex(), 2);
  EXPECT_EQ(f.row(kRow).substr(kCol, 30), "item 2                       \x18");
  EXPECT_EQ(f.row(kRow + 3).substr(kCol, 30), "item 2                       \x19");
  EXPECT_EQ(f.row(kRow + 2)[kCol + 29], '\xDB');
}

// Printable keys and enter go to key press.
TEST_F(Lists, PrintableKeysAndEnterGo) {
  list.AddItem("apple");
  list.AddItem("banana");
  list.AddItem("avocado");
  list.SetFocus();
  std::vector<int> seen;
  list.KeyPress = [&](int& key) {
    seen.push_back(key);
    if (key == 'x') key = 0;
  };
  f.screen.push(Event::character('(', true));  // Alt+( is neither a sign typed nor Down
  f.screen.key(Key::Back);
  f.screen.type("x(&a");
  f.screen.key(Key::Return);
  f.run();
  EXPECT_EQ(seen, (std::vector<int>{'x', '(', '&', 'a', 13}));
  EXPECT_EQ(list.ListIndex(), 0);  // only the a moved it: to the next item starting with a
  f.screen.type("A");
  f.run();
  EXPECT_EQ(list.ListIndex(), 2);
  list.KeyPress = [](int& key) { key = 0; };
  f.screen.type("b");
  f.run();
  EXPECT_EQ(list.ListIndex(), 2);
}

// Mouse selects scrolls and the wheel scrolls the view.
TEST_F(Lists, MouseSelectsScrolls) {
  fill(10);
  f.screen.click(kCol + 3, kRow + 2);
  f.run();
  EXPECT_EQ(f.form.ActiveControl(), &list);
  EXPECT_EQ(list.ListIndex(), 2);
  f.screen.click(kCol + 29, kRow + 3);  // down arrow
  f.run();
  EXPECT_EQ(list.TopIndex(), 1);
  EXPECT_EQ(list.ListIndex(), 2);
  f.screen.wheel(kCol, kRow, false);
  f.run();
  EXPECT_EQ(list.TopIndex(), 4);
  f.screen.wheel(kCol, kRow, false);
  f.run();
  EXPECT_EQ(list.TopIndex(), 6);        // no further than the last page
  f.screen.click(kCol + 29, kRow + 1);  // the track above the thumb: a page up
  f.run();
  EXPECT_EQ(list.TopIndex(), 2);
  f.screen.click(kCol, kRow);
  f.run();
  EXPECT_EQ(list.ListIndex(), 2);
}

TEST_F(Lists, HoldsAtMost32767Items) {
  for (int i = 0; i < ListBox::kMaxItems; ++i) list.AddItem("x");
  EXPECT_THROW(list.AddItem("one too many"), dostext::DosError);
  list.SetListIndex(ListBox::kMaxItems - 1);
  f.app.render();
  EXPECT_EQ(list.TopIndex(), ListBox::kMaxItems - 4);
  EXPECT_EQ(f.row(kRow + 3).substr(kCol, 1), "x");
}

}  // namespace
}  // namespace forms::testing
