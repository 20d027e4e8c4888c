// LineReader and LineWriter over POSIX file descriptors; the buffering and the line ends are
// shared (shared/line_buffering.cpp).
#include "dostext/lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include "dostext/errno_error.h"
#include "dostext/plain_lines.h"

namespace dostext {

LineReader::LineReader(const std::string& path, std::string place) : place_(std::move(place)) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throwErrnoForPath(errno, path, place_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    close();
    throwErrno(err, place_);
  }
  if (S_ISDIR(st.st_mode)) {  // DOS cannot open a directory as a file
    close();
    throw DosError(DosCode::AccessDenied, place_);
  }
}

LineReader::~LineReader() { close(); }

void LineReader::close() {
  if (fd_ >= 0) ::close(fd_);  // read-only: nothing can be lost here
  fd_ = -1;
}

std::size_t LineReader::readSome(char* into, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd_, into, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) throwErrno(errno, place_);
  return static_cast<std::size_t>(n);
}

namespace {

// The scan over the bytes read, in the widest vectors the processor has: on x86-64 a clone for
// AVX2 and one for any x86-64, chosen when the program starts; elsewhere the compiler's own.
#if defined(__x86_64__)
#define SCAN_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SCAN_CLONES
#endif
SCAN_CLONES std::size_t plainLinesEndWide(
    const char* bytes, std::size_t from, std::size_t to, StoppingHeaders headers) {
  return plainLinesEnd<32>(bytes, from, to, headers);
}

}  // namespace

std::size_t lineBufferSize() { return 128 * 1024; }

std::size_t LineReader::plainLinesEndFrom(std::size_t from, const StoppingHeaders& headers) const {
  return plainLinesEndWide(buffer_.data(), from, end_, headers);
}

LineWriter::LineWriter(const std::string& path, std::string place) : place_(std::move(place)) {
  // DOS refuses to open a read-only file for writing; root would be let through, so the
  // owner-write bit is checked as well.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
    throw DosError(DosCode::AccessDenied, place_);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) throwErrnoForPath(errno, path, place_);
}

LineWriter::~LineWriter() {
  if (fd_ < 0) return;
  flushAbandoned();
  ::close(fd_);
}

void LineWriter::writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno(errno, place_);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    written_ += static_cast<std::size_t>(n);
  }
  writeBehind();
}

void LineWriter::writeAll(std::string_view first, std::string_view second) {
  while (!first.empty()) {
    iovec parts[2] = {{const_cast<char*>(first.data()), first.size()},
                      {const_cast<char*>(second.data()), second.size()}};
    const ssize_t n = ::writev(fd_, parts, 2);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno(errno, place_);
    }
    const auto done = static_cast<std::size_t>(n);
    written_ += done;
    if (done < first.size()) {
      first.remove_prefix(done);
      continue;
    }
    second.remove_prefix(done - first.size());
    first = {};
  }
  writeAll(second.data(), second.size());
}

// Starts writing a large file to the disk every few megabytes, so that the disk works while
// the text is still being made and a closing fsync has little left to wait for.
void LineWriter::writeBehind() {
  constexpr std::size_t kWriteBehind = 8 * 1024 * 1024;
  if (written_ - writingFrom_ < kWriteBehind) return;
  // Only a hint: a failure to start early shows at the fsync, which waits for everything.
  ::sync_file_range(fd_, static_cast<off_t>(writingFrom_),
                    static_cast<off_t>(written_ - writingFrom_), SYNC_FILE_RANGE_WRITE);
  writingFrom_ = written_;
}

void LineWriter::commit() {
  if (::fsync(fd_) != 0) throwErrno(errno, place_);
}

void LineWriter::close(bool sync) {
  if (fd_ < 0) return;
  flush(sync);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throwErrno(errno, place_);
}

}  // namespace dostext
