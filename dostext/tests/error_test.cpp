#include "dostext/errno_error.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace dostext;

TEST(DosError, ErrnoMapsToDosNumbers) {
  const struct {
    int err;
    int number;
  } cases[] = {
      {ENOENT, 2},   {ENOTDIR, 3}, {EMFILE, 4},  {ENFILE, 4},    {EACCES, 5},
      {EPERM, 5},    {EISDIR, 5},  {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101},
      {EROFS, 150},  {EIO, 162},   {EBUSY, 162},  {ENOMEM, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<int>(dosCodeFromErrno(c.err)), c.number) << "errno " << c.err;
}

TEST(DosError, MessagesOfTheErrorTable) {
  EXPECT_STREQ(dosMessage(DosCode::FileNotFound), "File not found");
  EXPECT_STREQ(dosMessage(DosCode::PathNotFound), "Path not found");
  EXPECT_STREQ(dosMessage(DosCode::AccessDenied), "Path/File access error");
  EXPECT_STREQ(dosMessage(DosCode::OutOfMemory), "Out of memory");
  EXPECT_EQ(static_cast<int>(DosCode::OutOfMemory), 7);
  EXPECT_STREQ(dosMessage(DosCode::DiskFull), "Disk full");
  EXPECT_STREQ(dosMessage(DosCode::InputPastEnd), "Input past end of file");
  EXPECT_STREQ(dosMessage(DosCode::IllegalFunctionCall), "Illegal function call");
}

// Carries number message and place.
TEST(DosError, CarriesNumberMessage) {
  try {
    throwErrno(ENOENT, "TSTHOST.MAC: open");
    FAIL() << "throwErrno returned";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), 2);
    EXPECT_STREQ(e.message(), "File not found");
    EXPECT_EQ(e.place(), "TSTHOST.MAC: open");
    EXPECT_STREQ(e.what(), "File not found (TSTHOST.MAC: open)");
  }
  EXPECT_STREQ(DosError(DosCode::DiskFull, "").what(), "Disk full");
}
