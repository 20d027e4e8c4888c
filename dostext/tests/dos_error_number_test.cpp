// The DOS layer's number for a call that INT 24h failed: the critical error behind it, as the
// error table names it.
#include "dostext/critical_error.h"

#include <gtest/gtest.h>

#include "dostext/delete_refusal.h"
#include "dostext/error.h"

namespace {

using dostext::DosCode;
using dostext::criticalErrorOfExtended;

// The extended error gives the critical error of the table.
TEST(DosCriticalError, FromExtendedError) {
  struct Case {
    std::uint16_t extended;
    int number;
  };
  for (const Case c : {Case{19, static_cast<int>(DosCode::WriteProtected)},
                       Case{21, static_cast<int>(DosCode::DriveNotReady)},
                       Case{31, static_cast<int>(DosCode::GeneralFailure)},
                       Case{0, static_cast<int>(DosCode::WriteProtected)},
                       Case{18, static_cast<int>(DosCode::WriteProtected)},
                       Case{32, static_cast<int>(DosCode::WriteProtected)}}) {
    EXPECT_EQ(criticalErrorOfExtended(c.extended), c.number) << c.extended;
  }
}

// A delete answered "not found" while the file stays was refused; the file is looked for only
// after that answer.
// Not found for a file still there is access denied.
TEST(DosDeleteError, StillThereIsDenied) {
  struct Case {
    int answered;
    bool stillThere;
    int number;
    int asked;
  };
  for (const Case c : {Case{2, true, 5, 1}, Case{2, false, 2, 1}, Case{5, true, 5, 0},
                       Case{3, false, 3, 0}, Case{152, true, 152, 0}, Case{0, true, 0, 0}}) {
    int asked = 0;
    const int number = dostext::deleteErrorNumber(c.answered, [&] {
      ++asked;
      return c.stillThere;
    });
    EXPECT_EQ(number, c.number) << c.answered << (c.stillThere ? ", still there" : ", gone");
    EXPECT_EQ(asked, c.asked) << c.answered;
  }
}

}  // namespace
