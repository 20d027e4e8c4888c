// The error number that OSPRIND.COM reports for an INT 21h call that failed. Freestanding.
#pragma once

#include <cstdint>

namespace osprind::dos {

inline constexpr int kCriticalErrorBase = 150;
inline constexpr std::uint16_t kFailOnCriticalError = 0x53;

// `ax` is what DOS returned with the carry set; `criticalPlusOne` what the INT 24h handler kept
// during the call (its error code plus one, 0 when it did not run). A critical error is
// 150 + its code (150 write-protected, 152 drive not ready, 162 general failure); a "fail on
// INT 24" whose code was not seen is taken as 150; any other number is DOS's own.
constexpr int errorNumber(std::uint16_t ax, unsigned criticalPlusOne) {
  if (criticalPlusOne != 0) return kCriticalErrorBase + static_cast<int>(criticalPlusOne - 1);
  return ax == kFailOnCriticalError ? kCriticalErrorBase : ax;
}

}  // namespace osprind::dos
