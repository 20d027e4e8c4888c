// The buffering and the line ends of LineReader and LineWriter, over the platform's reads and
// writes (readSome, writeAll, commit), which each platform's implementation supplies.
#include <algorithm>
#include <cstring>

#include "dostext/error.h"
#include "dostext/lines.h"
#include "dostext/plain_lines.h"
#include "hostfiles/host_file_rules.h"

namespace dostext {

// Makes at least one byte available at pos_, unless the text has ended.
bool LineReader::fill() {
  if (pos_ < end_) return true;
  if (ended_ || fd_ < 0) return false;
  buffer_.resize(lineBufferSize());
  pos_ = end_ = 0;
  const std::size_t n = readSome(buffer_.data(), buffer_.size());
  bool endOfText = false;
  end_ = beforeEndOfText(std::string_view(buffer_.data(), n), endOfText).size();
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
  const StoppingHeaders stopping =
      passing.empty() ? StoppingHeaders{} : headersOfNameStarting(passing.front());
  for (;;) {
    pos_ = plainLinesEndFrom(pos_, stopping);
    if (passing.empty() || pos_ == end_ || buffer_[pos_] != ':') break;
    const std::string_view rest(buffer_.data() + pos_, end_ - pos_);
    const std::size_t cr = rest.find('\r');  // a header at a line start, after a CR LF
    if (cr == std::string_view::npos || cr + 1 == rest.size() || rest[cr + 1] != '\n') break;
    if (hostfiles::isHeaderOf(rest.substr(0, cr), passing)) break;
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

void LineWriter::writeLine(std::string_view text) {
  if (fd_ >= 0 && used_ + text.size() + 2 <= buffer_.size()) {
    std::copy(text.begin(), text.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
    std::memcpy(buffer_.data() + used_ + text.size(), "\r\n", 2);
    used_ += text.size() + 2;
    return;
  }
  if (fd_ >= 0 && text.size() >= lineBufferSize() / 2) {
    // a long line (the viewer's whole text) goes out with its line end from where it lies
    if (used_ > 0) flush();
    return writeAll(text, "\r\n");
  }
  write(text);
  write("\r\n");
}

// Bytes of half the buffer or more (a stretch of plain lines as the reader holds them) go to
// the file from where they lie, together with what waits in the buffer, instead of being
// copied first. The buffer is taken only for what it gathers: a writer of long lines alone
// takes no memory for it.
void LineWriter::write(std::string_view bytes) {
  if (fd_ < 0) throw DosError(DosCode::IllegalFunctionCall, place_);
  if (bytes.size() >= lineBufferSize() / 2) {
    const std::size_t pending = used_;
    used_ = 0;  // as in flush()
    return writeAll(std::string_view(buffer_.data(), pending), bytes);
  }
  if (buffer_.empty()) buffer_.resize(lineBufferSize());
  if (used_ + bytes.size() > buffer_.size()) flush();
  std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
  used_ += bytes.size();
}

void LineWriter::flush(bool sync) {
  if (fd_ < 0) throw DosError(DosCode::IllegalFunctionCall, place_);
  const std::size_t pending = used_;
  used_ = 0;  // a failure is reported once; the file keeps what was written before it
  writeAll(buffer_.data(), pending);
  if (sync) commit();
}

void LineWriter::flushAbandoned() noexcept {
  try {
    flush();
  } catch (...) {
    // A writer that was not closed on the normal path is being abandoned; its caller
    // is already handling a failure.
  }
}

}  // namespace dostext
