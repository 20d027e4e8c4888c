// Transfer-list items and reading list files within the list's limits.
#include "list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dostext/error.h"
#include "scratch_dir.h"

namespace {

TEST(ListItem, MarkSeparatorAndName) {
  EXPECT_EQ(quelmar::markedItem("C:\\UP\\A.ZIP"), "\xFB C:\\UP\\A.ZIP");
  EXPECT_EQ(quelmar::unmarkedItem("A.ZIP"), "  A.ZIP");
  EXPECT_EQ(quelmar::markedItem(""), "\xFB ");
  EXPECT_EQ(quelmar::itemName("\xFB A.ZIP"), "A.ZIP");
  EXPECT_EQ(quelmar::itemName("  "), "");
  EXPECT_EQ(quelmar::itemName("x"), "");  // shorter than mark and separator: no name
  EXPECT_EQ(quelmar::itemName(""), "");
}

// Toggle flips only the first character.
TEST(ListItem, ToggleFlipsOnlyFirst) {
  EXPECT_EQ(quelmar::toggledMark("\xFB  B \xFB"), "   B \xFB");
  EXPECT_EQ(quelmar::toggledMark("   B \xFB"), "\xFB  B \xFB");
  EXPECT_EQ(quelmar::toggledMark("X A"), "X A");
  EXPECT_EQ(quelmar::toggledMark(""), "");
}

class ListFileRead : public ::testing::Test {
 protected:
  ListFileRead() : path_((dir_ / "LISTA.LST").string()) {}
  void write(const std::string& bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // The lines taken before the end or a failure.
  std::vector<std::string> read(std::size_t maxLines, std::size_t maxLength) const {
    std::vector<std::string> lines;
    quelmar::readListFile(
        path_, maxLines, maxLength, [&](std::string line) { lines.push_back(std::move(line)); },
        "test");
    return lines;
  }
  test_support::ScratchDir dir_{"list-test"};
  std::string path_;
};

// Lines as the line reader reads them.
TEST_F(ListFileRead, LinesLineReaderReads) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\r\n\r\nB", {"A", "", "B"}},  // empty line kept; last line without CR LF
      {"A\rB\n\r\n", {"A", "B\n"}},    // lone CR ends a line, lone LF is ordinary
      {"A\nB\r\nC\rD\n", {"A", "B", "C", "D"}},  // an LF first: a Unix text
      {"A\r\nB\x1A"
       "C\r\n",
       {"A", "B"}},  // 0x1A ends the text
      {"\x1A"
       "A\r\n",
       {}},
      {"\r\n", {""}},
  };
  for (const auto& c : cases) {
    write(c.bytes);
    EXPECT_EQ(read(100, 100), c.lines) << testing::PrintToString(c.bytes);
  }
}

// Limits are inclusive and lines before the failure are taken.
TEST_F(ListFileRead, LimitsInclusiveAndLines) {
  write("AB\r\nCDE\r\nFG\r\n");
  EXPECT_EQ(read(3, 3), (std::vector<std::string>{"AB", "CDE", "FG"}));

  std::vector<std::string> lines;
  auto take = [&](std::string line) { lines.push_back(std::move(line)); };
  EXPECT_THROW(quelmar::readListFile(path_, 3, 2, take, "test"), quelmar::ListLimitExceeded);
  EXPECT_EQ(lines, std::vector<std::string>{"AB"});

  lines.clear();
  EXPECT_THROW(quelmar::readListFile(path_, 2, 3, take, "test"), quelmar::ListLimitExceeded);
  EXPECT_EQ(lines, (std::vector<std::string>{"AB", "CDE"}));

  lines.clear();
  EXPECT_THROW(quelmar::readListFile(path_, 0, 3, take, "test"), quelmar::ListLimitExceeded);
  EXPECT_TRUE(lines.empty());
}

// A long line without line end fails without being held.
TEST_F(ListFileRead, LongLineWithoutLineEnd) {
  write(std::string(1'000'000, 'x'));
  EXPECT_THROW(read(10, 32767), quelmar::ListLimitExceeded);
  write(std::string(32767, 'x'));
  EXPECT_EQ(read(10, 32767).at(0).size(), 32767u);
}

// Missing file and folder are dos errors.
TEST_F(ListFileRead, MissingFileAndFolderDos) {
  try {
    quelmar::readListFile((dir_ / "NONE.LST").string(), 10, 10, [](std::string) {}, "here");
    FAIL() << "no error";
  } catch (const dostext::DosError& e) {
    EXPECT_EQ(e.code(), dostext::DosCode::FileNotFound);
    EXPECT_EQ(e.place(), "here");
  }
  try {
    quelmar::readListFile((dir_ / "work" / "A.LST").string(), 10, 10, [](std::string) {}, "here");
    FAIL() << "no error";
  } catch (const dostext::DosError& e) {
    EXPECT_EQ(e.code(), dostext::DosCode::PathNotFound);
  }
}

}  // namespace
