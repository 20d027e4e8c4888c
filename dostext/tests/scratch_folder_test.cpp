#include "dostext/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "dostext/files.h"
#include "temp_dir.h"

using dostext::ScratchFolder;
using dostext_test::readBytes;
using dostext_test::TempDir;
using dostext_test::writeBytes;

// The copies are found case-blind and keep their bytes and read-only state; a folder in the
// way of a file stays a folder; names that are not there are left out.
// Copies what the current folder holds and is removed after.
TEST(ScratchFolder, CopiesWhatCurrent) {
  TempDir dir;
  writeBytes("tsthost.mac", ":A 1\r\n");
  writeBytes("TSTHOST.CRN", "* 01:00 A\r\n");
  ::chmod("TSTHOST.CRN", 0444);
  std::filesystem::create_directory("TSTMAC.BAK");
  std::string path;
  {
    const ScratchFolder scratch({"TSTHOST.MAC", "TSTHOST.CRN", "TSTMAC.BAK", "TSTCRN.BAK"},
                                "trial");
    path = scratch.path();
    scratch.runInside([] {
      EXPECT_EQ(readBytes("tsthost.mac"), ":A 1\r\n");
      EXPECT_EQ(readBytes("TSTHOST.CRN"), "* 01:00 A\r\n");
      EXPECT_TRUE(dostext::isReadOnly("TSTHOST.CRN"));
      EXPECT_TRUE(std::filesystem::is_directory("TSTMAC.BAK"));
      EXPECT_FALSE(std::filesystem::exists("TSTCRN.BAK"));
    });
    EXPECT_TRUE(std::filesystem::exists("tsthost.mac"));  // back in the folder of the test
    EXPECT_THROW(scratch.runInside([] { throw std::runtime_error("stop"); }), std::runtime_error);
    EXPECT_TRUE(std::filesystem::exists("tsthost.mac"));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A stand-in of headers only: those of the name, as the line rules find them, and nothing else.
// A stand in holds only the headers of the name.
TEST(ScratchFolder, StandInHeadersOnly) {
  TempDir dir;
  std::string plain;
  while (plain.size() < 300 * 1024) plain += "2 CONNECT BBSNODE\r\n";
  writeBytes("TSTHOST.MAC", "; s\r\n:AYAPP 1\r\n" + plain + ":OTHER\n:AYAPP 2\r\n:ayapp\r\n" +
                                plain + ":AYAPPX 1\r\n:AYAPP 3\r");
  ::chmod("TSTHOST.MAC", 0444);
  const ScratchFolder scratch(
      std::vector<dostext::ScratchFile>{{"TSTHOST.MAC", "AYAPP"}, {"TSTHOST.CRN", {}}}, "trial");
  scratch.runInside([] {
    EXPECT_EQ(readBytes("TSTHOST.MAC"), "\r\n:AYAPP 1\r\n:ayapp\r\n:AYAPP 3\r\n");
    EXPECT_TRUE(dostext::isReadOnly("TSTHOST.MAC"));
    EXPECT_FALSE(std::filesystem::exists("TSTHOST.CRN"));
  });
}

// A stand-in of no lines: the empty line alone, read-only as the file is.
// A stand in of no lines holds the empty line.
TEST(ScratchFolder, StandInOfNoLines) {
  TempDir dir;
  writeBytes("TSTHOST.MAC", ":AYAPP 1\r\n1 UL D\r\n");
  ::chmod("TSTHOST.MAC", 0444);
  const ScratchFolder scratch(std::vector<dostext::ScratchFile>{{"TSTHOST.MAC", "AYAPP", true}},
                              "trial");
  scratch.runInside([] {
    EXPECT_EQ(readBytes("TSTHOST.MAC"), "\r\n");
    EXPECT_TRUE(dostext::isReadOnly("TSTHOST.MAC"));
  });
}
