// ROATTR.COM in DOSBox: ROPROBE.COM's calls on read-only files are answered as DOS answers them
// (refused with 5 where DOS refuses; the rest by DOSBox), the names on ROATTR's command line are
// read-only from the start, and the files left are those DOS would leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "dosbox.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string textOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Refuses what dos refuses on read only files.
TEST(Roattr, RefusesWhatDosRefuses) {
  const test_support::ScratchDir drive("roattr");
  fs::copy_file(ROATTR_COM, drive.path() / "ROATTR.COM");
  fs::copy_file(ROPROBE_COM, drive.path() / "ROPROBE.COM");
  fs::create_directories(drive.path() / "PROBE");
  dos::writeText(drive.path() / "PROBE" / "C.TXT", "kept\r\n");
  dos::Options options;
  options.timeLimit = std::chrono::seconds(60);
  ASSERT_TRUE(dos::runBatch(
      drive.path(),
      {"CD PROBE", "C:\\ROATTR.COM C.TXT NONE.TXT >C:\\OUT\\ROATTR.TXT", "CALL C:\\EL.BAT ROATTR",
       "C:\\ROATTR.COM >C:\\OUT\\AGAIN.TXT", "CALL C:\\EL.BAT AGAIN",
       "C:\\ROPROBE.COM >C:\\OUT\\PROBE.TXT", "CALL C:\\EL.BAT PROBE"},
      options));

  EXPECT_EQ(dos::exitCodeOf(drive.path(), "ROATTR"), 1);
  EXPECT_EQ(textOf(drive.path() / "OUT" / "ROATTR.TXT"),
            "ROATTR: installed\r\nROATTR: cannot make NONE.TXT read-only\r\n");
  EXPECT_EQ(dos::exitCodeOf(drive.path(), "AGAIN"), 0) << "a second ROATTR finds the first";
  EXPECT_EQ(textOf(drive.path() / "OUT" / "AGAIN.TXT"), "");
  EXPECT_EQ(dos::exitCodeOf(drive.path(), "PROBE"), 0);
  EXPECT_EQ(textOf(drive.path() / "OUT" / "PROBE.TXT"),
            "delete C: error 5\r\n"
            "create A: ok\r\n"
            "set A read-only: ok\r\n"
            "attributes of a.txt: ok read-only\r\n"
            "find A*.*: ok read-only\r\n"
            "find next: error 18\r\n"
            "find ..\\PROBE\\A.TXT: ok read-only\r\n"
            "open A to read: ok\r\n"
            "open A to write: error 5\r\n"
            "open A to read and write: error 5\r\n"
            "extended open A to read: ok\r\n"
            "extended open A to write: error 5\r\n"
            "extended replace A: error 5\r\n"
            "create over A: error 5\r\n"
            "create new A: error 80\r\n"
            "delete A: error 5\r\n"
            "rename A to B: ok\r\n"
            "attributes of A: error 2\r\n"
            "attributes of .\\b.txt: ok read-only\r\n"
            "create A again: ok\r\n"
            "delete B: error 5\r\n"
            "set B writable: ok\r\n"
            "attributes of B: ok writable\r\n"
            "find B: ok writable\r\n"
            "delete B again: ok\r\n"
            "make SUB: ok\r\n"
            "create over SUB: error 5\r\n"
            "extended replace SUB: error 5\r\n"
            "set a missing file read-only: error 2\r\n");

  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(drive.path() / "PROBE")) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    left.push_back(name + (entry.is_directory() ? "/" : " " + std::to_string(entry.file_size())));
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"A.TXT 0", "C.TXT 6", "SUB/"}));
}

}  // namespace
