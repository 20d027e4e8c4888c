// S in List1: the list file in the work folder, names without marks, and its failures.
#include <filesystem>
#include <string>

#include "form_fixture.h"

namespace {

class ListSave : public FormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(loadForm()); }
  void save(std::initializer_list<const char*> items) {
    for (const char* item : items) form.List1.AddItem(item);
    form.List1.SetFocus();
    screen.type("S");
    pump();
  }
};

// One marked and one unmarked item give two names without marks.
TEST_F(ListSave, OneMarkedAndOneUnmarked) {
  std::filesystem::create_directory("work");
  save({"\xFB C:\\UP\\A.ZIP", "  B.ZIP"});
  EXPECT_EQ(readFile("work/LISTA.LST"), "C:\\UP\\A.ZIP\r\nB.ZIP\r\n");
  EXPECT_EQ(form.List1.List(0), "\xFB C:\\UP\\A.ZIP");  // marks stay in the list
  EXPECT_EQ(form.List1.ListIndex(), 0);
}

// The file is emptied first and items of the mark alone give empty lines.
TEST_F(ListSave, FileEmptiedFirstAndItems) {
  writeFile("work/LISTA.LST", "OLD1\r\nOLD2\r\nOLD3\r\nOLD4\r\n");
  save({"\xFB ", "  X"});
  EXPECT_EQ(readFile("work/LISTA.LST"), "\r\nX\r\n");
}

// The work folder is found whatever its case and the name is not trimmed.
TEST_F(ListSave, WorkFolderFoundCase) {
  std::filesystem::create_directory("WORK");
  form.NomeLista.SetText("mia.lst ");
  save({"\xFB A"});
  EXPECT_EQ(readFile("WORK/mia.lst "), "A\r\n");
  EXPECT_FALSE(fileExists("work"));
}

TEST_F(ListSave, ANameOfSpacesWritesNothing) {
  std::filesystem::create_directory("work");
  form.NomeLista.SetText("   ");
  save({"\xFB A"});
  EXPECT_FALSE(app.ended());
  EXPECT_TRUE(std::filesystem::is_empty("work"));
}

// A missing work folder ends the program with path not found.
TEST_F(ListSave, MissingWorkFolderEnds) {
  save({"\xFB A"});
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 1);
  EXPECT_EQ(screen.row(0).substr(0, 14), "Path not found");
  EXPECT_NE(screenText().find("List1_KeyPress"), std::string::npos);
  EXPECT_FALSE(fileExists("work"));  // QUELMAR does not create it
}

}  // namespace
