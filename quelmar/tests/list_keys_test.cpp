// The transfer list: the keys of List1 on every kind of selection, its GotFocus, and building
// and editing items with NomeFile. Keys go through the event loop as the operator types them.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "form_fixture.h"

namespace {

using Items = std::vector<std::string>;

const std::string kA = "\xFB A";  // marked
const std::string kB = "  B";     // unmarked
const std::string kC = "\xFB C";  // marked

class TransferList : public FormFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loadForm());
    std::filesystem::create_directory("work");
  }

  void setItems(const Items& items) {
    form.List1.Clear();
    for (const auto& item : items) form.List1.AddItem(item);
  }
  Items items() const {
    Items out;
    for (int i = 0; i < form.List1.ListCount(); ++i) out.push_back(form.List1.List(i));
    return out;
  }
  // Focus in List1 (its GotFocus may select), then the selection the test wants.
  void focusList(int index) {
    form.List1.SetFocus();
    form.List1.SetListIndex(index);
  }
  void type(std::string_view keys) {
    screen.type(keys);
    pump();
  }
  std::string focused() const {
    return form.ActiveControl() ? form.ActiveControl()->Name() : std::string("(none)");
  }
};

// Every key on every selection.
TEST_F(TransferList, EveryKeyEverySelection) {
  const Items abc = {kA, kB, kC};
  const std::string saved = "A\r\nB\r\nC\r\n";
  const struct {
    Items start;
    int index;
    std::string key;
    Items items;
    int listIndex;
    std::string nomeFile;
    int editFlag;
    std::string focus;
    std::string listFile;  // "" when no list file is written
  } cases[] = {
      {abc, 0, "C", {}, -1, "typed", 0, "List1", ""},
      {abc, 1, "c", {}, -1, "typed", 0, "List1", ""},
      {abc, 2, "C", {}, -1, "typed", 0, "List1", ""},
      {abc, 0, "E", abc, 0, "A", 1, "NomeFile", ""},
      {abc, 1, "e", abc, 1, "B", 1, "NomeFile", ""},
      {abc, 2, "E", abc, 2, "C", 1, "NomeFile", ""},
      {abc, 0, "K", {kB, kC}, 0, "typed", 0, "List1", ""},
      {abc, 1, "k", {kA, kC}, 1, "typed", 0, "List1", ""},
      {abc, 2, "K", {kA, kB}, 1, "typed", 0, "List1", ""},
      {{kB}, 0, "K", {}, -1, "typed", 0, "List1", ""},
      {abc, 0, "S", abc, 0, "typed", 0, "List1", saved},
      {abc, 1, "s", abc, 1, "typed", 0, "List1", saved},
      {abc, 2, "S", abc, 2, "typed", 0, "List1", saved},
      {abc, 0, "\r", {"  A", kB, kC}, 1, "typed", 0, "List1", ""},
      {abc, 1, "\r", {kA, "\xFB B", kC}, 2, "typed", 0, "List1", ""},
      {abc, 2, "\r", {kA, kB, "  C"}, 2, "typed", 0, "List1", ""},
      // Other keys do nothing, and reach neither the list's own letter search (a space would
      // jump to the next unmarked item) nor anything else.
      {abc, 0, " ", abc, 0, "typed", 0, "List1", ""},
      {abc, 2, "x", abc, 2, "typed", 0, "List1", ""},
      {abc, 1, "1", abc, 1, "typed", 0, "List1", ""},
      {abc, 1, "\xFB", abc, 1, "typed", 0, "List1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + testing::PrintToString(c.key) + " on index " + std::to_string(c.index));
    std::filesystem::remove("work/LISTA.LST");
    setItems(c.start);
    form.NomeFile.SetText("typed");
    form.EditFlag = 0;
    focusList(c.index);
    type(c.key);
    ASSERT_FALSE(app.ended()) << screenText();
    EXPECT_EQ(items(), c.items);
    EXPECT_EQ(form.List1.ListIndex(), c.listIndex);
    EXPECT_EQ(form.NomeFile.Text(), c.nomeFile);
    EXPECT_EQ(form.EditFlag, c.editFlag);
    EXPECT_EQ(focused(), c.focus);
    if (c.listFile.empty())
      EXPECT_FALSE(fileExists("work/LISTA.LST"));
    else
      EXPECT_EQ(readFile("work/LISTA.LST"), c.listFile);
  }
}

// Without selection every key does nothing.
TEST_F(TransferList, WithoutSelection) {
  for (const Items& start : {Items{}, Items{kA, kB}}) {
    for (const char* key : {"C", "c", "E", "e", "K", "k", "S", "s", "\r", "x", " "}) {
      SCOPED_TRACE(std::string("key ") + key + " on " + std::to_string(start.size()) + " items");
      setItems(start);
      form.NomeFile.SetText("typed");
      form.EditFlag = 0;
      focusList(-1);
      type(key);
      EXPECT_EQ(items(), start);
      EXPECT_EQ(form.List1.ListIndex(), -1);
      EXPECT_EQ(form.NomeFile.Text(), "typed");
      EXPECT_EQ(form.EditFlag, 0);
      EXPECT_EQ(focused(), "List1");
      EXPECT_FALSE(fileExists("work/LISTA.LST"));
    }
  }
}

// The key code is dropped on every path.
TEST_F(TransferList, KeyCodeDropped) {
  for (const Items& start : {Items{}, Items{kA, kB, kC}}) {
    for (int code : {int{'C'}, int{'c'}, int{'E'}, int{'e'}, int{'K'}, int{'k'}, int{'S'}, int{'s'},
                     13, int{'x'}, int{' '}, 0xFB}) {
      setItems(start);
      form.List1.SetListIndex(start.empty() ? -1 : 1);
      int key = code;
      call([&] { form.List1_KeyPress(key); });
      EXPECT_EQ(key, 0) << "code " << code << " on " << start.size() << " items";
    }
  }
  EXPECT_FALSE(app.ended()) << screenText();
}

// Clear delete and save leave an edit in progress alone.
TEST_F(TransferList, ClearDeleteAndSaveLeave) {
  setItems({kA, kB, kC});
  focusList(1);
  type("E");
  ASSERT_EQ(form.EditFlag, 1);
  form.NomeFile.SetText("EDITED");
  for (const char* key : {"S", "\r", "K", "C"}) {
    focusList(form.List1.ListCount() > 0 ? 0 : -1);
    type(key);
    EXPECT_EQ(form.EditFlag, 1) << key;
    EXPECT_EQ(form.NomeFile.Text(), "EDITED") << key;
  }
}

// Got focus selects the first item only when none is selected.
TEST_F(TransferList, GotFocusSelectsFirst) {
  EXPECT_EQ(focused(), "NomeFile");
  type("\t");  // Tab from NomeFile to an empty List1
  EXPECT_EQ(focused(), "List1");
  EXPECT_EQ(form.List1.ListIndex(), -1);

  setItems({kA, kB, kC});
  form.NomeFile.SetFocus();
  type("\t");
  EXPECT_EQ(focused(), "List1");
  EXPECT_EQ(form.List1.ListIndex(), 0);

  form.List1.SetListIndex(2);
  form.NomeFile.SetFocus();
  type("\t");
  EXPECT_EQ(form.List1.ListIndex(), 2);
}

// Enter walks down the list flipping every mark and stays on the last.
TEST_F(TransferList, EnterWalksDownList) {
  setItems({kA, kB, kC});
  form.List1.SetFocus();  // selects the first item
  type("\r");
  EXPECT_EQ(items(), (Items{"  A", kB, kC}));
  EXPECT_EQ(form.List1.ListIndex(), 1);
  type("\r");
  EXPECT_EQ(items(), (Items{"  A", "\xFB B", kC}));
  EXPECT_EQ(form.List1.ListIndex(), 2);
  type("\r");
  EXPECT_EQ(items(), (Items{"  A", "\xFB B", "  C"}));
  EXPECT_EQ(form.List1.ListIndex(), 2);
  type("\r");  // on the last item again: its mark comes back
  EXPECT_EQ(items(), (Items{"  A", "\xFB B", kC}));
  EXPECT_EQ(form.List1.ListIndex(), 2);
}

// Names typed into nome file become marked items.
TEST_F(TransferList, NamesTypedNomeFile) {
  type("A.ZIP\r");
  EXPECT_EQ(items(), Items{"\xFB A.ZIP"});
  EXPECT_EQ(form.List1.ListIndex(), 0);
  EXPECT_EQ(form.NomeFile.Text(), "");
  EXPECT_EQ(focused(), "NomeFile");
  type(" c:\\up\\b.zip  \r\r");  // used as typed; an empty box gives the mark alone
  EXPECT_EQ(items(), (Items{"\xFB A.ZIP", "\xFB  c:\\up\\b.zip  ", "\xFB "}));
  EXPECT_EQ(form.List1.ListIndex(), 2);
  EXPECT_EQ(form.EditFlag, 0);
}

// Edit round trip marks the item and keeps its name.
TEST_F(TransferList, EditRoundTripMarksItem) {
  setItems({kA, kB, kC});
  focusList(1);
  type("e");
  EXPECT_EQ(form.NomeFile.Text(), "B");
  EXPECT_EQ(items(), (Items{kA, kB, kC}));  // unchanged until Enter
  type("\r");
  EXPECT_EQ(items(), (Items{kA, "\xFB B", kC}));
  EXPECT_EQ(form.List1.ListIndex(), 1);
  EXPECT_EQ(form.NomeFile.Text(), "");
  EXPECT_EQ(form.EditFlag, 0);
  EXPECT_EQ(focused(), "List1");

  type("E");
  form.NomeFile.SetText("D.ZIP");
  type("\r");
  EXPECT_EQ(items(), (Items{kA, "\xFB D.ZIP", kC}));
}

// Edit replaces the item it took wherever the selection went.
TEST_F(TransferList, EditReplacesItemTook) {
  setItems({kA, kB, kC});
  focusList(0);
  type("E");
  ASSERT_EQ(focused(), "NomeFile");
  screen.key(forms::Key::Tab);  // back to the list, two down, and back to NomeFile
  screen.key(forms::Key::Down);
  screen.key(forms::Key::Down);
  screen.key(forms::Key::Tab, forms::ShiftShift);
  pump();
  ASSERT_EQ(focused(), "NomeFile");
  ASSERT_EQ(form.List1.ListIndex(), 2);
  form.NomeFile.SetText("A2");
  type("\r");
  EXPECT_EQ(items(), (Items{"\xFB A2", kB, kC}));
  EXPECT_EQ(form.List1.ListIndex(), 0);
  EXPECT_EQ(form.EditFlag, 0);
  EXPECT_EQ(focused(), "List1");
}

// E on one item, then list keys on others, then Enter in NomeFile with the text "NEW": the item
// E took is replaced where it now stands, or, once it is gone, the name comes last.
// Edit follows its item or appends when it is gone.
TEST_F(TransferList, EditFollowsItsItem) {
  const struct {
    const char* name;
    int edited;
    std::vector<std::pair<int, std::string>> keys;  // (selected index, key) typed in List1
    Items items;
    int listIndex;
  } cases[] = {
      {"item above deleted", 2, {{0, "K"}}, {kB, "\xFB NEW"}, 1},
      {"two above deleted", 2, {{0, "K"}, {0, "k"}}, {"\xFB NEW"}, 0},
      {"item below deleted", 0, {{2, "K"}}, {"\xFB NEW", kB}, 0},
      {"edited item deleted", 0, {{0, "K"}}, {kB, kC, "\xFB NEW"}, 2},
      {"edited item deleted, then the one below", 0, {{0, "K"}, {0, "K"}}, {kC, "\xFB NEW"}, 1},
      {"list cleared", 1, {{0, "C"}}, {"\xFB NEW"}, 0},
      {"list emptied", 1, {{0, "K"}, {0, "K"}, {0, "K"}}, {"\xFB NEW"}, 0},
      {"marks toggled", 1, {{1, "\r"}, {0, "\r"}}, {"  A", "\xFB NEW", kC}, 1},
      {"list saved", 1, {{2, "S"}}, {kA, "\xFB NEW", kC}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setItems({kA, kB, kC});
    form.EditFlag = 0;
    focusList(c.edited);
    type("E");
    for (const auto& [index, key] : c.keys) {
      focusList(index);
      type(key);
    }
    form.NomeFile.SetFocus();
    form.NomeFile.SetText("NEW");
    type("\r");
    ASSERT_FALSE(app.ended()) << screenText();
    EXPECT_EQ(items(), c.items);
    EXPECT_EQ(form.List1.ListIndex(), c.listIndex);
    EXPECT_EQ(form.NomeFile.Text(), "");
    EXPECT_EQ(form.EditFlag, 0);
    EXPECT_EQ(focused(), "List1");
  }
}

// After an edit enter appends again.
TEST_F(TransferList, AfterEditEnterAppends) {
  setItems({kA, kB});
  focusList(0);
  type("E");
  type("\r");
  form.NomeFile.SetFocus();
  type("C.ZIP\r");
  EXPECT_EQ(items(), (Items{kA, kB, "\xFB C.ZIP"}));
  EXPECT_EQ(focused(), "NomeFile");
}

// Edit whose item was cleared appends the name.
TEST_F(TransferList, EditWhoseItemCleared) {
  setItems({kA, kB});
  focusList(1);
  type("E");
  focusList(0);
  type("C");
  form.NomeFile.SetFocus();
  type("\r");
  EXPECT_EQ(items(), Items{"\xFB B"});
  EXPECT_EQ(form.List1.ListIndex(), 0);
  EXPECT_EQ(form.NomeFile.Text(), "");
  EXPECT_EQ(form.EditFlag, 0);
  EXPECT_EQ(focused(), "List1");
  EXPECT_FALSE(app.ended());
}

// A full list refuses another name and keeps everything.
TEST_F(TransferList, FullListRefusesAnother) {
  for (int i = 0; i < 32767; ++i) form.List1.AddItem("  X");
  form.NomeFile.SetFocus();
  type("ONE.MORE\r");
  EXPECT_FALSE(app.ended()) << screenText();
  EXPECT_EQ(form.List1.ListCount(), 32767);
  EXPECT_EQ(form.NomeFile.Text(), "ONE.MORE");
  EXPECT_EQ(screen.beeps(), 1);
}

}  // namespace
