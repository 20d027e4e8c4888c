// The Linux program's kernel copy of kept lines: whatever the kernel does with the copy (copies
// it, refuses it for the pair of files, copies part of it, copies nothing, fails), File.Tmp
// must end up with exactly the kept lines, or the run must stop with the writing step's error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "linux_files.h"
#include "reference_rules.h"
#include "removal_run.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using osprind::LinuxFiles;

int gCalls = 0;
int gErrno = 0;

ssize_t realCopy(int in, off_t* inOffset, int out, off_t* outOffset, std::size_t length,
                 unsigned flags) {
  ++gCalls;
  return ::copy_file_range(in, inOffset, out, outOffset, length, flags);
}

ssize_t shortCopy(int in, off_t* inOffset, int out, off_t* outOffset, std::size_t length,
                  unsigned flags) {
  ++gCalls;
  return ::copy_file_range(in, inOffset, out, outOffset, length < 5000 ? length : 5000, flags);
}

ssize_t copiesNothing(int, off_t*, int, off_t*, std::size_t, unsigned) {
  ++gCalls;
  return 0;
}

ssize_t fails(int, off_t*, int, off_t*, std::size_t, unsigned) {
  ++gCalls;
  errno = gErrno;
  return -1;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// About 1 MiB of blocks shaped like QUELMAR's, so that the kept lines before the removed block
// fill whole read buffers.
std::string macroText() {
  std::string text;
  for (int b = 0; text.size() < 1024 * 1024; ++b)
    text += ":M" + std::to_string(b) + " 2\r\n1 UL D\r\n2 CONNECT BBSNODE\r\n 30  +SAY YU FILE" +
            std::to_string(b) + ".ZIP\r\n5000 DISC\r\n5003 RUN OSPRIND TSTHOST.MAC :M" +
            std::to_string(b) + "\r\n";
  return text;
}

class KernelCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls = 0;
    std::ofstream(dir_ / "TSTHOST.MAC", std::ios::binary) << text_;
  }

  int run(LinuxFiles::CopyRange copy) {
    LinuxFiles files(copy, LinuxFiles::KernelCopy::Always);
    ::testing::internal::CaptureStdout();
    const int code = osprind::removal::runOsprind(files, "TSTHOST.MAC :M4000");
    said_ = ::testing::internal::GetCapturedStdout();
    return code;
  }

  std::string kept() const {
    return faults::joinCrLf(faults::keptMacroLines(faults::referenceLines(text_), "M4000"));
  }

  const std::string text_ = macroText();
  test_support::CurrentScratchDir dir_{"kernel-copy"};
  std::string said_;
};

// Kept lines are the same whatever the kernel copies.
TEST_F(KernelCopy, KeptLinesSameKernel) {
  for (const auto copy : {&realCopy, &shortCopy, &copiesNothing}) {
    SetUp();
    EXPECT_EQ(run(copy), 0) << said_;
    EXPECT_GT(gCalls, copy == &shortCopy ? 50 : 0);
    EXPECT_TRUE(readAll(dir_ / "TSTHOST.MAC") == kept());
    EXPECT_FALSE(fs::exists(dir_ / "File.Tmp"));
  }
}

// A refusal for these files is asked once and the lines are written.
TEST_F(KernelCopy, RefusalAskedOnce) {
  for (const int refusal : {EXDEV, EINVAL, ENOSYS, EOPNOTSUPP}) {
    SetUp();
    gErrno = refusal;
    EXPECT_EQ(run(&fails), 0) << said_;
    EXPECT_EQ(gCalls, 1) << refusal;
    EXPECT_TRUE(readAll(dir_ / "TSTHOST.MAC") == kept()) << refusal;
  }
}

// A failing copy stops the run at the writing step.
TEST_F(KernelCopy, FailingCopyStopsRun) {
  gErrno = EIO;
  EXPECT_NE(run(&fails), 0);
  EXPECT_NE(said_.find(" at 0002:0002."), std::string::npos) << said_;
  EXPECT_TRUE(readAll(dir_ / "TSTHOST.MAC") == text_);
  EXPECT_EQ(gCalls, 1);
}

}  // namespace
