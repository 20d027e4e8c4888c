// A decimal number's text as the nearest single-precision value, ties to even, computed
// exactly with integers of any length: the same on every platform, with no C library under it.
#pragma once

#include <string_view>

namespace quelmar {

// The value of `whole`.`fraction` (decimal digits only, either may be empty). A value too
// large for single precision gives infinity; one nearer to 0 than to the smallest float, 0.
float nearestFloat(std::string_view whole, std::string_view fraction);

}  // namespace quelmar
