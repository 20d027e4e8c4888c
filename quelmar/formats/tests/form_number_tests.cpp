#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "form_number.h"

namespace quelmar {
namespace {

TEST(FormNumber, ReadsAndRoundsHalfToEven) {
  struct Case {
    std::string text;
    int value;
  };
  const Case cases[] = {
      {"30", 30},
      {"", 0},
      {"abc", 0},
      {"-5", -5},
      {"+7", 7},
      {"2.5", 2},
      {"3.5", 4},
      {"2.6", 3},
      {"2.4", 2},
      {"-2.5", -2},
      {"-3.5", -4},
      {"-2.6", -3},
      {"0.5", 0},
      {"1.5", 2},
      {".5", 0},
      {".51", 1},
      {"-.7", -1},
      {"2.50000000000000000001", 3},
      {"2.5000", 2},
      {"1 0", 10},
      {" \t\r\n42", 42},
      {"- 1 . 5", -2},
      {"4\r\n2", 42},
      {"12abc", 12},
      {"1.2.3", 1},
      {"--5", 0},
      {"5-3", 5},
      {"1E3", 1},
      {"1e3", 1},
      {"1D2", 1},
      {"&H10", 0},
      {"0x10", 0},
      {"007", 7},
      {"-0", 0},
      {"-0.4", 0},
      {".", 0},
      {"-", 0},
      {"32767", 32767},
      {"-32768", -32768},
      {"32767.4", 32767},
      {"-32768.5", -32768},
      {"-32767.5", -32768},
      {"0000000000000000000000012", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(wholeNumberFromText(c.text), c.value) << c.text;
}

// Outside signed 16 bit is refused.
TEST(FormNumber, OutsideSigned16Bit) {
  for (const std::string text : {"32768", "32767.5", "-32769", "-32768.6", "99999999999999999999",
                                 "-1000000000000", "40000.1"})
    EXPECT_EQ(wholeNumberFromText(text), std::nullopt) << text;
}

}  // namespace
}  // namespace quelmar
