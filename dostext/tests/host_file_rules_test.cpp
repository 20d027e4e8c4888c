#include "dostext/host_file_rules.h"

#include <gtest/gtest.h>

#include <string>

using namespace dostext;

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
      {"x", "", false},
      {"", "", false},
      {" ", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isCronEntryOf(c.line, c.name), c.names) << c.line << " / " << c.name;
}
