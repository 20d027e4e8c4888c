// The line index of the multi-line box against a plain scan of the text after every edit.
#include "../src/text_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace forms {
namespace {

// Line starts found the slow way: after a CR, or after the LF of a CR LF pair.
std::vector<std::size_t> scanStarts(const std::string& text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') continue;
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    starts.push_back(i + 1);
  }
  return starts;
}

std::vector<std::size_t> indexStarts(const TextLines& lines) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < lines.lineCount(); ++i) starts.push_back(lines.lineStart(i));
  return starts;
}

TEST(TextLines, LineEndsAndLengths) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {""}},
      {"abc", {"abc"}},
      {"a\rb", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r", {"a", ""}},
      {"a\r\n", {"a", ""}},
      {"\r\r\n\r", {"", "", "", ""}},
      {"a\nb", {"a\nb"}},
      {"a\n\rb", {"a\n", "b"}},
  };
  for (const auto& c : cases) {
    TextLines t;
    t.assign(c.text);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < t.lineCount(); ++i)
      got.push_back(t.text().substr(t.lineStart(i), t.lineLength(i)));
    EXPECT_EQ(got, c.lines) << testing::PrintToString(std::string(c.text));
  }
}

// Edits keep the index as a full scan would find it.
TEST(TextLines, EditsKeepIndexFullScan) {
  // few distinct bytes, so that CR, LF and CR LF meet and part in every way
  const char alphabet[] = {'\r', '\n', 'a', 'b'};
  std::mt19937 random(20261220);
  TextLines lines;
  std::string model;
  for (int round = 0; round < 4000; ++round) {
    const std::size_t from = model.empty() ? 0 : random() % (model.size() + 1);
    const std::size_t length =
        model.empty() ? 0 : random() % std::min<std::size_t>(4, model.size() - from + 1);
    std::string with;
    for (std::size_t n = random() % 4; n > 0; --n) with.push_back(alphabet[random() % 4]);
    lines.replace(from, length, with);
    model.replace(from, length, with);
    ASSERT_EQ(lines.text(), model);
    const std::vector<std::size_t> starts = scanStarts(model);
    ASSERT_EQ(indexStarts(lines), starts) << "round " << round;
    for (std::size_t pos = 0, line = 0; pos <= model.size(); ++pos) {
      while (line + 1 < starts.size() && starts[line + 1] <= pos) ++line;
      ASSERT_EQ(lines.lineOf(pos), line) << "round " << round << " offset " << pos;
    }
    if (model.size() > 200) {
      model.clear();
      lines.assign("");
    }
  }
}

TEST(TextLines, LineOfAnOffset) {
  TextLines t;
  t.assign("ab\r\ncd\re");
  EXPECT_EQ(t.lineOf(0), 0u);
  EXPECT_EQ(t.lineOf(2), 0u);  // at the CR: still the first line's end
  EXPECT_EQ(t.lineOf(4), 1u);
  EXPECT_EQ(t.lineOf(6), 1u);
  EXPECT_EQ(t.lineOf(7), 2u);
  EXPECT_EQ(t.lineOf(8), 2u);
}

}  // namespace
}  // namespace forms
