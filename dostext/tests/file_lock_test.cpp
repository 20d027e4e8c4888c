#include "dostext/file_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dostext/error.h"
#include "dostext/guarded_rewrite.h"
#include "temp_dir.h"

using dostext::DosCode;
using dostext::DosError;
using dostext::Failure;
using dostext::FileLock;
using dostext::identityOf;
using dostext::WorkCopyLock;
using dostext_test::readBytes;
using dostext_test::TempDir;
using dostext_test::writeBytes;
using namespace std::chrono_literals;

namespace {

// The place of the error when `lock` gave up waiting, or "" when it got the lock.
template <typename Lock>
std::string placeWhenGivingUp(const std::string& path, std::chrono::milliseconds wait) {
  try {
    Lock lock(path, "waiting for " + path, wait);
  } catch (const DosError& error) {
    EXPECT_EQ(error.code(), DosCode::AccessDenied);
    EXPECT_EQ(error.failure(), Failure::Lock);
    return error.place();
  }
  return "";
}

}  // namespace

// A missing file is covered by its folder's lock, which also keeps out the writers of the
// folder's other files while it is held, and is kept out by them.
// Writers of one file or of a missing file wait for each other.
TEST(FileLock, WritersOneFileOrMissing) {
  const struct {
    bool heldExists;
    const char* second;
    bool waits;
  } cases[] = {
      {true, "TSTHOST.MAC", true},  {true, "TSTHOST.CRN", false}, {true, "MISSING.CFG", true},
      {false, "TSTHOST.MAC", true}, {false, "TSTHOST.CRN", true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeBytes("TSTHOST.CRN", "c\r\n");
    if (c.heldExists) writeBytes("TSTHOST.MAC", "m\r\n");
    const FileLock held("TSTHOST.MAC", "held");
    EXPECT_EQ(held.identity().exists, c.heldExists);
    const auto start = std::chrono::steady_clock::now();
    const std::string place = placeWhenGivingUp<FileLock>(c.second, 60ms);
    const auto waited = std::chrono::steady_clock::now() - start;
    if (c.waits) {
      EXPECT_EQ(place, std::string("waiting for ") + c.second) << c.second;
      EXPECT_GE(waited, 60ms) << c.second;
    } else {
      EXPECT_EQ(place, "") << c.second;
    }
  }
}

// Is free once released and notes the identity.
TEST(FileLock, FreeOnceReleasedAndNotes) {
  TempDir dir;
  writeBytes("TSTHOST.MAC", "m\r\n");
  FileLock first("TSTHOST.MAC", "first");
  first.release();
  const FileLock second("TSTHOST.MAC", "second", 0ms);
  EXPECT_EQ(second.identity(), identityOf("TSTHOST.MAC", "now"));
  EXPECT_EQ(second.identity().size, 3);
}

// A writer that renamed its work copy over the file while we waited has replaced what we
// waited for: the lock that comes free is of a file that no longer has the name, and the new
// file is locked instead, here only once the writer holding it lets it go.
// A name renamed over while waiting is locked anew.
TEST(FileLock, NameRenamed) {
  TempDir dir;
  writeBytes("TSTHOST.MAC", "old\r\n");
  auto oldHolder = std::make_unique<FileLock>("TSTHOST.MAC", "old holder");
  auto waiter = std::async(std::launch::async,
                           [] { return FileLock("TSTHOST.MAC", "waiter", 5000ms).identity(); });
  std::this_thread::sleep_for(50ms);
  writeBytes("TSTMAC.BAK", "newer\r\n");
  ASSERT_EQ(std::rename("TSTMAC.BAK", "TSTHOST.MAC"), 0);
  auto newHolder = std::make_unique<FileLock>("TSTHOST.MAC", "new holder", 0ms);
  oldHolder.reset();
  EXPECT_EQ(waiter.wait_for(150ms), std::future_status::timeout)
      << "the waiter took the lock of the replaced file";
  newHolder.reset();
  ASSERT_EQ(waiter.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(waiter.get(), identityOf("TSTHOST.MAC", "now"));
}

// OSPRIND's File.Tmp serves both host files: it is locked by creating it, never emptied by
// the lock, and a lock of a File.Tmp renamed away meanwhile is taken anew.
// Creates without emptying and keeps the second writer out.
TEST(WorkCopyLock, CreatesWithoutEmptying) {
  TempDir dir;
  {
    const WorkCopyLock fresh("File.Tmp", "fresh");
    EXPECT_EQ(readBytes("File.Tmp"), "");
  }
  writeBytes("File.Tmp", "left over");
  const WorkCopyLock held("File.Tmp", "held");
  EXPECT_EQ(readBytes("File.Tmp"), "left over");
  EXPECT_EQ(placeWhenGivingUp<WorkCopyLock>("File.Tmp", 60ms), "waiting for File.Tmp");
  ASSERT_EQ(std::rename("File.Tmp", "TSTHOST.CRN"), 0);
  EXPECT_EQ(placeWhenGivingUp<WorkCopyLock>("File.Tmp", 0ms), "");
  EXPECT_EQ(readBytes("File.Tmp"), "");
}

class RewriteUnderLock : public ::testing::Test {
 protected:
  RewriteUnderLock() { writeBytes("TSTHOST.MAC", "v0\r\n"); }

  // A pass that writes "new" to the work copy; on its first `foreignChanges` runs another
  // writer puts version n of the host file in place meanwhile.
  bool rewrite(int foreignChanges) {
    rewrite_.hostPath = "TSTHOST.MAC";
    rewrite_.workPath = "TSTMAC.BAK";
    rewrite_.lockPlace = "lock";
    rewrite_.replacePlace = "replace";
    rewrite_.changedPlace = "changed";
    return dostext::rewriteUnderLock(rewrite_, [&] {
      seen_.push_back(readBytes("TSTHOST.MAC"));
      writeBytes("TSTMAC.BAK", "new from " + seen_.back());
      if (static_cast<int>(seen_.size()) <= foreignChanges) {
        writeBytes("FOREIGN", "v" + std::to_string(seen_.size()) + "\r\n");
        std::rename("FOREIGN", "TSTHOST.MAC");
      }
      return true;
    });
  }

  TempDir dir_;
  dostext::HostRewrite rewrite_;
  std::vector<std::string> seen_;
};

// Starts over from what another writer put in place.
TEST_F(RewriteUnderLock, StartsOverFromOther) {
  EXPECT_TRUE(rewrite(2));
  EXPECT_EQ(seen_, (std::vector<std::string>{"v0\r\n", "v1\r\n", "v2\r\n"}));
  EXPECT_EQ(readBytes("TSTHOST.MAC"), "new from v2\r\n");
}

// Gives up after three changes in a row leaving their result.
TEST_F(RewriteUnderLock, GivesUpAfterThree) {
  try {
    rewrite(3);
    ADD_FAILURE() << "no error";
  } catch (const DosError& error) {
    EXPECT_EQ(error.code(), DosCode::AccessDenied);
    EXPECT_EQ(error.place(), "changed");
    EXPECT_EQ(error.failure(), Failure::Changed);
  }
  EXPECT_EQ(seen_.size(), 3u);
  EXPECT_EQ(readBytes("TSTHOST.MAC"), "v3\r\n");
  EXPECT_FALSE(std::filesystem::exists("TSTMAC.BAK"));
}

// A pass that keeps the file replaces nothing and frees the lock.
TEST_F(RewriteUnderLock, KeptFileFreesLock) {
  rewrite_ = {"TSTHOST.MAC", "TSTMAC.BAK", false, "lock", "replace", "changed"};
  EXPECT_FALSE(dostext::rewriteUnderLock(rewrite_, [] {
    writeBytes("TSTMAC.BAK", "partial");
    return false;
  }));
  EXPECT_EQ(readBytes("TSTHOST.MAC"), "v0\r\n");
  EXPECT_EQ(placeWhenGivingUp<FileLock>("TSTHOST.MAC", 0ms), "");
}
