// LineReader and LineWriter over DOS file handles; the buffering and the line ends are shared
// (shared/line_buffering.cpp).
#include "dostext/lines.h"

#include "dos_calls.h"
#include "dostext/plain_lines.h"

namespace dostext {

// Every read and write goes through the runtime's transfer buffer anyway, a call for each
// piece: a larger buffer would only take memory, which the viewer needs for its text.
std::size_t lineBufferSize() { return 8 * 1024; }

// Supplies the DOS handle operations beneath the shared line buffering. A negative fd_ means
// closed, so close() may be called again on either class. A writer's errors surface from close();
// its destructor only deals with a handle that is still open.
LineReader::LineReader(const std::string& path, std::string place) : place_(std::move(place)) {
  fd_ = dos::openFile(path, place_);
}

LineReader::~LineReader() { close(); }

void LineReader::close() {
  if (fd_ < 0) return;
  dos::closeQuietly(fd_);  // opened for reading: closing it loses nothing
  fd_ = -1;
}

std::size_t LineReader::readSome(char* into, std::size_t size) {
  return dos::readFile(fd_, into, size, place_);
}

std::size_t LineReader::plainLinesEndFrom(std::size_t from, const StoppingHeaders& headers) const {
  return plainLinesEnd<0>(buffer_.data(), from, end_, headers);
}

LineWriter::LineWriter(const std::string& path, std::string place) : place_(std::move(place)) {
  fd_ = dos::createFile(path, place_);
}

LineWriter::~LineWriter() {
  if (fd_ < 0) return;
  flushAbandoned();
  dos::closeQuietly(fd_);
}

void LineWriter::writeAll(const char* data, std::size_t size) {
  dos::writeFile(fd_, data, size, place_);
}

// Two separate writes in this order: when the second fails, the first is already in the file.
void LineWriter::writeAll(std::string_view first, std::string_view second) {
  writeAll(first.data(), first.size());
  writeAll(second.data(), second.size());
}

void LineWriter::commit() { dos::commitFile(fd_, place_); }

void LineWriter::close(bool sync) {
  if (fd_ < 0) return;
  flush(sync);
  // The handle is given up before closing, so a throw from closeFile does not make the destructor
  // close it again. When flush throws, fd_ is still set and the destructor closes it.
  const int handle = fd_;
  fd_ = -1;
  dos::closeFile(handle, place_);
}

}  // namespace dostext
