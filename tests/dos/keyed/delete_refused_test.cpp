// A host file that cannot be deleted, met by OSPRIND.COM and by QUELMAR.EXE's `create`, which
// both delete it with INT 21h 41h before renaming their work copy to its name: both end with
// 5, the host file unchanged and the work copy holding the result. Two ways of refusing:
// DOS's own for a read-only file (ROATTR.COM keeps the attribute that DOSBox does not), and
// DOSBox's for a file that its host refuses to delete (an immutable file), which DOSBox answers
// with 2, "file not found", while the file stays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dosbox.h"
#include "fault_support.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kMacroFile = ":BYAPP 1\r\n1 X\r\n:AYAPP 1\r\n2 Y\r\n";
const std::string kKeptByOsprind = ":BYAPP 1\r\n1 X\r\n";

// Sets or clears the immutable flag of `path`; false where the file system or the caller's
// rights do not allow it (it needs CAP_LINUX_IMMUTABLE).
bool setImmutable(const fs::path& path, bool immutable) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

// The files made immutable, made deletable again before the scratch folder goes.
class Immutable {
 public:
  ~Immutable() {
    for (const fs::path& path : paths_) setImmutable(path, false);
  }
  bool add(const fs::path& path) {
    if (!setImmutable(path, true)) return false;
    paths_.push_back(path);
    return true;
  }

 private:
  std::vector<fs::path> paths_;
};

class DeleteRefused : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"O", "Q"}) {
      fs::create_directories(drive_ / folder);
      faults::writeBytes(drive_ / folder / "TSTHOST.MAC", kMacroFile);
    }
    fs::copy_file(fs::path(STATION_DIR) / "QUELMAR.CFG", drive_ / "Q" / "QUELMAR.CFG");
    fs::copy_file(OSPRIND_COM, drive_ / "OSPRIND.COM");
    fs::copy_file(QUELMAR_EXE, drive_ / "QUELMAR.EXE");
  }

  // OSPRIND.COM in O and `QUELMAR create` in Q, after `before` in each folder.
  void runBoth(const std::string& before) {
    std::vector<std::string> batch;
    for (const char* folder : {"O", "Q"}) {
      batch.push_back(std::string("CD \\") + folder);
      if (!before.empty()) batch.push_back(before);
    }
    batch.insert(batch.end(), {"CD \\O", "C:\\OSPRIND.COM TSTHOST.MAC :AYAPP >C:\\OUT\\O.TXT",
                               "CALL C:\\EL.BAT O", "CD \\Q",
                               "C:\\QUELMAR.EXE create --yes A.ZIP >C:\\OUT\\Q.TXT",
                               "CALL C:\\EL.BAT Q", "CD \\"});
    ASSERT_TRUE(dos::runBatch(drive_.path(), batch)) << "DOSBox did not run the batch";
  }

  void expectTheSameRefusal() {
    EXPECT_EQ(dos::exitCodeOf(drive_.path(), "O"), 5);
    EXPECT_EQ(faults::readBytes(drive_ / "OUT" / "O.TXT"),
              "Osprind for TstHost\r\nUsage ; TSTHOST.[CRN,MAC] MacroName\r\n"
              "Runtime error 005 at 0003:0003.\r\n");
    EXPECT_EQ(faults::readBytes(drive_ / "O" / "TSTHOST.MAC"), kMacroFile);
    EXPECT_EQ(faults::readBytes(drive_ / "O" / "FILE.TMP"), kKeptByOsprind);

    EXPECT_EQ(dos::exitCodeOf(drive_.path(), "Q"), 5);
    EXPECT_EQ(faults::readBytes(drive_ / "OUT" / "Q.TXT"), "") << "nothing was written";
    EXPECT_EQ(faults::readBytes(drive_ / "Q" / "TSTHOST.MAC"), kMacroFile);
  }

  test_support::ScratchDir drive_{"delete-refused"};
};

TEST_F(DeleteRefused, ReadOnly) {
  fs::copy_file(ROATTR_COM, drive_ / "ROATTR.COM");
  runBoth("C:\\ROATTR.COM TSTHOST.MAC >NUL");
  expectTheSameRefusal();
}

TEST_F(DeleteRefused, ByDosBoxsHost) {
  Immutable immutable;
  if (!immutable.add(drive_ / "O" / "TSTHOST.MAC") || !immutable.add(drive_ / "Q" / "TSTHOST.MAC"))
    GTEST_SKIP() << "cannot make a file immutable here (needs CAP_LINUX_IMMUTABLE)";
  runBoth("");
  expectTheSameRefusal();
  const std::optional<std::string> workCopy = faults::readBytes(drive_ / "Q" / "TSTMAC.BAK");
  ASSERT_TRUE(workCopy) << "the rehearsal stopped QUELMAR.EXE before the station's files";
  EXPECT_EQ(workCopy->rfind(":BYAPP 1\r\n1 X\r\n:AYAPP ", 0), 0u) << *workCopy;
}

}  // namespace
