// The shared pass of both OSPRIND builds over texts in memory, with read buffers from a few
// bytes up: whatever the buffer size, the lines kept must be those of the line and removal
// rules written out on their own (reference_rules.h), each followed by CR LF. Small buffers
// make every line a long one, read twice, and put CR LF pairs across buffer ends.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reference_rules.h"
#include "removal_run.h"

namespace {

using hostfiles::HostFile;
using osprind::removal::Buffer;
using osprind::removal::Step;

class MemoryFiles {
 public:
  static constexpr bool kSkipsPlainLines = true;
  static constexpr bool kCopiesKeptBytes = false;
  MemoryFiles(std::string text, std::size_t readSize, std::size_t writeSize)
      : text_(std::move(text)), read_(readSize), write_(writeSize) {}

  bool read(char* into, std::size_t max, std::size_t& got) {
    got = std::min(max, text_.size() - pos_);
    text_.copy(into, got, pos_);
    pos_ += got;
    ++reads_;
    return reads_ != failReadAt;
  }
  bool seek(std::uint64_t offset) {
    pos_ = static_cast<std::size_t>(offset);
    return true;
  }
  bool writeTemp(const char* data, std::size_t size) {
    out.append(data, size);
    return out.size() < failWritesFrom;
  }
  void setError(int number) { error_ = number; }
  Buffer readBuffer() { return {read_.data(), read_.size()}; }
  Buffer writeBuffer() { return {write_.data(), write_.size()}; }

  std::string out;
  int failReadAt = -1;
  std::size_t failWritesFrom = std::string::npos;

 private:
  std::string text_;
  std::size_t pos_ = 0;
  int reads_ = 0;
  int error_ = 0;
  std::vector<char> read_, write_;
};

// The same files for a pass that takes every line on its own, as OSPRIND.COM does.
struct LineByLineFiles : MemoryFiles {
  using MemoryFiles::MemoryFiles;
  static constexpr bool kSkipsPlainLines = false;
};

// Files that copy kept bytes from the named file, as the kernel does for the Linux program:
// what lands in File.Tmp is the named file's bytes at the offset the pass gives, so a wrong
// offset shows as wrong output.
struct KernelCopyFiles : MemoryFiles {
  KernelCopyFiles(std::string text, std::size_t readSize, std::size_t writeSize)
      : MemoryFiles(text, readSize, writeSize), named_(std::move(text)) {}
  static constexpr bool kCopiesKeptBytes = true;
  bool writeKept(std::uint64_t offset, std::string_view bytes) {
    if (offset + bytes.size() > named_.size()) return false;
    return writeTemp(named_.data() + offset, bytes.size());
  }

 private:
  std::string named_;
};

// The pass alone; File.Tmp's bytes are then in files.out.
template <class Files>
Step copy(Files& files, HostFile file, const std::string& name) {
  hostfiles::removal::LineFilter filter(file, name);
  osprind::removal::TempWriter<Files> out(files, files.writeBuffer());
  const Step step = osprind::removal::CopyPass<Files>(files, filter, out).run();
  return step == Step::None && !out.flush() ? Step::CloseTemp : step;
}

std::string expected(const std::string& text, HostFile file, const std::string& name) {
  const std::vector<std::string> lines = faults::referenceLines(text);
  std::string upper = name;
  if (file == HostFile::Macro && !upper.empty() && upper[0] == ':') upper.erase(0, 1);
  return faults::joinCrLf(file == HostFile::Macro ? faults::keptMacroLines(lines, upper)
                                                  : faults::keptCronLines(lines, upper));
}

template <class Files>
void expectSameAsReference(const std::string& text, const std::string& name) {
  for (const HostFile file : {HostFile::Macro, HostFile::Cron})
    for (const std::size_t size : {2, 3, 5, 8, 64, 100, 4096}) {
      Files files(text, size, size < 8 ? 3 : 16);
      ASSERT_EQ(copy(files, file, name), Step::None);
      ASSERT_EQ(files.out, expected(text, file, name))
          << "buffer " << size << (file == HostFile::Macro ? " macro" : " cron") << " name "
          << name << (Files::kSkipsPlainLines ? " stretches" : " line by line") << " text "
          << ::testing::PrintToString(text);
    }
}

void expectSameAsReference(const std::string& text, const std::string& name) {
  expectSameAsReference<MemoryFiles>(text, name);
  expectSameAsReference<LineByLineFiles>(text, name);
  expectSameAsReference<KernelCopyFiles>(text, name);
}

}  // namespace

// Keeps what the rules keep whatever the buffer size.
TEST(CopyPass, AnyBufferSize) {
  const std::string longLine(300, 'q');
  const std::vector<std::string> texts = {
      "",
      "\x1A",
      ":AYAPP 1\r\n2 X\r\n:B 1\r\n3 Y\r\n",
      ":B 1\r\n" + longLine + " AYAPP\r\n:AYAPP 1\r\n" + longLine + "\r\n:C\r\n" + longLine,
      ":AYAPP " + longLine + "\r\nx\r\n:AYAPP2 " + longLine + "\r\ny\r\n",
      "* 1 AYAPP\r* 2 ayapp\r\n* 3 BAYAPP\r\r\n\r\n",
      ":B\r\nkept\r\n\x1A:AYAPP\r\nafter\r\n",
      ":AYAPP 1\n1 UL D\n:OTHER 2\n1 X\n",  // first line end a lone LF: a Unix text
      ":OTHER 1\r\n2 A\n:AYAPP 1\r\n",       // a DOS text: the lone LF is part of a line
      ":AYAPP\r\n" + longLine + "\r",
      longLine + "\r\n" + longLine + "\r" + longLine + "\n" + longLine,
  };
  for (const std::string& text : texts)
    for (const char* name : {":AYAPP", "ayapp", ""}) expectSameAsReference(text, name);
}

// Random texts agree with the reference.
TEST(CopyPass, RandomTextsAgree) {
  std::mt19937 random(1134);
  const char alphabet[] = {':', 'A', 'Y', 'P', 'a', ' ', '\r', '\n', 'x', '\x85', '\x1A'};
  std::uniform_int_distribution<int> pick(0, sizeof alphabet - 1);
  std::uniform_int_distribution<int> length(0, 60);
  for (int i = 0; i < 300; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) {
      const char c = alphabet[pick(random)];
      if (c != '\x1A' || pick(random) == 0) text += c;  // an end of text now and then
    }
    expectSameAsReference(text, i % 2 ? ":AYAPP" : "A");
  }
}

// Long texts of whole lines, mostly CR LF, for the stretches of plain lines taken at once.
// Random macro files agree with the reference.
TEST(CopyPass, RandomMacroFilesAgree) {
  std::mt19937 random(2026);
  const char* pieces[] = {":AYAPP 1\r\n", ":B 1\r\n", "2 CONNECT BBSNODE\r\n", "\r\n",
                          " 30  +SAY YU FILE1.ZIP\r\n", "x\n:y\r\n", "lone cr\r",
                          ":AYAPP2\r\n", "5000 DISC\r\n", "6 +WAITSTRING 60 (5000) >\r\n"};
  std::uniform_int_distribution<int> pick(0, 99);
  for (int i = 0; i < 60; ++i) {
    std::string text;
    for (int n = 0; n < 120; ++n) {
      const int p = pick(random);
      const int plain[] = {2, 4, 8, 9};
      text += pieces[p < 80 ? plain[p % 4] : p % 10];  // plain lines most of the time
    }
    expectSameAsReference(text, ":AYAPP");
  }
}

TEST(CopyPass, FailuresNameTheirStep) {
  const std::string text = ":B 1\r\n" + std::string(100, 'b') + "\r\n:AYAPP 1\r\nx\r\n";
  MemoryFiles readFails(text, 16, 16);
  readFails.failReadAt = 3;
  EXPECT_EQ(copy(readFails, HostFile::Macro, ":AYAPP"), Step::ReadHost);
  MemoryFiles writeFails(text, 16, 16);
  writeFails.failWritesFrom = 20;
  EXPECT_EQ(copy(writeFails, HostFile::Macro, ":AYAPP"), Step::WriteTemp);
  MemoryFiles lastWriteFails(":B 1\r\nshort\r\n", 4096, 4096);
  lastWriteFails.failWritesFrom = 0;
  EXPECT_EQ(copy(lastWriteFails, HostFile::Macro, ":AYAPP"), Step::CloseTemp);
}
