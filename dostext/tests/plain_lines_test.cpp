#include "dostext/plain_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hostfiles/host_file_rules.h"

namespace {

using dostext::StoppingHeaders;

// The stop looked for one byte at a time, which the vector steps must agree with.
std::size_t stopByteByByte(const std::string& bytes, std::size_t from, std::size_t to,
                           StoppingHeaders headers) {
  for (std::size_t at = from; at + 1 < to; ++at) {
    if (bytes[at] == '\r' && bytes[at + 1] != '\n') return at;
    if (bytes[at] == '\n' && bytes[at + 1] == ':' &&
        (at + 2 == to || dostext::stops(headers, bytes[at + 2])))
      return at + 1;
  }
  return from < to ? to - 1 : from;
}

}  // namespace

// Every byte that upper-cases as a name's first letter lets that name's headers stop a stretch.
// Headers of a name stop for every form of its first letter.
TEST(PlainLines, HeadersNameStopEveryForm) {
  for (int first = 1; first < 256; ++first) {
    const StoppingHeaders headers = dostext::headersOfNameStarting(static_cast<char>(first));
    for (int byte = 0; byte < 256; ++byte) {
      const bool sameLetter =
          hostfiles::sameLetterCp437(static_cast<char>(byte), static_cast<char>(first));
      EXPECT_TRUE(!sameLetter || dostext::stops(headers, static_cast<char>(byte)))
          << first << ' ' << byte;
    }
  }
  const StoppingHeaders ayapp = dostext::headersOfNameStarting('a');
  EXPECT_FALSE(dostext::stops(ayapp, 'M'));
  EXPECT_FALSE(dostext::stops(ayapp, ' '));
  EXPECT_TRUE(dostext::stops(ayapp, '\x85'));  // an accented a
}

// Texts of line ends, colons and letters, stops near every place a step of the scan begins or
// ends, and every end of the bytes: the scan stops where the byte-by-byte rule does, with
// vectors and line by line.
TEST(PlainLines, StopsWhereByteByteRule) {
  const std::string alphabet = "\r\n\r\n:aAMx\x85 ";
  std::uint32_t seed = 12345;
  const auto nextRandom = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  const StoppingHeaders kinds[] = {StoppingHeaders{}, dostext::headersOfNameStarting('A'),
                                   dostext::headersOfNameStarting('\x82')};
  for (int text = 0; text < 300; ++text) {
    std::string bytes;
    const std::size_t plain = nextRandom() % 150;  // CR LF lines before the first odd byte
    while (bytes.size() < plain) bytes += (nextRandom() % 4 == 0) ? "\r\n" : "xyz";
    const std::size_t size = bytes.size() + nextRandom() % 60;
    while (bytes.size() < size) bytes += alphabet[nextRandom() % alphabet.size()];
    for (const StoppingHeaders headers : kinds)
      for (std::size_t from = 0; from < 3 && from <= bytes.size(); ++from)
        for (std::size_t to = from; to <= bytes.size(); ++to) {
          const std::size_t expected = stopByteByByte(bytes, from, to, headers);
          ASSERT_EQ(dostext::plainUpTo<16>(bytes.data(), from, to, headers), expected)
              << "text " << text << " from " << from << " to " << to;
          ASSERT_EQ(dostext::plainUpTo<32>(bytes.data(), from, to, headers), expected)
              << "text " << text << " from " << from << " to " << to << " (32 at a time)";
          ASSERT_EQ(dostext::plainUpToByLine(bytes.data(), from, to, headers), expected)
              << "text " << text << " from " << from << " to " << to << " (line by line)";
        }
  }
}
