// The standard streams: numbers and text go out as bytes, standard output is held until it
// is flushed, standard error is not, and a failed write is reported once, as a DosError;
// under DOS the lines end in CR LF.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos_text_ends.h"
#include "dostext/text_output.h"
#include "temp_dir.h"

using dostext::DosCode;
using dostext::DosError;
using dostext::StandardStream;
using dostext_test::readBytes;
using dostext_test::TempDir;

namespace {

// Points descriptor `handle` at `path` while it lives.
class Redirected {
 public:
  Redirected(int handle, const char* path) : handle_(handle), saved_(::dup(handle)) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, handle);
    ::close(fd);
  }
  ~Redirected() {
    ::dup2(saved_, handle_);
    ::close(saved_);
  }

 private:
  int handle_;
  int saved_;
};

// Output is held until flushed error goes at once.
TEST(StandardStream, OutputHeld) {
  TempDir dir;
  {
    const Redirected out(StandardStream::kOutput, "out.txt");
    const Redirected err(StandardStream::kError, "err.txt");
    StandardStream output(StandardStream::kOutput, "standard output");
    StandardStream error(StandardStream::kError, "standard error");
    output << "macro " << 42 << ", " << -7L << ' ' << std::size_t{3} << std::string("\r\n");
    error << "Error " << 101 << '\n';
    EXPECT_EQ(readBytes("out.txt"), "");
    EXPECT_EQ(readBytes("err.txt"), "Error 101\n");
    output.flush();
    EXPECT_EQ(readBytes("out.txt"), "macro 42, -7 3\r\n");
    // past the buffer, output goes out without a flush
    const std::string big(5000, 'x');
    output << big;
    EXPECT_EQ(readBytes("out.txt").size(), 16 + big.size());
  }
}

// A full disk is reported once by flush.
TEST(StandardStream, FullDiskReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const Redirected out(StandardStream::kOutput, "/dev/full");
  StandardStream output(StandardStream::kOutput, "quelmar create: standard output");
  output << std::string(5000, 'x') << "more";
  try {
    output.flush();
    FAIL() << "no error";
  } catch (const DosError& error) {
    EXPECT_EQ(error.code(), DosCode::DiskFull);
    EXPECT_EQ(error.place(), "quelmar create: standard output");
  }
  EXPECT_NO_THROW(output.flush());
}

}  // namespace

namespace {

// An lf alone gets its cr and a cr lf stays one.
TEST(DosTextEnds, LfAloneGetsCrAndCrLf) {
  using dostext::dos::withDosLineEnds;
  EXPECT_EQ(withDosLineEnds("quelmar 1.5\n", '\0'), "quelmar 1.5\r\n");
  EXPECT_EQ(withDosLineEnds("a\r\nb\n\nc", '\0'), "a\r\nb\r\n\r\nc");
  EXPECT_EQ(withDosLineEnds("\nx", '\r'), "\nx");  // the CR went out with the write before
  EXPECT_EQ(withDosLineEnds("\nx", 'a'), "\r\nx");
  EXPECT_EQ(withDosLineEnds("a\rb", '\0'), "a\rb");
}

}  // namespace
