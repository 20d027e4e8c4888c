// Shared helpers of the fault tests and the DOS tests beside them: scratch folders, byte files, running OSPRIND as a child,
// a small file system that can be filled up or made read-only, and the line rules both
// programs read text by, written out independently so that the programs can be checked
// against them.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "reference_rules.h"
#include "scratch_dir.h"

namespace faults {

namespace fs = std::filesystem;

inline void writeBytes(const fs::path& path, std::string_view bytes) {
  // Written beside the file and renamed into place: an ext4 file that is emptied and written
  // again is flushed to disk on close, which would make the repeated tests slow.
  const fs::path fresh = path.string() + ".new";
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
  }
  fs::rename(fresh, path);
}

// Read in large blocks: the files of the crash tests are megabytes, read hundreds of times.
inline std::optional<std::string> readBytes(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char block[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, block, sizeof block)) > 0)
    bytes.append(block, static_cast<std::size_t>(n));
  ::close(fd);
  if (n < 0) return std::nullopt;
  return bytes;
}

inline bool exists(const fs::path& path) { return fs::exists(fs::symlink_status(path)); }

// Clears or sets the owner-write bit: how a DOS read-only file is modelled (root ignores the
// other bits).
inline void setReadOnly(const fs::path& path, bool readOnly) {
  fs::permissions(path, fs::perms::owner_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

using test_support::ScratchDir;

// A tmpfs of `bytes` mounted on `where` (root only); unmounted on destruction. mounted()
// tells whether the mount succeeded: callers fall back to a file-size limit otherwise.
// FAULTS_NO_MOUNT=1 skips the mount, to run the fallbacks where mounting would work.
class SmallDisk {
 public:
  SmallDisk(const fs::path& where, std::size_t bytes) : where_(where) {
    fs::create_directories(where_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = std::getenv("FAULTS_NO_MOUNT") == nullptr &&
               ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  // Remounts read-only (or read-write again). False when the system refuses.
  bool setReadOnly(bool readOnly) {
    if (!mounted_) return false;
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", where_.c_str(), "tmpfs", flags, nullptr) == 0;
  }
  // Fills the file system with a filler file until fewer than `leave` bytes are free.
  void fillLeaving(std::size_t leave) const {
    const int fd = ::open((where_ / "FILLER.DAT").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) throw std::runtime_error("cannot create the filler");
    const std::string block(4096, 'F');
    for (;;) {
      const fs::space_info space = fs::space(where_);
      if (space.available < leave) break;
      const std::size_t chunk = space.available - leave < block.size() ? 512 : block.size();
      if (::write(fd, block.data(), chunk) <= 0) break;
    }
    ::close(fd);
  }

 private:
  fs::path where_;
  bool mounted_ = false;
};

// A folder made read-only for root: by a read-only bind mount of itself, or, where no mount
// can be made, by the immutable attribute (chattr +i). A write into it then fails with EROFS
// (a write-protected disk to DOS) or EPERM (access denied). Undone on destruction.
class ReadOnlyFolder {
 public:
  enum class Method { None, ReadOnlyMount, Immutable };

  explicit ReadOnlyFolder(const fs::path& folder) : folder_(fs::absolute(folder)) {
    if (std::getenv("FAULTS_NO_MOUNT") == nullptr &&
        ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
      bound_ = true;
      if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
          0) {
        method_ = Method::ReadOnlyMount;
        return;
      }
      ::umount2(folder_.c_str(), MNT_DETACH);
      bound_ = false;
    }
    if (setImmutable(true)) method_ = Method::Immutable;
  }
  ~ReadOnlyFolder() {
    if (bound_) ::umount2(folder_.c_str(), MNT_DETACH);
    if (method_ == Method::Immutable) setImmutable(false);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  Method method() const { return method_; }
  bool made() const { return method_ != Method::None; }

 private:
  bool setImmutable(bool on) const {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  fs::path folder_;
  bool bound_ = false;
  Method method_ = Method::None;
};

// Limits the size of every file this process (and what it starts) writes, the fallback for a
// full disk where no file system can be mounted: the write past the limit fails with EFBIG,
// which both programs report as a full disk. The old limit comes back on destruction.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

struct RunResult {
  std::string out;
  int exitCode = -1;  // -1: killed by a signal
  int signal = 0;
};

// In a forked child whose exec failed: says why on standard error without allocating (the
// parent may run threads) and ends with 121.
[[noreturn]] inline void execFailed(int error) {
  char line[] = "exec of OSPRIND failed: errno    \n";
  for (int at = 32, rest = error; at >= 30 && rest > 0; --at, rest /= 10)
    line[at] = static_cast<char>('0' + rest % 10);
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
  _exit(121);
}

// Starts OSPRIND in `dir` with `args`; standard output goes to `outFd` (a pipe's read end) when
// asked for, else to /dev/null. `fileSizeLimit` > 0 caps the size of the files it writes.
inline pid_t startOsprind(const fs::path& dir, const std::vector<std::string>& args,
                          int* outFd = nullptr, rlim_t fileSizeLimit = 0) {
  int fds[2] = {-1, -1};
  if (outFd != nullptr && ::pipe(fds) != 0) return -1;
  // The arguments are made before the fork: a test may run threads, and the child of a
  // threaded process must not allocate (another thread may hold the allocator's lock).
  std::vector<std::string> copies = args;
  std::string program = OSPRIND_BINARY;
  std::vector<char*> argv{program.data()};
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(120);
    const int out = outFd != nullptr ? fds[1] : ::open("/dev/null", O_WRONLY);
    ::dup2(out, STDOUT_FILENO);
    if (outFd != nullptr) ::close(fds[0]);
    if (fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec: the write gets EFBIG
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = fileSizeLimit;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(program.c_str(), argv.data());
    execFailed(errno);
  }
  if (outFd != nullptr) {
    ::close(fds[1]);
    *outFd = fds[0];
  }
  return pid;
}

inline RunResult waitFor(pid_t pid, int outFd = -1) {
  RunResult result;
  if (outFd >= 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(outFd, buffer, sizeof buffer)) > 0)
      result.out.append(buffer, static_cast<std::size_t>(n));
    ::close(outFd);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

inline RunResult runOsprind(const fs::path& dir, const std::vector<std::string>& args,
                            rlim_t fileSizeLimit = 0) {
  int out = -1;
  const pid_t pid = startOsprind(dir, args, &out, fileSizeLimit);
  return waitFor(pid, out);
}

// Whether a file holds `expected`; when not, the sizes and where the two part. gtest's own
// report of two unequal strings is a line diff whose memory grows with the square of the
// lines: for files of a megabyte it fills the machine until the test is killed.
inline ::testing::AssertionResult holdsText(const std::optional<std::string>& actual,
                                            const std::string& expected) {
  if (!actual) return ::testing::AssertionFailure() << "the file cannot be read";
  if (*actual == expected) return ::testing::AssertionSuccess();
  const std::size_t common = std::min(actual->size(), expected.size());
  std::size_t at = 0;
  while (at < common && (*actual)[at] == expected[at]) ++at;
  const auto around = [at](const std::string& text) {
    const std::size_t from = at < 40 ? 0 : at - 40;
    return ::testing::PrintToString(text.substr(from, 80));
  };
  return ::testing::AssertionFailure()
         << actual->size() << " bytes where " << expected.size() << " were expected; they part at "
         << "byte " << at << ":\n  found    " << around(*actual) << "\n  expected "
         << around(expected);
}

inline const std::string kBanner = "Osprind for TstHost\r\nUsage ; TSTHOST.[CRN,MAC] MacroName\r\n";

// A macro file of about `bytes` bytes: many blocks of other macros, with the blocks of
// `name` (if not empty) in the middle and at the end.
inline std::string bigMacroFile(std::size_t bytes, const std::string& name) {
  const std::string named =
      name.empty() ? ""
                   : ":" + name + " 1\r\n2 CONNECT IW0OLD\r\n 30  +SAY YU OLD.ZIP\r\n5000 DISC\r\n";
  std::string text = "; stazione di prova\r\n";
  int block = 0;
  while (text.size() + named.size() < bytes) {
    if (block == 40) text += named;
    text += ":M" + std::to_string(block) + " 1\r\n2 CONNECT IW0BBS\r\n3 DELAY 20 \r\n";
    for (int i = 1; i <= 6; ++i)
      text.append(" ")
          .append(std::to_string(30 * i))
          .append("  +SAY YU FILE")
          .append(std::to_string(i))
          .append(".ZIP\r\n");
    text += "5000 DISC\r\n";
    ++block;
  }
  return text + named;
}

// The seed of the random tests: FAULTS_SEED when set, so that a failure can be replayed,
// otherwise a fresh one, printed.
inline unsigned testSeed() {
  if (const char* fixed = std::getenv("FAULTS_SEED"))
    return static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
  const auto seed = static_cast<unsigned>(std::random_device{}());
  std::printf("FAULTS_SEED=%u\n", seed);
  return seed;
}

}  // namespace faults
