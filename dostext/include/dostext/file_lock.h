// Our writers take turns: each holds an exclusive advisory lock on the file it rewrites from
// before it reads it until its work copy has the file's name (on Linux a flock, as described
// below). TstHost and every reader go on as before; only our own writers wait for one another.
#pragma once

#include <chrono>
#include <string>

#include "dostext/file_identity.h"

namespace dostext {

// How long a writer waits for another of ours before it gives up.
inline constexpr std::chrono::milliseconds kLockWait{10000};

// The lock of one file, taken by the constructor and held until release() or destruction.
//
// An existing file is locked itself, with a shared lock on its folder beside it. A missing
// file, or one this process cannot open, is covered by an exclusive lock on the folder, which
// stays put while files come and go; the shared folder lock of the other case makes the two
// kinds wait for each other. After the lock is taken the name is checked again: a writer that
// renamed its work copy over the file in the meantime has replaced what was locked, and the
// lock is taken again on what the name now holds.
//
// Waiting longer than `wait` in all is a DosError AccessDenied ("Path/File access error") at
// `place`; nothing has been changed then.
class FileLock {
 public:
  FileLock(const std::string& path, const std::string& place,
           std::chrono::milliseconds wait = kLockWait);
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // The locked file as it was when the lock was taken (exists false for a missing one).
  const FileIdentity& identity() const { return identity_; }
  void release();

 private:
  void lock(const std::string& path, const std::string& folder,
            std::chrono::steady_clock::time_point deadline, const std::string& place);
  int folder_ = -1;
  int file_ = -1;
  FileIdentity identity_;
};

// The lock of a work copy that several host files share (OSPRIND's File.Tmp for both of
// them), taken after the host file's lock. The work copy is created if it is missing, but not
// emptied; when it cannot be opened at all no lock is taken, and the writer that creates it
// meets the error. Waiting too long is as for FileLock.
class WorkCopyLock {
 public:
  WorkCopyLock(const std::string& path, const std::string& place,
               std::chrono::milliseconds wait = kLockWait);
  ~WorkCopyLock() { release(); }
  WorkCopyLock(const WorkCopyLock&) = delete;
  WorkCopyLock& operator=(const WorkCopyLock&) = delete;
  void release();

 private:
  void lock(const std::string& path, std::chrono::steady_clock::time_point deadline,
            const std::string& place);
  int file_ = -1;
};

}  // namespace dostext
