#include "dostext/line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dostext/lines.h"
#include "temp_dir.h"

namespace {

// A Unix text whose lines grow by one byte, ending in turn at LF, CR and CR LF: its line ends
// fall at every distance from where each search begins, lone CRs far from the next LF included.
struct GrowingLines {
  std::string text = "\n";  // a lone LF first: a Unix text
  std::vector<std::string> lines{""};
  GrowingLines() {
    const char* ends[] = {"\n", "\r", "\r\n"};
    for (std::size_t n = 1; n <= 600; ++n) {
      lines.emplace_back(n, static_cast<char>('a' + n % 26));
      text += lines.back() + ends[n % 3];
    }
  }
};

}  // namespace

// Finds each line end at any distance.
TEST(LineEnds, FindsEachLineEndAny) {
  const GrowingLines unix;
  dostext::LineEnds ends;
  std::vector<std::string> found;
  std::string_view rest = unix.text;
  while (!rest.empty()) {
    const dostext::LineEnds::Found end = ends.find(rest, true);
    ASSERT_NE(end.endLength, 0u) << "after " << found.size() << " lines";
    found.emplace_back(rest.substr(0, end.length));
    rest.remove_prefix(end.length + end.endLength);
  }
  EXPECT_TRUE(ends.unixText());
  EXPECT_EQ(found, unix.lines);

  dostext_test::TempDir dir;
  dostext_test::writeBytes("in.txt", unix.text);
  dostext::LineReader reader("in.txt", "test");
  std::vector<std::string> read;
  for (std::string line; reader.next(line);) read.push_back(line);
  EXPECT_EQ(read, unix.lines);
}
