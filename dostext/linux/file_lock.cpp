// Waiting for flock locks with a time limit, and the check that a locked name still holds the
// file that was locked.
#include "dostext/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "dostext/errno_error.h"
#include "stat_identity.h"

namespace dostext {

namespace {

using Clock = std::chrono::steady_clock;

void giveUpAfter(Clock::time_point deadline, const std::string& place) {
  if (Clock::now() >= deadline) throw DosError(DosCode::AccessDenied, place);
}

// flock has no time limit of its own: try, and sleep a little between tries.
void take(int fd, int operation, Clock::time_point deadline, const std::string& place) {
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) return;
    const int err = errno;
    if (err == EINTR) continue;
    // A file system without flock (NFS refuses an exclusive flock on a file open for reading):
    // the writer goes on without this lock, still guarded by the identity checks.
    if (err == ENOLCK || err == EOPNOTSUPP || err == EBADF || err == EINVAL) return;
    if (err != EWOULDBLOCK) throwErrno(err, place);
    giveUpAfter(deadline, place);
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(10));
  }
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode;
}

// Whether the name `path` still refers to the file open as `fd`.
bool nameHolds(int fd, const std::string& path, const std::string& place) {
  struct ::stat st {};
  if (::fstat(fd, &st) != 0) throwErrno(errno, place);
  return sameFile(identityFromStat(st), identityOf(path, place));
}

}  // namespace

FileLock::FileLock(const std::string& path, const std::string& place,
                   std::chrono::milliseconds wait) {
  const Clock::time_point deadline = Clock::now() + wait;
  const std::string folder = folderOf(path);
  try {
    failingAs(Failure::Lock, [&] { lock(path, folder, deadline, place); });
  } catch (...) {
    release();
    throw;
  }
}

void FileLock::lock(const std::string& path, const std::string& folder,
                    std::chrono::steady_clock::time_point deadline, const std::string& place) {
  for (;; giveUpAfter(deadline, place)) {
    folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) throwErrno(errno, place);
    file_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file_ >= 0) {
      take(folder_, LOCK_SH, deadline, place);
      take(file_, LOCK_EX, deadline, place);
      struct ::stat st {};
      if (::fstat(file_, &st) != 0) throwErrno(errno, place);
      identity_ = identityFromStat(st);
      if (sameFile(identity_, identityOf(path, place))) return;
    } else {
      const FileIdentity before = identityOf(path, place);
      take(folder_, LOCK_EX, deadline, place);
      identity_ = identityOf(path, place);
      if (sameFile(before, identity_)) return;
    }
    release();
  }
}

void FileLock::release() {
  closeFd(file_);
  closeFd(folder_);
}

WorkCopyLock::WorkCopyLock(const std::string& path, const std::string& place,
                           std::chrono::milliseconds wait) {
  const Clock::time_point deadline = Clock::now() + wait;
  try {
    failingAs(Failure::Lock, [&] { lock(path, deadline, place); });
  } catch (...) {
    release();
    throw;
  }
}

void WorkCopyLock::lock(const std::string& path, std::chrono::steady_clock::time_point deadline,
                        const std::string& place) {
  for (;; giveUpAfter(deadline, place)) {
    file_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (file_ < 0) return;
    take(file_, LOCK_EX, deadline, place);
    // The writer before us may have renamed its work copy away while we waited.
    if (nameHolds(file_, path, place)) return;
    release();
  }
}

void WorkCopyLock::release() { closeFd(file_); }

}  // namespace dostext
