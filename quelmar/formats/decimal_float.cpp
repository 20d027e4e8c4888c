// The digits become a fraction of two big integers scaled by a power of two so that its
// quotient holds the float's 24 bits and at least one more; the remainder tells a tie from a
// value just above it.
#include "decimal_float.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quelmar {

namespace {

// Significant digits kept: a value halfway between two floats has at most 113 of them, so
// digits past these only tell a tie from a value above it, which `sticky` keeps.
constexpr std::size_t kKeptDigits = 200;
// Beyond these decimal exponents of the leading digit nothing but infinity or 0 is near.
constexpr int kLargestLead = 38;
constexpr int kSmallestLead = -46;

// An unsigned integer of any length, in 32-bit limbs, least significant first.
class Big {
 public:
  explicit Big(std::uint32_t value = 0) {
    if (value != 0) limbs_.push_back(value);
  }
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  void shiftLeft(int bits) {
    if (limbs_.empty() || bits == 0) return;
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
    const int rest = bits % 32;
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  int bitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(32 * (limbs_.size() - 1)) + std::bit_width(limbs_.back());
  }
  bool isZero() const { return limbs_.empty(); }
  friend bool operator>=(const Big& a, const Big& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() > b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] > b.limbs_[i];
    return true;
  }
  // *this -= other, where *this >= other
  void subtract(const Big& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t digit = std::int64_t{limbs_[i]} - borrow -
                           (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
      borrow = digit < 0 ? 1 : 0;
      if (digit < 0) digit += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(digit);
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// The float m * 2^e for m < 2^24; m < 2^23 only with e = -149 (a denormal).
float floatOf(std::uint64_t m, int e) {
  if (m == 0) return 0.0f;
  if (m < (std::uint64_t{1} << 23)) return std::bit_cast<float>(static_cast<std::uint32_t>(m));
  const int biased = e + 150;
  if (biased >= 255) return std::numeric_limits<float>::infinity();
  return std::bit_cast<float>((static_cast<std::uint32_t>(biased) << 23) |
                              static_cast<std::uint32_t>(m & 0x7FFFFF));
}

}  // namespace

float nearestFloat(std::string_view whole, std::string_view fraction) {
  std::string digits = std::string(whole) + std::string(fraction);
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0.0f;
  // value = digits * 10^exponent, the digits without their leading zeros
  int exponent = -static_cast<int>(fraction.size());
  digits.erase(0, first);
  const int lead = static_cast<int>(digits.size()) - 1 + exponent;
  if (lead > kLargestLead) return std::numeric_limits<float>::infinity();
  if (lead < kSmallestLead) return 0.0f;
  bool sticky = false;
  if (digits.size() > kKeptDigits) {
    sticky = digits.find_first_not_of('0', kKeptDigits) != std::string::npos;
    exponent += static_cast<int>(digits.size() - kKeptDigits);
    digits.resize(kKeptDigits);
  }
  Big num;
  for (const char digit : digits) num.multiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
  for (int i = 0; i < exponent; ++i) num.multiplyAdd(10, 0);
  Big den(1);
  for (int i = 0; i < -exponent; ++i) den.multiplyAdd(10, 0);

  // value * 2^-scale lies in [2^24, 2^26)
  const int scale = num.bitLength() - den.bitLength() - 25;
  if (scale < 0)
    num.shiftLeft(-scale);
  else
    den.shiftLeft(scale);
  std::uint64_t q = 0;
  for (int bit = 26; bit >= 0; --bit) {
    Big part = den;
    part.shiftLeft(bit);
    if (num >= part) {
      num.subtract(part);
      q |= std::uint64_t{1} << bit;
    }
  }
  sticky = sticky || !num.isZero();

  // keep 24 bits, or fewer for a denormal, rounding the dropped ones to nearest, ties to even
  int drop = std::bit_width(q) - 24;
  if (scale + drop < -149) drop = -149 - scale;
  if (drop >= 40) return 0.0f;
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  const std::uint64_t dropped = q & ((half << 1) - 1);
  std::uint64_t m = q >> drop;
  if (dropped > half || (dropped == half && (sticky || (m & 1) != 0))) ++m;
  int e = scale + drop;
  if (m == (std::uint64_t{1} << 24)) {
    m >>= 1;
    ++e;
  }
  return floatOf(m, e);
}

}  // namespace quelmar
