#include "dostext/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "dostext/files.h"
#include "temp_dir.h"

using dostext::ScratchFolder;
using dostext_test::readBytes;
using dostext_test::TempDir;
using dostext_test::writeBytes;

// The copies are found case-blind and keep their bytes and read-only state; a folder in the
// way of a file stays a folder; names that are not there are left out.
TEST(ScratchFolder, CopiesWhatTheCurrentFolderHoldsAndIsRemovedAfter) {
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
