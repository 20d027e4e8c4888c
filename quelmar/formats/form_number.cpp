#include "form_number.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quelmar {

namespace {

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the text as the number reader sees it: skipped characters left out.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  char peek() {
    while (pos_ < text_.size() && isSkipped(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void take() { ++pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<int> wholeNumberFromText(std::string_view text) {
  // Larger magnitudes cannot round into range; the cap keeps the sum from overflowing.
  constexpr std::int64_t kCap = 1'000'000;
  Scanner in(text);

  bool negative = false;
  if (in.peek() == '-' || in.peek() == '+') {
    negative = in.peek() == '-';
    in.take();
  }
  std::int64_t whole = 0;
  for (; isDigit(in.peek()); in.take()) whole = std::min(kCap, whole * 10 + (in.peek() - '0'));

  // The fraction decides the rounding only through its first digit and whether any later
  // digit is non-zero: the value is rounded exactly, as typed.
  int firstFraction = 0;
  bool restNonZero = false;
  if (in.peek() == '.') {
    in.take();
    if (isDigit(in.peek())) {
      firstFraction = in.peek() - '0';
      in.take();
    }
    for (; isDigit(in.peek()); in.take()) restNonZero = restNonZero || in.peek() != '0';
  }

  const bool aboveHalf = firstFraction > 5 || (firstFraction == 5 && restNonZero);
  const bool exactHalf = firstFraction == 5 && !restNonZero;
  if (aboveHalf || (exactHalf && whole % 2 == 1)) ++whole;

  const std::int64_t value = negative ? -whole : whole;
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace quelmar
