// KEYFEED's script format on Linux: the records each item becomes, the errors and their line
// numbers, compiling in place, and the scan codes that typed text gets.
#include "script_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Result {
  std::string records;
  keyfeed::Compiled compiled;
};

Result compile(const std::string& script) {
  std::vector<std::uint8_t> out(script.size() + 1, 0xEE);
  Result r;
  r.compiled = keyfeed::compileScript(reinterpret_cast<const std::uint8_t*>(script.data()),
                                      script.size(), out.data());
  r.records.assign(out.begin(), out.begin() + static_cast<long>(r.compiled.size));
  return r;
}

// Each item becomes its records.
TEST(Script, EachItemRecords) {
  struct Case {
    const char* name;
    std::string script;
    std::string records;
  };
  const std::string end(1, '\0');
  const std::vector<Case> cases = {
      {"key", "key 1E 00\r\n", std::string("K\x1E\x00", 3) + end},
      {"lower-case hex, one digit", "key a 3\n", std::string("K\x0A\x03", 3) + end},
      {"text keeps its spaces and cp437 bytes", "text  a\x85 \r", "T\x04 a\x85 " + end},
      {"empty text", "text\r\ntext \n", end},
      {"dump", "dump MID.SCR\r\n", std::string("DMID.SCR\0", 9) + end},
      {"break", "break\r\n", "B" + end},
      {"click", "click 7 19\r\n", std::string("C\x07\x13", 3) + end},
      {"click at the last cell, leading zeros, spaces", "click\t079  024 \r\n",
       std::string("C\x4F\x18", 3) + end},
      {"click at the first cell", "click 0 0", std::string("C\0\0", 3) + end},
      {"wheel up", "wheel 40 12 up\r\n", std::string("W\x28\x0C\xFF", 4) + end},
      {"wheel down", "wheel 1 11 down", std::string("W\x01\x0B\x01", 4) + end},
      {"comments, blank lines, leading spaces, no last line end",
       "# a comment\r\n\r\n   \t\r\n  key 01 1B", std::string("K\x01\x1B", 3) + end},
      {"lone CR and LF end lines", "key 1 2\rkey 3 4\nbreak",
       std::string("K\x01\x02K\x03\x04", 6) + "B" + end},
      {"empty script", "", end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = compile(c.script);
    EXPECT_EQ(r.compiled.error, nullptr) << r.compiled.error;
    EXPECT_EQ(r.records, c.records);
  }
}

// Final key is kept apart from the records.
TEST(Script, FinalKeyKeptApart) {
  const Result r = compile("key 1C 0D\r\nfinal 01 1B\r\n");
  EXPECT_EQ(r.records, std::string("K\x1C\x0D\0", 4));
  EXPECT_TRUE(r.compiled.hasFinal);
  EXPECT_EQ(r.compiled.finalScan, 0x01);
  EXPECT_EQ(r.compiled.finalAscii, 0x1B);
  EXPECT_FALSE(compile("key 1C 0D\r\n").compiled.hasFinal);
}

// Long text is split into records of 255 bytes.
TEST(Script, LongTextSplitRecords) {
  const std::string text(300, 'x');
  const Result r = compile("text " + text + "\r\n");
  EXPECT_EQ(r.records, "T\xFF" + std::string(255, 'x') + "T\x2D" + std::string(45, 'x') +
                           std::string(1, '\0'));
}

TEST(Script, ErrorsNameTheLine) {
  struct Case {
    std::string script;
    std::size_t line;
  };
  const std::vector<Case> cases = {
      {"key 1E", 1},
      {"key 1E 00 7", 1},
      {"key 123 00", 1},
      {"key G1 00", 1},
      {"key 1E,00", 1},
      {"final 01", 1},
      {"dump", 1},
      {"dump A B", 1},
      {"break now", 1},
      {"click", 1},
      {"click 7", 1},
      {"click 80 0", 1},
      {"click 0 25", 1},
      {"click 1000 1", 1},
      {"click -1 0", 1},
      {"click 7 19 3", 1},
      {"click 7,19", 1},
      {"click 0x1 2", 1},
      {"wheel 1 2", 1},
      {"wheel 1 2 left", 1},
      {"wheel 1 2 upward", 1},
      {"wheel 1 2 up down", 1},
      {"wheel 80 2 up", 1},
      {"key 1 2\r\nclick 3 4\r\nwheel 5 99 down\r\n", 3},
      {"press 1E 00", 1},
      {"keys 1E 00", 1},
      {"# ok\r\n\r\nkey 1 2\r\nbad", 4},
      {"key 1 2\rkey 3\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Result r = compile(c.script);
    EXPECT_NE(r.compiled.error, nullptr);
    EXPECT_EQ(r.compiled.errorLine, c.line);
  }
}

// Compiling in place gives the same records.
TEST(Script, CompilingInPlaceGives) {
  const std::string script = "text a\r\nkey 1E 00\r\ndump X\r\ntext " + std::string(600, 'q') +
                             "\r\n   break\r\nclick 5 6\r\ntext Z\ndump LONGNAME.SCR\r\n"
                             "wheel 0 0 down\r\nkey 1 1B";
  std::vector<std::uint8_t> buffer(script.begin(), script.end());
  buffer.push_back(0);
  const keyfeed::Compiled inPlace =
      keyfeed::compileScript(buffer.data(), script.size(), buffer.data());
  ASSERT_EQ(inPlace.error, nullptr);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<long>(inPlace.size)),
            compile(script).records);
}

// Typed text gets the scan codes of a us keyboard.
TEST(Script, TypedTextGetsScan) {
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> cases = {
      {'a', 0x1E}, {'A', 0x1E},  {'z', 0x2C},  {'q', 0x10},  {'1', 0x02}, {'!', 0x02},
      {'0', 0x0B}, {')', 0x0B},  {'=', 0x0D},  {'+', 0x0D},  {']', 0x1B}, {'`', 0x29},
      {'~', 0x29}, {'\\', 0x2B}, {'|', 0x2B},  {'/', 0x35},  {'?', 0x35}, {'"', 0x28},
      {' ', 0x39}, {'\t', 0x0F}, {0x85, 0x00}, {0x8A, 0x00}, {0x01, 0x00}};
  for (const auto& [ch, scan] : cases) EXPECT_EQ(keyfeed::usScanCode(ch), scan) << int(ch);
}

}  // namespace
