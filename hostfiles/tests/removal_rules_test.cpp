#include "hostfiles/removal_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace hostfiles;
using namespace hostfiles::removal;

TEST(CommandTail, SplitsLikeDos) {
  const struct {
    std::string_view tail;
    std::string_view file, macro;
  } cases[] = {
      {"TSTHOST.MAC :AYAPP", "TSTHOST.MAC", ":AYAPP"},
      {"TSTHOST.CRN AYAPP extra", "TSTHOST.CRN", "AYAPP"},
      {"TSTHOST.CRN AY APP", "TSTHOST.CRN", "AY"},                // a space inside cuts the name
      {"\tTSTHOST.CRN\x01 AYAPP  ", "TSTHOST.CRN", "AYAPP"},      // any byte up to 0x20
      {" TSTHOST.MAC  :X", "TSTHOST.MAC", ":X"},
      {"tsthost.mac", "tsthost.mac", ""},
      {"", "", ""},
      {"\x85:\xFF", "\x85:\xFF", ""},  // bytes above 0x7F are not separators
  };
  for (const auto& c : cases) {
    const TailWords words = splitCommandTail(c.tail);
    EXPECT_EQ(words.fileName, c.file) << c.tail;
    EXPECT_EQ(words.macroName, c.macro) << c.tail;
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

// Colon only stripped for the macro file.
TEST(SearchedName, ColonStrippedForMac) {
  EXPECT_EQ(searchedName(HostFile::Macro, ":ayapp"), "ayapp");
  EXPECT_EQ(searchedName(HostFile::Macro, "ayapp"), "ayapp");
  EXPECT_EQ(searchedName(HostFile::Macro, "::a"), ":a");
  EXPECT_EQ(searchedName(HostFile::Macro, ":"), "");
  EXPECT_EQ(searchedName(HostFile::Cron, ":ayapp"), ":ayapp");
}

namespace {

std::vector<std::string> filtered(HostFile file, const std::string& name,
                                  const std::vector<std::string>& lines) {
  LineFilter filter(file, name);  // `name` outlives the filter
  std::vector<std::string> kept;
  for (const auto& line : lines)
    if (filter.keep(line)) kept.push_back(line);
  return kept;
}

}  // namespace

// QUELMAR writes the cron entry with the name upper-cased, accented letters included, and the
// closing lines pass the name as typed: the remover must still find the entry and the block.
// Entry and block found as quelmar writes them.
TEST(AccentedName, FoundAsWritten) {
  const std::string typed = "citt\x85";
  EXPECT_EQ(filtered(HostFile::Cron, typed, {"* 02:30 CITTA", "* 03:00 CITTI"}),
            (std::vector<std::string>{"* 03:00 CITTI"}));
  EXPECT_EQ(filtered(HostFile::Macro, ":" + typed,
                     {":citt\x85 1", "2 CONNECT BBS", ":other 1", "2 CONNECT X"}),
            (std::vector<std::string>{":other 1", "2 CONNECT X"}));
}

// Macro file drops exactly the named block.
TEST(LineFilter, MacroFileDropsExactly) {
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

// Cron file drops the entries of the name.
TEST(LineFilter, CronFileDropsEntriesName) {
  const std::vector<std::string> file = {"* 02:30 AYAPP", "* 03:00 ayapp", "* 04:00 BYAPP",
                                         "* 05:00 AYAPP2", ":AYAPP", ""};
  EXPECT_EQ(filtered(HostFile::Cron, "AYAPP", file),
            (std::vector<std::string>{"* 04:00 BYAPP", "* 05:00 AYAPP2", ":AYAPP", ""}));
  EXPECT_EQ(filtered(HostFile::Cron, "", file), file);
}
