#include "linux_files.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "dostext/errno_error.h"
#include "dostext/files.h"
#include "dostext/guarded_rewrite.h"
#include "hostfiles/station_files.h"

namespace osprind {

namespace {

// The DOS error number of what `action` throws, or 0 when it succeeds.
template <class Action>
int dosErrorOf(Action action) {
  try {
    action();
  } catch (const dostext::DosError& error) {
    return error.number();
  }
  return 0;
}

// The place is not shown: the shared pass names the step.
constexpr const char* kNoPlace = "";

// Errors by which the kernel says it cannot copy between the two files (another file system,
// a kind of file it does not copy, a kernel without the call); the bytes are written instead.
bool cannotCopyBetween(int err) {
  return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

// File systems whose copy_file_range can share extents or copy on the server.
bool sharesExtents(int fd) {
  constexpr unsigned long kCifs = 0xFF534D42, kSmb2 = 0xFE534D42;
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case NFS_SUPER_MAGIC:
    case kSmb2:
    case kCifs:
      return true;
    default:
      return false;
  }
}

}  // namespace

LinuxFiles::LinuxFiles(CopyRange copyRange, KernelCopy use)
    : copyRange_(copyRange),
      use_(use),
      readBuffer_(new char[kReadBufferSize]),
      writeBuffer_(new char[kWriteBufferSize]) {}

LinuxFiles::~LinuxFiles() {
  closeFile(tempFd_);
  closeFile(hostFd_);
}

// For files left open by a failed step, whose failure is reported already.
void LinuxFiles::closeFile(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool LinuxFiles::failWithErrno(int err) {
  error_ = static_cast<int>(dostext::dosCodeFromErrno(err));
  return false;
}

bool LinuxFiles::say(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failWithErrno(errno);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool LinuxFiles::createTemp() {
  closeFile(tempFd_);  // a rewrite that starts over makes File.Tmp again
  struct stat st {};
  if (::stat(tempPath_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
    error_ = static_cast<int>(dostext::DosCode::AccessDenied);
    return false;
  }
  tempFd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  tempSize_ = flushedUpTo_ = 0;
  if (tempFd_ >= 0) return true;
  const int err = errno;
  error_ = dosErrorOf([&] { dostext::throwErrnoForPath(err, tempPath_, kNoPlace); });
  return false;
}

bool LinuxFiles::openHost(std::string_view) {
  closeFile(hostFd_);
  hostFd_ = ::open(hostPath_.c_str(), O_RDONLY | O_CLOEXEC);
  if (hostFd_ < 0) {
    const int err = errno;
    error_ = dosErrorOf([&] { dostext::throwErrnoForPath(err, hostPath_, kNoPlace); });
    return false;
  }
  struct stat st {};
  if (::fstat(hostFd_, &st) != 0) return failWithErrno(errno);
  if (S_ISDIR(st.st_mode)) {
    error_ = static_cast<int>(dostext::DosCode::AccessDenied);
    return false;
  }
  kernelCopies_ = use_ == KernelCopy::Always || sharesExtents(hostFd_);
  if (st.st_blksize > 0) blockSize_ = static_cast<std::uint64_t>(st.st_blksize);
  return true;
}

bool LinuxFiles::read(char* into, std::size_t max, std::size_t& got) {
  ssize_t n;
  do {
    n = ::read(hostFd_, into, max);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return failWithErrno(errno);
  got = static_cast<std::size_t>(n);
  return true;
}

bool LinuxFiles::seek(std::uint64_t offset) {
  if (::lseek(hostFd_, static_cast<off_t>(offset), SEEK_SET) < 0) return failWithErrno(errno);
  return true;
}

bool LinuxFiles::writeTemp(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(tempFd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failWithErrno(errno);
    if (n == 0) return failWithErrno(ENOSPC);
    data += n;
    size -= static_cast<std::size_t>(n);
    wrote(static_cast<std::uint64_t>(n));
  }
  return true;
}

// Starts writing File.Tmp to the disk every few megabytes, so that the disk works while the
// named file is still being read and the closing fsync has little left to wait for.
void LinuxFiles::wrote(std::uint64_t bytes) {
  constexpr std::uint64_t kWriteBehind = 8 * 1024 * 1024;
  tempSize_ += bytes;
  if (tempSize_ - flushedUpTo_ < kWriteBehind) return;
  // Only a hint: a failure to start early shows at the fsync, which waits for everything.
  ::sync_file_range(tempFd_, static_cast<off_t>(flushedUpTo_),
                    static_cast<off_t>(tempSize_ - flushedUpTo_), SYNC_FILE_RANGE_WRITE);
  flushedUpTo_ = tempSize_;
}

bool LinuxFiles::writeKept(std::uint64_t offset, std::string_view bytes) {
  const std::uint64_t head = (blockSize_ - offset % blockSize_) % blockSize_;
  if (!kernelCopies_ || offset % blockSize_ != tempSize_ % blockSize_ || head >= bytes.size())
    return writeTemp(bytes.data(), bytes.size());
  if (!writeTemp(bytes.data(), head)) return false;
  bytes.remove_prefix(head);
  const std::size_t blocks = bytes.size() - bytes.size() % blockSize_;
  std::string_view whole = bytes.substr(0, blocks);
  if (!kernelCopy(offset + head, whole)) return false;
  bytes.remove_prefix(blocks - whole.size());  // what the kernel did not copy is written
  return writeTemp(bytes.data(), bytes.size());
}

// Copies the bytes of the named file at `offset` to File.Tmp, as many as it can of `bytes`
// (which are what was read there), and leaves in `bytes` what it did not copy.
bool LinuxFiles::kernelCopy(std::uint64_t offset, std::string_view& bytes) {
  while (kernelCopies_ && !bytes.empty()) {
    auto from = static_cast<off_t>(offset);
    const ssize_t n = copyRange_(hostFd_, &from, tempFd_, nullptr, bytes.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && cannotCopyBetween(errno)) kernelCopies_ = false;
    if (n < 0 && kernelCopies_) return failWithErrno(errno);
    if (n <= 0) break;  // a named file now shorter than what was read: the rest is written
    offset += static_cast<std::uint64_t>(n);
    wrote(static_cast<std::uint64_t>(n));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool LinuxFiles::closeTemp() {
  if (::fsync(tempFd_) != 0) return failWithErrno(errno);
  const int fd = tempFd_;
  tempFd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) return failWithErrno(errno);
  return true;
}

bool LinuxFiles::closeHost() {
  closeFile(hostFd_);  // read-only: nothing can be lost here
  return true;
}

removal::Step LinuxFiles::rewrite(std::string_view name,
                                  const std::function<removal::Step()>& copyToTemp) {
  const dostext::HostRewrite host{dostext::resolveDosName(name),
                                  dostext::resolveDosName(hostfiles::station::kRemovalWorkCopy),
                                  true,
                                  std::string(removal::placeOf(removal::Step::LockHost)),
                                  std::string(removal::placeOf(removal::Step::ReplaceHost)),
                                  std::string(removal::placeOf(removal::Step::HostChanged))};
  hostPath_ = host.hostPath;
  tempPath_ = host.workPath;
  removal::Step failed = removal::Step::None;
  try {
    dostext::rewriteUnderLock(host, [&] {
      failed = copyToTemp();
      return failed == removal::Step::None;
    });
  } catch (const dostext::DosError& error) {
    error_ = error.number();
    switch (error.failure()) {
      case dostext::Failure::Lock: return removal::Step::LockHost;
      case dostext::Failure::Changed: return removal::Step::HostChanged;
      case dostext::Failure::Replace:
      case dostext::Failure::FileOperation: break;
    }
    return removal::Step::ReplaceHost;
  }
  return failed;
}

}  // namespace osprind
