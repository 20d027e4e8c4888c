// The error number the DOS file layer reports for an INT 21h call that failed. Freestanding,
// so that Linux tests hold it to the error table.
#pragma once

#include <cstdint>

#include "dostext/error.h"

namespace dostext::dos {

// What DOS returns in AX when INT 24h answered "fail" to a critical error.
inline constexpr std::uint16_t kFailedOnCriticalError = 0x53;

// The critical error behind such a call, from DOS's extended error (INT 21h 59h): extended
// errors 19 to 31 are the critical errors 0 to 12, reported as 150 plus the code (150
// write-protected, 152 not ready, 162 general failure); one not seen is taken as 150.
constexpr int criticalErrorNumber(std::uint16_t extended) {
  constexpr std::uint16_t first = 19;
  constexpr std::uint16_t last = 31;
  constexpr int base = static_cast<int>(DosCode::WriteProtected);
  return extended < first || extended > last ? base : base + (extended - first);
}

}  // namespace dostext::dos
