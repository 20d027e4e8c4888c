#include "hostfiles/host_file_rules.h"

#include <gtest/gtest.h>

#include <string>

using namespace hostfiles;

// QUELMAR's macro pass asks about these headers and OSPRIND removes their blocks: one rule.
TEST(MacroHeader, ColonNameThenSpaceOrEnd) {
  const struct {
    std::string line;
    std::string name;
    bool heads;
  } cases[] = {
      {":AYAPP 1", "AYAPP", true},
      {":AYAPP", "AYAPP", true},
      {":ayapp 2", "AYAPP", true},
      {":AyApp  x", "AYAPP", true},
      {":AYAPP 1", "ayapp", true},  // the name as typed
      {":AYAPP2 1", "AYAPP", false},
      {":AYAPP2", "AYAPP", false},
      {":AYAP 1", "AYAPP", false},
      {":XAYAPP 1", "AYAPP", false},
      {"AYAPP 1", "AYAPP", false},
      {" :AYAPP 1", "AYAPP", false},
      {":AYAPP\t1", "AYAPP", false},  // only a space ends the name
      {":", "AYAPP", false},
      {"5003 RUN OSPRIND TSTHOST.MAC :AYAPP", "AYAPP", false},
      {"", "AYAPP", false},
      {":\x82T\x82 3", "\x90T\x90", true},  // éTé: accented letters upper-cased too
      {":citt\x85 1", "CITTA", true},         // à upper-cased as the country table does
      {":AYAPP 1", "", false},                // an empty name heads no block
      {":", "", false},
      {": 5", "", false},
      {":X", "", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isHeaderOf(c.line, c.name), c.heads) << c.line << " / " << c.name;
    HeaderMatcher pieces(c.name);  // fed a byte at a time, as a line longer than a buffer
    for (const char byte : c.line) pieces.feed(std::string_view(&byte, 1));
    EXPECT_EQ(pieces.matches(), c.heads) << c.line << " / " << c.name << " in pieces";
  }
  EXPECT_TRUE(isBlockHeader(":"));
  EXPECT_FALSE(isBlockHeader(" :A"));
  EXPECT_FALSE(isBlockHeader(""));
}

// QUELMAR's cron pass asks about these lines and OSPRIND removes them: one rule for both.
TEST(CronEntry, AWordIsTheNameBlindToCase) {
  const struct {
    std::string line;
    std::string name;
    bool names;
  } cases[] = {
      {"* 01:00 AYAPP", "AYAPP", true},
      {"* 01:00 ayapp", "AYAPP", true},
      {"* 01:00 AYAPP", "ayapp", true},  // the name as typed
      {"AYAPP", "AYAPP", true},
      {"AYAPP * 01:00", "AYAPP", true},
      {"*  01:00  AYAPP  ", "AYAPP", true},  // runs of spaces make empty words
      {"* 01:00 AYAPP", "YAPP", false},      // the name inside another word
      {"* 01:00 ayapp2", "AYAPP", false},
      {"* 01:00 AYAP", "AYAPP", false},
      {"* 01:00\tAYAPP", "AYAPP", false},  // only spaces separate words
      {"* 01:00 citt\x85", "CITTA", true},  // à upper-cased as the country table does
      {"* 01:00 caf\x82", "CAF\x90", true},
      {"* 01:00 CAF\x90", "caf\x82", true},
      {"* 01:00 A B", "A B", false},  // a name with a space is no word
      {"* 02:30 BAYAPP", "AYAPP", false},
      {"* 02:30 AYAPP.", "AYAPP", false},
      {"xAYAPP AYAPPx", "AYAPP", false},
      {"", "AYAPP", false},
      {"a  b", "", false},
      {"x", "", false},
      {"", "", false},
      {" ", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isCronEntryOf(c.line, c.name), c.names) << c.line << " / " << c.name;
}
