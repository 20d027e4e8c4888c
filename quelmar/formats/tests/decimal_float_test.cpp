// The nearest float of a decimal text, against the C++ library's from_chars, which rounds
// exactly too: the ties and the values just beside them, denormals, the edges of the range,
// long texts, and random ones.
#include "decimal_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace {

// from_chars's answer for the text, with its out-of-range answers as infinity or 0.
float reference(const std::string& text) {
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range)
    value = text.find_first_not_of("0.") < text.find('.') ? INFINITY : 0.0f;
  return value;
}

float ours(const std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return quelmar::nearestFloat(text, {});
  return quelmar::nearestFloat(std::string_view(text).substr(0, point),
                               std::string_view(text).substr(point + 1));
}

void expectSame(const std::string& text) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(ours(text)), std::bit_cast<std::uint32_t>(reference(text)))
      << text;
}

// Matches from chars at the hard places.
TEST(NearestFloat, MatchesCharsHardPlaces) {
  const std::string cases[] = {
      "0", "000", ".", "1", "1.", ".5", "0.5", "1.5", "2.5", "1.49999999", "16777216",
      "16777217",           // a tie: to the even 16777216
      "16777219",           // a tie: to the even 16777220
      "16777217.000000001", // just past the tie: up
      "16777216.999999999",
      "340282346638528859811704183484516925440",   // the largest float
      "340282356779733661637539395458142568447",   // just below the tie with 2^128: stays
      "340282356779733661637539395458142568448",   // the tie with 2^128: infinity
      "999999999999999999999999999999999999999",
      "0.000000000000000000000000000000000000011754943508222875",  // the smallest normal
      "0.0000000000000000000000000000000000000000000014012984643248170709",  // smallest float
      "0.00000000000000000000000000000000000000000000070064923216240853546",  // half of it
      "0.00000000000000000000000000000000000000000000070064923216240853547",
      "0.0000000000000000000000000000000000000000000007",
      "0.000000000000000000000000000000000000000000001",
      "0.1", "0.2", "0.3", "3.4028235", "1.17549435", "123456789012345678901234567890",
  };
  for (const std::string& text : cases) expectSame(text);
  expectSame(std::string(60, '9'));
  expectSame("0." + std::string(60, '0') + "1");
  expectSame(std::string(45, '0') + "1");
  // a tie whose last digit comes after the kept ones: the digits past them still count
  expectSame("16777217." + std::string(300, '0') + "1");
  expectSame("16777217." + std::string(300, '0'));
}

// Matches from chars on random texts.
TEST(NearestFloat, MatchesCharsOnRandom) {
  std::mt19937 random(20261221);
  std::uniform_int_distribution<int> digit(0, 9), length(1, 45), where(0, 45);
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    const int n = length(random);
    for (int j = 0; j < n; ++j) text += static_cast<char>('0' + digit(random));
    const int point = where(random);
    if (point <= n) text.insert(static_cast<std::size_t>(point), ".");
    if (i % 2 == 0) text = "0." + std::string(static_cast<std::size_t>(where(random)), '0') + text;
    if (text.find('.') != text.rfind('.')) text.erase(text.rfind('.'), 1);
    expectSame(text);
  }
}

}  // namespace
