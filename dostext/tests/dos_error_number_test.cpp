// The DOS layer's number for a call that INT 24h failed: the critical error behind it, as the
// error table names it.
#include <gtest/gtest.h>

#include "dos_error_number.h"

namespace {

using dostext::DosCode;
using dostext::dos::criticalErrorNumber;

TEST(DosCriticalError, TheExtendedErrorGivesTheCriticalErrorOfTheTable) {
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
    EXPECT_EQ(criticalErrorNumber(c.extended), c.number) << c.extended;
  }
}

}  // namespace
