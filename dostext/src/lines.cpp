// Buffered text lines over POSIX file descriptors, DOS and Unix line ends.
#include "dostext/lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dostext/error.h"

namespace dostext {

namespace {

constexpr std::size_t kChunk = 128 * 1024;
constexpr char kCtrlZ = 0x1A;

}  // namespace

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

// Makes at least one byte available at pos_, unless the text has ended.
bool LineReader::fill() {
  if (pos_ < end_) return true;
  if (ended_ || fd_ < 0) return false;
  buffer_.resize(kChunk);
  pos_ = end_ = 0;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data(), kChunk);
  } while (n < 0 && errno == EINTR);
  if (n < 0) throwErrno(errno, place_);
  end_ = static_cast<std::size_t>(n);
  if (n == 0) ended_ = true;
  if (const void* z = std::memchr(buffer_.data(), kCtrlZ, end_)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(z) - buffer_.data());
    ended_ = true;
  }
  return end_ > 0;
}

bool LineReader::atEnd() { return !fill(); }

// The first CR or LF of a text decides its rule: a CR makes it a DOS text, an LF a Unix one.
bool LineReader::isLineEnd(char c) {
  if (c != '\r' && c != '\n') return false;
  if (ends_ == LineEnds::Undecided) ends_ = c == '\r' ? LineEnds::Dos : LineEnds::Unix;
  return c == '\r' || ends_ == LineEnds::Unix;
}

const char* LineReader::findLineEnd(const char* start, std::size_t size) {
  if (ends_ == LineEnds::Dos) return static_cast<const char*>(std::memchr(start, '\r', size));
  const char* const stop = start + size;
  const char* found = std::find_if(start, stop, [](char c) { return c == '\r' || c == '\n'; });
  if (found == stop) return nullptr;
  isLineEnd(*found);
  return found;
}

// Takes the line end that begins at pos_: a CR with the LF right after it, or the CR or LF alone.
void LineReader::skipLineEnd() {
  const char first = buffer_[pos_++];
  if (first == '\r' && fill() && buffer_[pos_] == '\n') ++pos_;
}

bool LineReader::next(std::string& line) { return next(line, std::string::npos); }

bool LineReader::next(std::string& line, std::size_t maxLength) {
  line.clear();
  if (!fill()) return false;
  for (;;) {
    const char* start = buffer_.data() + pos_;
    const std::size_t avail = end_ - pos_;
    const char* lineEnd = findLineEnd(start, avail);
    const std::size_t taken = lineEnd == nullptr ? avail : static_cast<std::size_t>(lineEnd - start);
    if (taken > maxLength - line.size()) throw LineTooLong();
    line.append(start, taken);
    pos_ += taken;
    if (lineEnd != nullptr) {
      skipLineEnd();
      return true;
    }
    if (!fill()) return true;  // last line without a line end
  }
}

bool LineReader::nextView(std::string_view& line) {
  if (!fill()) {
    line = {};
    return false;
  }
  const char* start = buffer_.data() + pos_;
  const std::size_t avail = end_ - pos_;
  const char* lineEnd = findLineEnd(start, avail);
  // The LF after a CR must be looked at without refilling the buffer under the view.
  if (lineEnd == nullptr || (*lineEnd == '\r' && lineEnd == start + avail - 1)) {
    next(spill_);
    line = spill_;
    return true;
  }
  line = std::string_view(start, static_cast<std::size_t>(lineEnd - start));
  pos_ += line.size();
  skipLineEnd();
  return true;
}

std::string LineReader::readLine() {
  std::string line;
  if (!next(line)) throw DosError(DosCode::InputPastEnd, place_);
  return line;
}

int LineReader::peekByte() { return fill() ? static_cast<unsigned char>(buffer_[pos_]) : -1; }

int LineReader::getByte() {
  if (!fill()) return -1;
  const char c = buffer_[pos_++];
  isLineEnd(c);  // a line end taken byte by byte still decides the text's rule
  return static_cast<unsigned char>(c);
}

bool LineReader::atLineEnd() { return fill() && isLineEnd(buffer_[pos_]); }

bool LineReader::takeLineEnd() {
  if (!atLineEnd()) return false;
  skipLineEnd();
  return true;
}

LineWriter::LineWriter(const std::string& path, std::string place) : place_(std::move(place)) {
  // DOS refuses to open a read-only file for writing; root would be let through, so the
  // owner-write bit is checked as well.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
    throw DosError(DosCode::AccessDenied, place_);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) throwErrnoForPath(errno, path, place_);
  buffer_.resize(kChunk);
}

LineWriter::~LineWriter() {
  if (fd_ < 0) return;
  try {
    flush();
  } catch (...) {
    // A writer that was not closed on the normal path is being abandoned; its caller
    // is already handling a failure.
  }
  ::close(fd_);
}

void LineWriter::writeLine(std::string_view text) {
  if (fd_ >= 0 && used_ + text.size() + 2 <= buffer_.size()) {
    std::copy(text.begin(), text.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
    std::memcpy(buffer_.data() + used_ + text.size(), "\r\n", 2);
    used_ += text.size() + 2;
    return;
  }
  write(text);
  write("\r\n");
}

void LineWriter::write(std::string_view bytes) {
  if (fd_ < 0) throw DosError(DosCode::IllegalFunctionCall, place_);
  if (used_ + bytes.size() > buffer_.size()) {
    flush();
    if (bytes.size() >= buffer_.size()) return writeAll(bytes.data(), bytes.size());
  }
  std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
  used_ += bytes.size();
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
  }
}

void LineWriter::flush(bool sync) {
  if (fd_ < 0) throw DosError(DosCode::IllegalFunctionCall, place_);
  const std::size_t pending = used_;
  used_ = 0;  // a failure is reported once; the file keeps what was written before it
  writeAll(buffer_.data(), pending);
  if (sync && ::fsync(fd_) != 0) throwErrno(errno, place_);
}

void LineWriter::close(bool sync) {
  if (fd_ < 0) return;
  flush(sync);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throwErrno(errno, place_);
}

}  // namespace dostext
