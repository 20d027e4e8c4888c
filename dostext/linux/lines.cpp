// Buffered text lines over POSIX file descriptors, DOS and Unix line ends.
#include "dostext/lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dostext/errno_error.h"
#include "dostext/host_file_rules.h"
#include "dostext/plain_lines.h"

namespace dostext {

namespace {

constexpr std::size_t kChunk = 128 * 1024;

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
  bool endOfText = false;
  end_ = beforeEndOfText(std::string_view(buffer_.data(), static_cast<std::size_t>(n)), endOfText)
             .size();
  if (n == 0 || endOfText) ended_ = true;
  return end_ > 0;
}

bool LineReader::atEnd() { return !fill(); }

const char* LineReader::findLineEnd(const char* start, std::size_t size) {
  const std::size_t at = ends_.findBegin(std::string_view(start, size));
  return at == std::string_view::npos ? nullptr : start + at;
}

// Takes the line end that begins at pos_, with the byte after it when that belongs to it
// (which may have to be read first).
void LineReader::skipLineEnd() {
  const char first = buffer_[pos_++];
  if (first == '\r' && fill() && LineEnds::joins(first, buffer_[pos_])) ++pos_;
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
  // A line that goes on past the buffer, or one that ends at the buffer's last byte, a CR
  // that an LF not yet read may join, is copied by next(): a refill moves the bytes viewed.
  const std::string_view bytes(buffer_.data() + pos_, end_ - pos_);
  const LineEnds::Found end = ends_.find(bytes, false);
  if (end.endLength == 0) {
    next(spill_);
    line = spill_;
    return true;
  }
  line = leading(bytes, end.length);
  pos_ += end.length + end.endLength;
  return true;
}

std::string_view LineReader::takePlainLines(std::string_view passing) {
  if (!ends_.dosText() || !fill()) return {};
  const std::size_t start = pos_;
  for (;;) {
    pos_ = plainLinesEnd(buffer_.data(), pos_, end_);
    if (passing.empty() || pos_ == end_ || buffer_[pos_] != ':') break;
    const std::string_view rest(buffer_.data() + pos_, end_ - pos_);
    const std::size_t cr = rest.find('\r');  // a header at a line start, after a CR LF
    if (cr == std::string_view::npos || cr + 1 == rest.size() || rest[cr + 1] != '\n') break;
    if (isHeaderOf(rest.substr(0, cr), passing)) break;
    pos_ += cr + 2;
  }
  return std::string_view(buffer_.data() + start, pos_ - start);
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
  ends_.beginsLineEnd(c);  // a line end taken byte by byte still decides the text's rule
  return static_cast<unsigned char>(c);
}

bool LineReader::atLineEnd() { return fill() && ends_.beginsLineEnd(buffer_[pos_]); }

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
    written_ += static_cast<std::size_t>(n);
  }
  writeBehind();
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
