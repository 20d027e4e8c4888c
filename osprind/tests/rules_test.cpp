#include "rules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace osprind;

TEST(CommandTail, SplitsLikeDos) {
  const struct {
    std::vector<std::string> args;
    std::string file, macro;
  } cases[] = {
      {{"TSTHOST.MAC", ":AYAPP"}, "TSTHOST.MAC", ":AYAPP"},
      {{"TSTHOST.CRN", "AYAPP", "extra"}, "TSTHOST.CRN", "AYAPP"},
      {{"TSTHOST.CRN AYAPP"}, "TSTHOST.CRN", "AYAPP"},        // one argv word, split at the space
      {{"TSTHOST.CRN", "AY APP"}, "TSTHOST.CRN", "AY"},        // a space inside cuts the name
      {{"\tTSTHOST.CRN\x01", "AYAPP  "}, "TSTHOST.CRN", "AYAPP"},  // any byte up to 0x20
      {{"", "TSTHOST.MAC", "", ":X"}, "TSTHOST.MAC", ":X"},
      {{"tsthost.mac"}, "tsthost.mac", ""},
      {{}, "", ""},
      {{"\x85:\xFF"}, "\x85:\xFF", ""},  // bytes above 0x7F are not separators
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandTail(c.args);
    EXPECT_EQ(line.fileName, c.file);
    EXPECT_EQ(line.macroName, c.macro);
  }
}

TEST(HostFile, ExactNameAfterUpperCasing) {
  EXPECT_EQ(hostFileOf("TSTHOST.CRN"), HostFile::Cron);
  EXPECT_EQ(hostFileOf("tsthost.crn"), HostFile::Cron);
  EXPECT_EQ(hostFileOf("TstHost.Mac"), HostFile::Macro);
  for (const char* other : {"", "TSTHOST", "TSTHOST.MA", "C:TSTHOST.MAC", ".\\TSTHOST.MAC",
                            "TSTHOST.MAC ", "TSTHOST.BAK", "XTSTHOST.CRN"})
    EXPECT_EQ(hostFileOf(other), HostFile::Unknown) << other;
}

TEST(SearchedName, ColonOnlyStrippedForTheMacroFile) {
  EXPECT_EQ(searchedName(HostFile::Macro, ":ayapp"), "AYAPP");
  EXPECT_EQ(searchedName(HostFile::Macro, "ayapp"), "AYAPP");
  EXPECT_EQ(searchedName(HostFile::Macro, ":"), "");
  EXPECT_EQ(searchedName(HostFile::Cron, ":ayapp"), ":AYAPP");
  // accented letters as QUELMAR upper-cases them: à 0x85 has no capital in code page 437
  EXPECT_EQ(searchedName(HostFile::Cron, "\x85x"), "AX");
  EXPECT_EQ(searchedName(HostFile::Cron, "\x82t\x81"), "\x90T\x9A");
}

TEST(MacroHeader, NameThenSpaceOrEnd) {
  const struct {
    const char* line;
    bool matches;
  } cases[] = {
      {":AYAPP 1", true},   {":AYAPP", true},        {":ayapp 2", true},  {":AyApp  x", true},
      {":AYAPP2 1", false}, {":AYAPP2", false},      {":AYAP 1", false},  {":XAYAPP 1", false},
      {"AYAPP 1", false},   {" :AYAPP 1", false},    {":AYAPP\t1", false}, {":", false},
      {"5003 RUN OSPRIND TSTHOST.MAC :AYAPP", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isHeaderOf(c.line, "AYAPP"), c.matches) << c.line;
  EXPECT_FALSE(isHeaderOf(":AYAPP 1", ""));
  EXPECT_FALSE(isHeaderOf(":", ""));
  EXPECT_TRUE(isBlockHeader(":"));
  EXPECT_FALSE(isBlockHeader(" :A"));
}

TEST(CronEntry, OneWordEqualsTheName) {
  const struct {
    const char* line;
    bool matches;
  } cases[] = {
      {"* 02:30 AYAPP", true},  {"AYAPP", true},          {"ayapp", true},
      {"* 02:30  AYAPP ", true}, {"AYAPP other", true},   {"* 02:30 AYAPP2", false},
      {"* 02:30 BAYAPP", false}, {"* 02:30 AYAPP.", false}, {"", false},
      {"*\tAYAPP", false},       {"xAYAPP AYAPPx", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isCronEntryOf(c.line, "AYAPP"), c.matches) << c.line;
  EXPECT_FALSE(isCronEntryOf("a  b", ""));
  EXPECT_FALSE(isCronEntryOf("", ""));
}

namespace {

std::vector<std::string> filtered(HostFile file, const std::string& name,
                                  const std::vector<std::string>& lines) {
  LineFilter filter(file, name);
  std::vector<std::string> kept;
  for (const auto& line : lines)
    if (filter.keep(line)) kept.push_back(line);
  return kept;
}

}  // namespace

// QUELMAR writes the cron entry with the name upper-cased, accented letters included, and the
// closing lines pass the name as typed: the remover must still find the entry and the block.
TEST(AccentedName, EntryAndBlockFoundAsQuelmarWritesThem) {
  const std::string typed = "citt\x85";
  EXPECT_EQ(filtered(HostFile::Cron, typed, {"* 02:30 CITTA", "* 03:00 CITTI"}),
            (std::vector<std::string>{"* 03:00 CITTI"}));
  EXPECT_EQ(filtered(HostFile::Macro, ":" + typed,
                     {":citt\x85 1", "2 CONNECT BBS", ":other 1", "2 CONNECT X"}),
            (std::vector<std::string>{":other 1", "2 CONNECT X"}));
}

TEST(LineFilter, MacroFileDropsExactlyTheNamedBlock) {
  const std::vector<std::string> file = {
      "; before any block",
      ":BYAPP 1", "2 CONNECT bbs", "",
      ":AYAPP 1", "", "2 CONNECT BBSNODE", "5003 RUN OSPRIND TSTHOST.MAC :AYAPP",
      ":AYAPP2 2", "2 CONNECT x", "3 +SAY :AYAPP here",
      ":CYAPP 2", "5003 RUN OSPRIND TSTHOST.MAC :AYAPP",
      ":ayapp 3", "dropped too",
  };
  const std::vector<std::string> kept = {
      "; before any block",
      ":BYAPP 1", "2 CONNECT bbs", "",
      ":AYAPP2 2", "2 CONNECT x", "3 +SAY :AYAPP here",
      ":CYAPP 2", "5003 RUN OSPRIND TSTHOST.MAC :AYAPP",
  };
  EXPECT_EQ(filtered(HostFile::Macro, ":AYAPP", file), kept);
  EXPECT_EQ(filtered(HostFile::Macro, "ayapp", file), kept);
  EXPECT_EQ(filtered(HostFile::Macro, "", file), file);
  EXPECT_EQ(filtered(HostFile::Macro, ":", file), file);
  EXPECT_EQ(filtered(HostFile::Unknown, "AYAPP", file), file);
}

TEST(LineFilter, CronFileDropsTheEntriesOfTheName) {
  const std::vector<std::string> file = {"* 02:30 AYAPP", "* 03:00 ayapp", "* 04:00 BYAPP",
                                         "* 05:00 AYAPP2", ":AYAPP", ""};
  EXPECT_EQ(filtered(HostFile::Cron, "AYAPP", file),
            (std::vector<std::string>{"* 04:00 BYAPP", "* 05:00 AYAPP2", ":AYAPP", ""}));
  EXPECT_EQ(filtered(HostFile::Cron, "", file), file);
}
