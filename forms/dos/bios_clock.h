// The BIOS tick count: the timer's 1193182 Hz divided by 65536, counted from midnight.
#pragma once

#include <cstdint>

namespace forms::dos {

// The count wraps to 0 at midnight, after this many ticks.
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;

// The ticks that cover `ms` milliseconds, rounded up (a tick is about 55 ms).
constexpr std::uint32_t ticksFor(int ms) {
  if (ms <= 0) return 0;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(ms) * 1193182 + 65535999) /
                                    65536000);
}

// Ticks from `start` to `now`, across midnight too.
constexpr std::uint32_t ticksBetween(std::uint32_t start, std::uint32_t now) {
  return now >= start ? now - start : now + kTicksPerDay - start;
}

}  // namespace forms::dos
