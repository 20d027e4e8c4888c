#include "dostext/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "dostext/error.h"
#include "temp_dir.h"

using dostext::DosCode;
using dostext::DosError;
using dostext::Failure;
using dostext::isReadOnly;
using dostext::deleteFile;
using dostext::replaceFile;
using dostext::resolveDosName;
using dostext_test::readBytes;
using dostext_test::TempDir;
using dostext_test::writeBytes;

namespace {

mode_t modeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

}  // namespace

// Case blind component by component.
TEST(ResolveDosName, CaseBlindComponent) {
  TempDir dir;
  std::filesystem::create_directory("work");
  writeBytes("work/Lista.Lst", "x");
  writeBytes("TSTHOST.MAC", "m");
  writeBytes("both.txt", "lower");
  writeBytes("BOTH.TXT", "upper");
  const struct {
    const char* dos;
    const char* linux;
  } cases[] = {
      {"WORK\\LISTA.LST", "work/Lista.Lst"},
      {"work\\lista.lst", "work/Lista.Lst"},
      {"Work/LISTA.lst", "work/Lista.Lst"},
      {"WORK\\NEW.LST", "work/NEW.LST"},  // missing file: name as written
      {"NODIR\\X.LST", "NODIR/X.LST"},
      {"tsthost.mac", "TSTHOST.MAC"},
      {"both.txt", "both.txt"},  // an exact match wins
      {"BOTH.TXT", "BOTH.TXT"},
      {"Both.Txt", "BOTH.TXT"},  // otherwise the first of the case-blind matches, by name
      {".\\WORK\\lista.LST", "./work/Lista.Lst"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveDosName(c.dos), c.linux) << c.dos;
  const std::string absolute = (dir.path() / "WORK" / "LISTA.LST").string();
  EXPECT_EQ(resolveDosName(absolute), (dir.path() / "work" / "Lista.Lst").string());
}

// Renames over the target keeping its mode.
TEST(ReplaceFile, RenamesOverTargetKeeping) {
  TempDir dir;
  writeBytes("TSTHOST.MAC", "old");
  ::chmod("TSTHOST.MAC", 0640);
  writeBytes("File.Tmp", "new");
  replaceFile("File.Tmp", "TSTHOST.MAC", "replace");
  EXPECT_EQ(readBytes("TSTHOST.MAC"), "new");
  EXPECT_EQ(modeOf("TSTHOST.MAC"), 0640u);
  EXPECT_FALSE(std::filesystem::exists("File.Tmp"));
}

TEST(ReplaceFile, CreatesAMissingTarget) {
  TempDir dir;
  writeBytes("File.Tmp", "new");
  replaceFile("File.Tmp", "TSTHOST.CRN", "replace");
  EXPECT_EQ(readBytes("TSTHOST.CRN"), "new");
  EXPECT_FALSE(std::filesystem::exists("File.Tmp"));
}

// Refuses read only targets and directories.
TEST(ReplaceFile, RefusesReadOnlyTargets) {
  TempDir dir;
  writeBytes("RO.MAC", "old");
  ::chmod("RO.MAC", 0444);
  std::filesystem::create_directory("DIR.MAC");
  for (const char* target : {"RO.MAC", "DIR.MAC"}) {
    writeBytes("File.Tmp", "result");
    try {
      replaceFile("File.Tmp", target, "replace");
      ADD_FAILURE() << target << " replaced";
    } catch (const DosError& e) {
      EXPECT_EQ(e.code(), DosCode::AccessDenied) << target;
      EXPECT_EQ(e.place(), "replace");
      EXPECT_EQ(e.failure(), Failure::Replace);
    }
    EXPECT_EQ(readBytes("File.Tmp"), "result");
  }
  EXPECT_EQ(readBytes("RO.MAC"), "old");
  EXPECT_EQ(modeOf("RO.MAC"), 0444u);
  EXPECT_TRUE(isReadOnly("RO.MAC"));
  EXPECT_TRUE(isReadOnly("DIR.MAC"));
  EXPECT_FALSE(isReadOnly("File.Tmp"));
  EXPECT_FALSE(isReadOnly("MISSING.MAC"));
  EXPECT_TRUE(std::filesystem::is_directory("DIR.MAC"));
}

// Missing work copy is file not found.
TEST(ReplaceFile, MissingWorkCopyFile) {
  TempDir dir;
  writeBytes("TSTHOST.MAC", "old");
  try {
    replaceFile("File.Tmp", "TSTHOST.MAC", "replace");
    FAIL() << "replaced from a missing work copy";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), DosCode::FileNotFound);
  }
  EXPECT_EQ(readBytes("TSTHOST.MAC"), "old");
}

TEST(DeleteFile, DeletesAndRefusesAsDos) {
  TempDir dir;
  writeBytes("a.txt", "x");
  deleteFile("a.txt", "del");
  EXPECT_FALSE(std::filesystem::exists("a.txt"));
  writeBytes("ro.txt", "x");
  ::chmod("ro.txt", 0444);
  const struct {
    const char* path;
    DosCode code;
  } cases[] = {{"a.txt", DosCode::FileNotFound}, {"ro.txt", DosCode::AccessDenied}};
  for (const auto& c : cases) {
    try {
      deleteFile(c.path, "del");
      ADD_FAILURE() << c.path << " deleted";
    } catch (const DosError& e) {
      EXPECT_EQ(e.code(), c.code) << c.path;
    }
  }
  EXPECT_TRUE(std::filesystem::exists("ro.txt"));
}
