// The line reader against the line rules: next(), next() with a length limit, nextView(),
// atEnd() with readLine(), and the byte access must all see the same lines. With the first
// input byte odd, the input is put behind a padding line that ends just short of the reader's
// 128 KiB block, so that CRs, LFs and 0x1A bytes fall on the block boundary.
#include <cstdint>
#include <string>
#include <vector>

#include "dostext/error.h"
#include "dostext/lines.h"
#include "fuzz_file.h"
#include "reference_rules.h"

using fuzzing::check;

namespace {

constexpr std::size_t kReaderBlock = 128 * 1024;

std::string layout(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size == 0 || (data[0] & 1) == 0) return bytes;
  const std::size_t shift = data[0] >> 1;  // 0..127 bytes before the boundary
  std::string padded(kReaderBlock - shift - 2, 'P');
  padded += "\r\n";
  return padded + bytes.substr(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = layout(data, size);
  const std::vector<std::string> expected = faults::referenceLines(bytes);
  fuzzing::writeInput(bytes);

  {
    dostext::LineReader reader(fuzzing::inputPath(), "next");
    std::string line;
    std::size_t i = 0;
    while (reader.next(line)) {
      check(i < expected.size() && line == expected[i]);
      ++i;
    }
    check(i == expected.size() && line.empty() && reader.atEnd());
  }
  {
    dostext::LineReader reader(fuzzing::inputPath(), "nextView");
    std::string_view line;
    std::size_t i = 0;
    while (reader.nextView(line)) {
      check(i < expected.size() && line == expected[i]);
      ++i;
    }
    check(i == expected.size());
  }
  {
    // With a length limit: the same lines up to the first that is longer, which is refused.
    const std::size_t limit = size == 0 ? 0 : data[size - 1] % 16;
    dostext::LineReader reader(fuzzing::inputPath(), "limit");
    std::string line;
    bool refused = false;
    std::size_t i = 0;
    try {
      while (reader.next(line, limit)) {
        check(i < expected.size() && expected[i].size() <= limit && line == expected[i]);
        ++i;
      }
    } catch (const dostext::LineTooLong&) {
      refused = true;
    }
    check(refused ? i < expected.size() && expected[i].size() > limit : i == expected.size());
    check(line.size() <= limit);
  }
  {
    dostext::LineReader reader(fuzzing::inputPath(), "readLine");
    std::size_t i = 0;
    while (!reader.atEnd()) {
      check(i < expected.size() && reader.readLine() == expected[i]);
      ++i;
    }
    check(i == expected.size());
    bool pastEnd = false;
    try {
      reader.readLine();
    } catch (const dostext::DosError& error) {
      pastEnd = error.code() == dostext::DosCode::InputPastEnd;
    }
    check(pastEnd);
  }
  {
    dostext::LineReader reader(fuzzing::inputPath(), "bytes");
    std::string seen;
    for (int b = reader.getByte(); b >= 0; b = reader.getByte()) seen.push_back(static_cast<char>(b));
    check(seen == bytes.substr(0, bytes.find('\x1A')));
    check(reader.peekByte() == -1);
  }
  return 0;
}
