// DOS names on Linux and the replacement of host files by their work copies.
#include "dostext/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "dostext/errno_error.h"
#include "dostext/text.h"

namespace dostext {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` that equals `name` ignoring case; the smallest such name when
// several do, so that the choice does not depend on the directory's order.
std::string findIgnoringCase(const std::string& dir, std::string_view name) {
  std::string found;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return found;
  while (const dirent* entry = ::readdir(d)) {
    const std::string_view candidate = entry->d_name;
    if (sameIgnoringCase(candidate, name) && (found.empty() || candidate < found))
      found = candidate;
  }
  ::closedir(d);
  return found;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void syncDirectory(const std::string& dir, const std::string& place) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throwErrno(errno, place);
  const int rc = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (rc != 0 && err != EINVAL) throwErrno(err, place);  // EINVAL: no directory sync here
}

// DOS refuses to delete or overwrite a read-only file, and a directory is not a file.
// The owner-write bit is checked besides access() because root passes every access() test.
bool readOnly(const std::string& path, const struct stat& st) {
  return S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

void refuseReadOnly(const std::string& path, const struct stat& st, const std::string& place) {
  if (readOnly(path, st)) throw DosError(DosCode::AccessDenied, place);
}

// The work copy takes the target's owner and group, then its permission bits (a change of
// owner clears set-id bits). Only root may give a file away; a member of the target's group
// may still hand the file to that group. What may not be set stays as it is, and the README
// says why programs that share a folder run as the sharing user.
void takeOwnerAndMode(const std::string& workCopy, const struct stat& target,
                      const std::string& place) {
  const int fd = ::open(workCopy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throwErrno(errno, place);
  struct stat own {};
  int rc = ::fstat(fd, &own);
  if (rc == 0 && (own.st_uid != target.st_uid || own.st_gid != target.st_gid)) {
    rc = ::fchown(fd, target.st_uid, target.st_gid);
    if (rc != 0 && errno == EPERM) rc = ::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
    if (rc != 0 && errno == EPERM) rc = 0;
  }
  if (rc == 0) rc = ::fchmod(fd, target.st_mode & 07777);
  const int err = errno;
  ::close(fd);
  if (rc != 0) throwErrno(err, place);
}

void prepareWorkCopy(const std::string& workCopy, const std::string& target,
                     const std::string& place) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    refuseReadOnly(target, st, place);
    takeOwnerAndMode(workCopy, st, place);
  } else if (errno != ENOENT) {
    throwErrno(errno, place);
  }
}

void renameOver(const std::string& workCopy, const std::string& target, const std::string& place) {
  if (::rename(workCopy.c_str(), target.c_str()) != 0) throwErrno(errno, place);
  syncDirectory(directoryOf(target), place);
}

// Puts the work copy in place only over the file that was read. A writer that takes no lock
// may rename its own file over the target at any moment, also after our last look; so the two
// are swapped in one step and the file swapped out tells whether it was the one read. When it
// was not, the swap is undone: the foreign file keeps the name and the caller starts over.
bool swapInIfUnchanged(const std::string& workCopy, const std::string& target,
                       const FileIdentity& expected, const std::string& place) {
  const unsigned flags = expected.exists ? RENAME_EXCHANGE : RENAME_NOREPLACE;
  if (::renameat2(AT_FDCWD, workCopy.c_str(), AT_FDCWD, target.c_str(), flags) != 0) {
    const int err = errno;
    if (err == EINVAL || err == ENOSYS) {  // a file system that cannot swap: the plain rename
      renameOver(workCopy, target, place);
      return true;
    }
    if (err == (expected.exists ? ENOENT : EEXIST)) return false;  // gone, or one came
    throwErrno(err, place);
  }
  if (expected.exists) {
    if (identityOf(workCopy, place) != expected) {
      if (::renameat2(AT_FDCWD, workCopy.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        throwErrno(errno, place);
      return false;
    }
    if (::unlink(workCopy.c_str()) != 0) throwErrno(errno, place);
  }
  syncDirectory(directoryOf(target), place);
  return true;
}

}  // namespace

std::string resolveDosName(std::string_view dosName) {
  std::string resolved;
  std::size_t pos = 0;
  if (!dosName.empty() && isSeparator(dosName[0])) {
    resolved.push_back('/');
    pos = 1;
  }
  bool parentExists = true;
  while (pos <= dosName.size()) {
    std::size_t end = pos;
    while (end < dosName.size() && !isSeparator(dosName[end])) ++end;
    const std::string_view component = dosName.substr(pos, end - pos);
    if (!component.empty()) {
      const std::string dir = resolved;
      if (!resolved.empty() && resolved.back() != '/') resolved += '/';
      std::string chosen(component);
      if (parentExists && component != "." && component != ".." && !exists(resolved + chosen)) {
        const std::string match = findIgnoringCase(dir, component);
        if (match.empty())
          parentExists = false;
        else
          chosen = match;
      }
      resolved += chosen;
    }
    pos = end + 1;
  }
  return resolved;
}

void replaceFile(const std::string& workCopy, const std::string& target, const std::string& place) {
  failingAs(Failure::Replace, [&] {
    prepareWorkCopy(workCopy, target, place);
    renameOver(workCopy, target, place);
  });
}

bool replaceFileIfUnchanged(const std::string& workCopy, const std::string& target,
                            const FileIdentity& expected, const std::string& place) {
  return failingAs(Failure::Replace, [&] {
    prepareWorkCopy(workCopy, target, place);
    if (identityOf(target, place) != expected) return false;
    return swapInIfUnchanged(workCopy, target, expected, place);
  });
}

bool isReadOnly(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && readOnly(path, st);
}

void deleteFile(const std::string& path, const std::string& place) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) throwErrno(errno, place);
  if (!S_ISLNK(st.st_mode)) refuseReadOnly(path, st, place);
  if (::unlink(path.c_str()) != 0) throwErrno(errno, place);
}

}  // namespace dostext
