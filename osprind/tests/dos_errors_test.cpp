// The error numbers of OSPRIND.COM for failed DOS calls: DOSBox raises no critical errors, so
// the INT 24h side is checked here.
#include "dos/dos_errors.h"

#include <gtest/gtest.h>

// Critical errors are 150 plus their code.
TEST(DosErrorNumber, CriticalErrors150Plus) {
  const struct {
    std::uint16_t ax;
    unsigned criticalPlusOne;
    int number;
  } cases[] = {
      {0x53, 1, 150},    // write-protected disk
      {0x53, 3, 152},    // drive not ready
      {0x53, 13, 162},   // general failure
      {0x1D, 3, 152},    // whatever DOS returns after a failed critical error
      {0x53, 0, 150},    // a fail without the handler's code
      {2, 0, 2},         // file not found
      {5, 0, 5},         // access denied
      {4, 0, 4},         // too many open files
  };
  for (const auto& c : cases)
    EXPECT_EQ(osprind::dos::errorNumber(c.ax, c.criticalPlusOne), c.number)
        << c.ax << " " << c.criticalPlusOne;
}
