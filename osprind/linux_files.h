// The Linux program's files and standard output, as the shared pass (removal_run.h) asks for
// them: every file operation of the Linux OSPRIND is here. Names are found in the directory
// without regard to case, as DOS finds them. Failures set the DOS error number.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "removal_run.h"

namespace osprind {

class LinuxFiles {
 public:
  // How the kernel copies bytes between files: copy_file_range, or a stand-in of its form.
  using CopyRange = ssize_t (*)(int inFd, off_t* inOffset, int outFd, off_t* outOffset,
                                std::size_t length, unsigned flags);
  // Where kept bytes are left to the kernel: only on file systems that can share extents
  // (elsewhere it copies every byte through a pipe, slower than writing them), or always.
  enum class KernelCopy { WhereExtentsShared, Always };

  explicit LinuxFiles(CopyRange copyRange = &::copy_file_range,
                      KernelCopy use = KernelCopy::WhereExtentsShared);
  ~LinuxFiles();
  LinuxFiles(const LinuxFiles&) = delete;
  LinuxFiles& operator=(const LinuxFiles&) = delete;

  bool say(std::string_view bytes);
  // File.Tmp: an existing read-only one is refused as DOS refuses it (also for root).
  bool createTemp();
  // The named file, found by rewrite(); a directory is refused as DOS refuses to open it.
  bool openHost(std::string_view name);
  bool read(char* into, std::size_t max, std::size_t& got);
  bool seek(std::uint64_t offset);
  bool writeTemp(const char* data, std::size_t size);
  // `bytes`, read at `offset`: the whole blocks that lie at the same place in both files (the
  // lines before the removed ones) are copied by the kernel, which can share their extents
  // instead of moving data; the rest, and whatever the kernel cannot copy, is written.
  bool writeKept(std::uint64_t offset, std::string_view bytes);
  // Flushed to the disk (fsync) and closed.
  bool closeTemp();
  bool closeHost();
  // Under the locks of the named file and File.Tmp: copyToTemp, then File.Tmp renamed over the
  // named file in one step, unless a program taking no lock changed the named file meanwhile;
  // then copyToTemp runs again (dostext::rewriteUnderLock). A read-only named file is refused
  // with error 5 and File.Tmp is left holding the result.
  removal::Step rewrite(std::string_view name, const std::function<removal::Step()>& copyToTemp);

  static constexpr bool kSkipsPlainLines = true;
  static constexpr bool kCopiesKeptBytes = true;
  int error() const { return error_; }
  void setError(int number) { error_ = number; }
  removal::Buffer readBuffer() { return {readBuffer_.get(), kReadBufferSize}; }
  removal::Buffer writeBuffer() { return {writeBuffer_.get(), kWriteBufferSize}; }

 private:
  static constexpr std::size_t kReadBufferSize = 1024 * 1024;
  static constexpr std::size_t kWriteBufferSize = 128 * 1024;
  bool failWithErrno(int err);
  bool kernelCopy(std::uint64_t offset, std::string_view& bytes);
  void wrote(std::uint64_t bytes);
  static void closeFile(int& fd);

  CopyRange copyRange_;
  KernelCopy use_;
  bool kernelCopies_ = false;  // for this named file, until the kernel says it cannot
  std::uint64_t blockSize_ = 4096;
  std::uint64_t tempSize_ = 0;  // bytes in File.Tmp
  std::uint64_t flushedUpTo_ = 0;  // File.Tmp's bytes before this are on their way to the disk
  std::unique_ptr<char[]> readBuffer_;
  std::unique_ptr<char[]> writeBuffer_;
  std::string tempPath_;
  std::string hostPath_;
  int tempFd_ = -1;
  int hostFd_ = -1;
  int error_ = 0;
};
static_assert(removal::RemovalPlatform<LinuxFiles>);

}  // namespace osprind
