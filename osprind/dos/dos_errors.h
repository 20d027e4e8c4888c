// The error number that OSPRIND.COM reports for an INT 21h call that failed. Freestanding.
#pragma once

#include <cstdint>

#include "dostext/critical_error.h"

namespace osprind::dos {

// `ax` is what DOS returned with the carry set; `criticalPlusOne` what the INT 24h handler kept
// during the call (its error code plus one, 0 when it did not run). A critical error is
// numbered by dostext/critical_error.h; a "fail on INT 24" whose code was not seen is taken as
// 150; any other number is DOS's own.
constexpr int errorNumber(std::uint16_t ax, unsigned criticalPlusOne) {
  if (criticalPlusOne != 0) return dostext::criticalErrorNumber(criticalPlusOne - 1);
  return ax == dostext::kFailedOnCriticalError ? dostext::criticalErrorNumber(0) : ax;
}

}  // namespace osprind::dos
