// QUELMAR.CFG items: number lines, text lines, and the bytes written.
#include "config_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dostext/error.h"
#include "scratch_dir.h"

namespace {

class ConfigFile : public ::testing::Test {
 protected:
  ConfigFile() : path_((dir_ / "QUELMAR.CFG").string()) {}
  void write(const std::string& bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string read() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  test_support::ScratchDir dir_{"cfg-test"};
  std::string path_;
};

// Parses the leading decimal number.
TEST(CfgNumber, ParsesLeadingDecimal) {
  struct Case {
    const char* text;
    float value;
  };
  const Case cases[] = {
      {"1", 1.0f},         {"0", 0.0f},          {"2", 2.0f},   {"-1", -1.0f}, {"+2", 2.0f},
      {"1.5", 1.5f},       {".5", 0.5f},         {"1.", 1.0f},  {"007", 7.0f}, {"1x", 1.0f},
      {"2.5abc", 2.5f},    {"abc", 0.0f},        {"", 0.0f},    {"-", 0.0f},   {".", 0.0f},
      {"\"1\"", 0.0f},     {"inf", 0.0f},        {"nan", 0.0f}, {"0x1", 0.0f}, {"1e5", 1.0f},
      {"32768", 32768.0f}, {"1.49999999", 1.5f},  // single precision: the nearest float is 1.5
  };
  for (const auto& c : cases) EXPECT_EQ(quelmar::parseCfgNumber(c.text), c.value) << c.text;
}

TEST(CfgNumber, OutOfSinglePrecisionRange) {
  EXPECT_TRUE(std::isinf(quelmar::parseCfgNumber(std::string(60, '9'))));
  EXPECT_TRUE(std::isinf(quelmar::parseCfgNumber("-" + std::string(60, '9'))));
  EXPECT_EQ(quelmar::parseCfgNumber("0." + std::string(60, '0') + "1"), 0.0f);
  EXPECT_EQ(quelmar::parseCfgNumber("000000000000000000000000000000000000000000000001"), 1.0f);
}

// Rounds half to even and clears what is no check box value.
TEST(CfgNumber, RoundsHalfEvenAndClears) {
  struct Case {
    float number;
    int value;
  };
  const Case cases[] = {
      {0.0f, 0},  {1.0f, 1},  {2.0f, 2},     {0.5f, 0},  {1.5f, 2},     {2.5f, 2},
      {0.49f, 0}, {0.51f, 1}, {1.49f, 1},    {-0.4f, 0}, {-0.5f, 0},    {-1.0f, 0},
      {3.0f, 0},  {2.6f, 0},  {32767.0f, 0}, {1e30f, 0}, {INFINITY, 0}, {-INFINITY, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(quelmar::checkBoxValueOf(c.number), c.value) << c.number;
}

// Number lines read as dos reads a number item.
TEST_F(ConfigFile, NumberLinesReadDosReads) {
  struct Case {
    const char* bytes;
    int value;
    const char* rest;  // what the next text line then reads
  };
  const Case cases[] = {
      {" 0 \r\nnext\r\n", 0, "next"},      {" 1 \r\nnext\r\n", 1, "next"},
      {"1\r\nnext\r\n", 1, "next"},        {"   1\r\nnext\r\n", 1, "next"},
      {" 1 \r\nnext\r\n", 1, "next"},      {"1.5\r\nnext\r\n", 2, "next"},
      {"2.5\r\nnext\r\n", 2, "next"},      {"0.5\r\nnext\r\n", 0, "next"},
      {" 2 \r\nnext\r\n", 2, "next"},      {"-1 \r\nnext\r\n", 0, "next"},
      {" 7 \r\nnext\r\n", 0, "next"},      {" 99999999999 \r\nnext\r\n", 0, "next"},
      {"\r\nnext\r\n", 0, "next"},         {"x\r\nnext\r\n", 0, "next"},
      {" 1 \rnext\r\n", 1, "next"},         // a lone CR ends the line too
      {"1,next\r\n", 1, "next"},            // a comma ends the item
      {"1 , next\r\n", 1, " next"},         // spaces before the comma are skipped, not after
      {"1 2\r\nnext\r\n", 1, "2"},          // the item ends at the space
      {"1\r\r\nnext\r\n", 1, ""},           // only one line end is consumed
      {"1\n\r\nnext\r\n", 1, ""},           // an LF first: a Unix text, where LF ends a line
      {"1 \nnext\n", 1, "next"},
  };
  for (const auto& c : cases) {
    write(c.bytes);
    quelmar::ConfigReader reader(path_, "Test");
    EXPECT_EQ(reader.readNumberLine(), c.value) << c.bytes;
    EXPECT_EQ(reader.readTextLine(), c.rest) << c.bytes;
  }
}

// Text lines keep everything but the line end and nuls.
TEST_F(ConfigFile, TextLinesKeepEverything) {
  using namespace std::string_literals;
  write("  a, \"b\"  \r\n\r\nx\0y\r\nlone\nlf\r\nlast"s);
  quelmar::ConfigReader reader(path_, "Test");
  EXPECT_EQ(reader.readTextLine(), "  a, \"b\"  ");
  EXPECT_EQ(reader.readTextLine(), "");
  EXPECT_EQ(reader.readTextLine(), "xy");
  EXPECT_EQ(reader.readTextLine(), "lone\nlf");
  EXPECT_EQ(reader.readTextLine(), "last");
}

// The first line end decides: after a CR an LF is an ordinary byte, after an LF every LF,
// CR LF and lone CR ends a line.
// Line ends follow the first line end.
TEST_F(ConfigFile, LineEndsFollowFirstLine) {
  write(" 0 \r\n1\n\r\nlone\nlf\r\n");
  quelmar::ConfigReader dos(path_, "Test");
  EXPECT_EQ(dos.readNumberLine(), 0);
  EXPECT_EQ(dos.readNumberLine(), 1);  // the number's text is "1" LF
  EXPECT_EQ(dos.readTextLine(), "lone\nlf");
  dos.close();

  write(" 1 \n 0\r\n2.5\rtext one\ntext two\r\nlast");
  quelmar::ConfigReader unixText(path_, "Test");
  EXPECT_EQ(unixText.readNumberLine(), 1);
  EXPECT_EQ(unixText.readNumberLine(), 0);
  EXPECT_EQ(unixText.readNumberLine(), 2);
  EXPECT_EQ(unixText.readTextLine(), "text one");
  EXPECT_EQ(unixText.readTextLine(), "text two");
  EXPECT_EQ(unixText.readTextLine(), "last");
}

// Reading past the end names the line.
TEST_F(ConfigFile, ReadingPastEndNamesLine) {
  struct Case {
    const char* bytes;
    bool number;  // whether the third read is a number line
  };
  const Case cases[] = {
      {" 0 \r\n 0 \r\n", true},
      {" 0 \r\n 0 \r\n   ", true},  // spaces alone hold no number
      {" 0 \r\n 0 \r\n", false},
      {" 0 \r\n 0 \r\n\x1A 1 \r\n", true},  // Ctrl+Z ends the text
  };
  for (const auto& c : cases) {
    write(c.bytes);
    quelmar::ConfigReader reader(path_, "Form1_Load");
    reader.readNumberLine();
    reader.readNumberLine();
    try {
      if (c.number)
        reader.readNumberLine();
      else
        reader.readTextLine();
      ADD_FAILURE() << "no error for " << c.bytes;
    } catch (const dostext::DosError& e) {
      EXPECT_EQ(e.code(), dostext::DosCode::InputPastEnd);
      EXPECT_STREQ(e.message(), "Input past end of file");
      EXPECT_EQ(e.place(), "Form1_Load: QUELMAR.CFG line 3");
    }
  }
}

// A missing file is file not found.
TEST_F(ConfigFile, MissingFileFileNotFound) {
  try {
    quelmar::ConfigReader reader(path_, "Form1_Load");
    ADD_FAILURE() << "opened a missing file";
  } catch (const dostext::DosError& e) {
    EXPECT_EQ(e.code(), dostext::DosCode::FileNotFound);
    EXPECT_NE(e.place().find("Form1_Load"), std::string::npos);
  }
}

// Writes number and text lines byte for byte.
TEST_F(ConfigFile, WritesNumberAndTextLines) {
  write("old contents that are longer than what follows\r\n");
  quelmar::ConfigWriter writer(path_, "CmdSavecfg_Click");
  writer.writeNumberLine(0);
  writer.writeNumberLine(1);
  writer.writeNumberLine(2);
  writer.writeNumberLine(-1);
  writer.writeTextLine("");
  writer.writeTextLine(" a, \"b\" ");
  writer.close();
  EXPECT_EQ(read(), std::string(" 0 \r\n 1 \r\n 2 \r\n-1 \r\n\r\n a, \"b\" \r\n"));
}

TEST_F(ConfigFile, WrittenItemsReadBack) {
  const std::vector<int> values = {0, 1, 2, 1, 0};
  const std::vector<std::string> texts = {"", "  lead", "trail  ", "a,b", "\"q\"", "\x85\x82"};
  {
    quelmar::ConfigWriter writer(path_, "CmdSavecfg_Click");
    for (int v : values) writer.writeNumberLine(v);
    for (const auto& t : texts) writer.writeTextLine(t);
    writer.close();
  }
  quelmar::ConfigReader reader(path_, "Form1_Load");
  for (int v : values) EXPECT_EQ(reader.readNumberLine(), v);
  for (const auto& t : texts) EXPECT_EQ(reader.readTextLine(), t);
}

// A file that cannot be created is an access error.
TEST_F(ConfigFile, FileCannotCreatedAccess) {
  std::filesystem::create_directory(path_);  // QUELMAR.CFG is a folder
  try {
    quelmar::ConfigWriter writer(path_, "CmdSavecfg_Click");
    ADD_FAILURE() << "wrote over a folder";
  } catch (const dostext::DosError& e) {
    EXPECT_EQ(e.code(), dostext::DosCode::AccessDenied);
    EXPECT_NE(e.place().find("CmdSavecfg_Click"), std::string::npos);
  }
}

}  // namespace
