// Whole numbers typed into the form's number fields (Secondi, Ritardo).
#pragma once

#include <optional>
#include <string_view>

namespace quelmar {

// Reads `text` as a decimal number and rounds it to the nearest whole number, a half to the
// even neighbour (2.5 -> 2, 3.5 -> 4). Spaces, tabs, CR and LF are skipped wherever they
// stand ("1 0" is 10); then a sign, digits and one decimal point are read up to the first
// character that cannot continue the number, so "abc" is 0 and "1E3" is 1. Empty when the
// result does not fit a signed 16-bit number.
std::optional<int> wholeNumberFromText(std::string_view text);

}  // namespace quelmar
