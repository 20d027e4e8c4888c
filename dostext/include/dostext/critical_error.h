// The number a DOS call is reported with when INT 24h failed it on a critical error, one rule
// for QUELMAR.EXE and OSPRIND.COM: 150 plus the critical error code (150 write-protected, 152
// drive not ready, 162 general failure), as the error table numbers them. Freestanding, for the
// 16-bit DOS build too.
#pragma once

#include <cstdint>

namespace dostext {

inline constexpr int kCriticalErrorBase = 150;

// What DOS returns in AX when INT 24h answered "fail" to a critical error.
inline constexpr std::uint16_t kFailedOnCriticalError = 0x53;

// `code` is the critical error code that INT 24h is given (the low byte of DI).
constexpr int criticalErrorNumber(unsigned code) {
  return kCriticalErrorBase + static_cast<int>(code);
}

// The critical error behind such a call, from DOS's extended error (INT 21h 59h): extended
// errors 19 to 31 are the critical errors 0 to 12; one not seen is taken as 150.
constexpr int criticalErrorOfExtended(std::uint16_t extended) {
  constexpr std::uint16_t first = 19;
  constexpr std::uint16_t last = 31;
  return criticalErrorNumber(extended < first || extended > last ? 0u : extended - first);
}

}  // namespace dostext
