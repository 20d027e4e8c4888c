// "&Load File": the two input boxes, the prefix, the lines of the list file as unmarked items,
// and the one message for every failure, after which the program goes on.
#include <string>
#include <vector>

#include "form_fixture.h"

namespace {

using Items = std::vector<std::string>;

const char kMessage[] = "File non trovato o file troppo lungo";

class LoadList : public FormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(loadForm()); }

  Items items() const {
    Items out;
    for (int i = 0; i < form.List1.ListCount(); ++i) out.push_back(form.List1.List(i));
    return out;
  }
  // The answers typed into the input boxes: each ends with Enter, "\x1B" alone cancels.
  void answer(std::initializer_list<std::string> answers) {
    for (const std::string& a : answers) screen.type(a == "\x1B" ? a : a + "\r");
  }
  // Loads with the given answers; no box may ask for more than they give.
  void load(std::initializer_list<std::string> answers) {
    answer(answers);
    call([&] { form.CmdLoad_Click(); });
    EXPECT_EQ(screen.pending(), 0u) << "fewer boxes than answers";
    EXPECT_FALSE(app.ended()) << screenText();
  }
  // Loads with the given answers and expects the failure message, which the test leaves
  // standing: the script ends inside its box.
  void loadFails(std::initializer_list<std::string> answers) {
    answer(answers);
    EXPECT_THROW(call([&] { form.CmdLoad_Click(); }), forms::InputEnded);
    EXPECT_NE(screenText().find(kMessage), std::string::npos) << screenText();
    EXPECT_FALSE(app.ended());
  }
  std::string focused() const { return form.ActiveControl() ? form.ActiveControl()->Name() : ""; }
};

// Lines come after the items as unmarked items behind the prefix.
TEST_F(LoadList, LinesComeAfterItems) {
  writeFile("work/L.LST", "A.ZIP\r\nB.ZIP\r\nC.ZIP\r\n");
  form.List1.AddItem("\xFB X");
  form.List1.AddItem("  Y");
  load({"L.LST", "C:\\UP\\"});
  EXPECT_EQ(items(),
            (Items{"\xFB X", "  Y", "  C:\\UP\\A.ZIP", "  C:\\UP\\B.ZIP", "  C:\\UP\\C.ZIP"}));
  EXPECT_EQ(focused(), "List1");
  EXPECT_EQ(form.List1.ListIndex(), 0);  // List1's GotFocus selected the first item
}

// An empty or cancelled prefix loads the lines as they are.
TEST_F(LoadList, EmptyOrCancelledPrefix) {
  writeFile("work/L.LST", "A\r\nB\r\n");
  load({"L.LST", ""});
  load({"L.LST", "\x1B"});
  EXPECT_EQ(items(), (Items{"  A", "  B", "  A", "  B"}));  // the same file twice: twice
}

// An empty or cancelled file name ends it without the second box.
TEST_F(LoadList, EmptyOrCancelledFileName) {
  writeFile("work/L.LST", "A\r\n");
  form.NomeFile.SetFocus();
  load({""});
  load({"\x1B"});
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(focused(), "NomeFile");
}

TEST_F(LoadList, LinesAreReadAsEverywhere) {
  const struct {
    std::string bytes;
    Items items;
  } cases[] = {
      {"", {}},                                       // nothing added, no message
      {"A\r\n\r\nB", {"  P\\A", "  P\\", "  P\\B"}},  // empty line; last line without CR LF
      {"A\r\nB\x1A"
       "C\r\nD\r\n",
       {"  P\\A", "  P\\B"}},                         // 0x1A ends the file
      {"A\rB\n\r\n", {"  P\\A", "  P\\B\n"}},         // lone CR ends a line, lone LF does not
      {"A\nB\r\nC", {"  P\\A", "  P\\B", "  P\\C"}},  // an LF first: a Unix text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    form.List1.Clear();
    writeFile("work/L.LST", c.bytes);
    load({"L.LST", "P\\"});
    EXPECT_EQ(items(), c.items);
  }
}

// The folder typed without its closing backslash gets one; any other text goes in as typed.
// A folder without its backslash gets one.
TEST_F(LoadList, FolderWithoutBackslash) {
  writeFile("work/L.LST", "A.ZIP\r\n\r\n");
  const struct {
    std::string typed;
    Items items;
  } cases[] = {
      {"C:\\UPLOAD", {"  C:\\UPLOAD\\A.ZIP", "  C:\\UPLOAD\\"}},
      {"UP", {"  UP\\A.ZIP", "  UP\\"}},
      {"C:\\UPLOAD\\", {"  C:\\UPLOAD\\A.ZIP", "  C:\\UPLOAD\\"}},
      {"C:\\", {"  C:\\A.ZIP", "  C:\\"}},
      {"C:", {"  C:A.ZIP", "  C:"}},  // the current folder of drive C:
      {"C:/UPLOAD/", {"  C:/UPLOAD/A.ZIP", "  C:/UPLOAD/"}},
      {"C:\\UP ", {"  C:\\UP \\A.ZIP", "  C:\\UP \\"}},  // a trailing space is the text's
      {"", {"  A.ZIP", "  "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    form.List1.Clear();
    load({"L.LST", c.typed});
    EXPECT_EQ(items(), c.items);
  }
}

// The name is found in the work folder whatever the case.
TEST_F(LoadList, NameFoundInWorkFolder) {
  writeFile("work/lista.lst", "A\r\n");
  load({"LISTA.LST", ""});
  EXPECT_EQ(items(), Items{"  A"});
}

// A missing file shows the message after both boxes and changes nothing.
TEST_F(LoadList, MissingFileShowsMessage) {
  writeFile("work/OTHER.LST", "A\r\n");
  form.List1.AddItem("\xFB X");
  form.NomeFile.SetFocus();
  loadFails({"NONE.LST", "C:\\"});
  EXPECT_EQ(items(), Items{"\xFB X"});
  EXPECT_EQ(focused(), "NomeFile");
}

// A missing work folder shows the message.
TEST_F(LoadList, MissingWorkFolderShows) {
  writeFile("L.LST", "A\r\n");  // in the current folder, not in the work folder
  loadFails({"L.LST", ""});
  EXPECT_TRUE(items().empty());
}

// After the message the program goes on.
TEST_F(LoadList, AfterMessageProgramGoes) {
  answer({"NONE.LST", ""});
  screen.type("\r");  // OK
  call([&] { form.CmdLoad_Click(); });
  EXPECT_EQ(screen.pending(), 0u);
  writeFile("work/L.LST", "A\r\n");
  load({"L.LST", ""});
  EXPECT_EQ(items(), Items{"  A"});
}

// A list without room keeps the items loaded before the message.
TEST_F(LoadList, ListWithoutRoomKeeps) {
  for (int i = 0; i < 32765; ++i) form.List1.AddItem("  X");
  writeFile("work/L.LST", "A\r\nB\r\nC\r\n");
  loadFails({"L.LST", ""});
  ASSERT_EQ(form.List1.ListCount(), 32767);
  EXPECT_EQ(form.List1.List(32765), "  A");
  EXPECT_EQ(form.List1.List(32766), "  B");
}

// An item past the length limit ends the loading with the message.
TEST_F(LoadList, ItemPastLengthLimitEnds) {
  const std::string prefix = std::string(9, 'P') + "\\";
  const std::string fits(32767 - 2 - prefix.size(), 'x');
  writeFile("work/L.LST", fits + "\r\n" + fits + "y\r\nZ\r\n");
  loadFails({"L.LST", prefix});
  ASSERT_EQ(form.List1.ListCount(), 1);
  EXPECT_EQ(form.List1.List(0).size(), 32767u);
}

// A list saved with s comes back unmarked.
TEST_F(LoadList, SavedListComesBack) {
  writeFile("work/.keep", "");
  form.List1.AddItem("\xFB A.ZIP");
  form.List1.AddItem("  B.ZIP");
  form.List1.SetFocus();
  screen.type("S");
  pump();
  form.List1.Clear();
  load({"LISTA.LST", "D:\\"});
  EXPECT_EQ(items(), (Items{"  D:\\A.ZIP", "  D:\\B.ZIP"}));
}

}  // namespace
