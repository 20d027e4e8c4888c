#include "linux_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dostext/errno_error.h"
#include "dostext/files.h"
#include "dostext/guarded_rewrite.h"
#include "dostext/station_files.h"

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

}  // namespace

LinuxFiles::LinuxFiles()
    : readBuffer_(new char[kReadBufferSize]), writeBuffer_(new char[kWriteBufferSize]) {}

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
                                  dostext::resolveDosName(dostext::station::kRemovalWorkCopy),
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
