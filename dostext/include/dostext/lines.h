// Text lines as both programs read and write them.
// Reading: where lines end is dostext::LineEnds (line_ends.h), the rule OSPRIND reads by too:
// DOS texts end lines at CR (an LF right after it belongs to the line end), Unix texts at LF,
// CR LF and a lone CR; a last line without a line end is still a line; a byte 0x1A ends the
// text. The rule is decided at the first line end met, so a file is read once. Lines may be of
// any length; reading is buffered and streams, so memory does not grow with the file.
// Writing: the text, then CR LF, never wrapped.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dostext/line_ends.h"

namespace dostext {

struct StoppingHeaders;

// The bytes a reader reads, or a writer gathers, at a time: each platform's own.
std::size_t lineBufferSize();

// A line longer than the limit a reader was given; the line has not been kept.
class LineTooLong : public std::length_error {
 public:
  LineTooLong() : std::length_error("line too long") {}
};

class LineReader {
 public:
  // Opens `path` (a path of the platform; resolveDosName gives it for a DOS name) for reading.
  // Throws DosError (FileNotFound, PathNotFound, AccessDenied, ...) with `place`.
  LineReader(const std::string& path, std::string place);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The DOS end-of-file test: true when no byte is left before the physical end or a 0x1A.
  bool atEnd();
  // Reads the next line into `line` (without its line end). Returns false, leaving `line`
  // empty, when the text has ended.
  bool next(std::string& line);
  // Like next(), but a line of more than `maxLength` characters throws LineTooLong as soon as
  // its first character too many is met; `line` never holds more than `maxLength`.
  bool next(std::string& line, std::size_t maxLength);
  // Like next(), but `line` views the reader's own bytes, without a copy in most cases; the
  // view stays valid until the next call on this reader.
  bool nextView(std::string_view& line);
  // The plain lines of a DOS text at the reading position (plain_lines.h), taken whole with
  // their CR LFs; with `passing` given, the CR LF headers among them that are not headers of
  // the macro `passing` too. Empty when the next line is none of those, or not whole in the
  // buffer. The view stays valid until the next call on this reader.
  std::string_view takePlainLines(std::string_view passing = {});
  // Like next(), but at the end of the text throws DosError InputPastEnd.
  std::string readLine();

  // Low-level access for readers that parse items rather than lines (the number lines of
  // the settings file): the next byte without taking it, or -1 at the end of the text.
  int peekByte();
  int getByte();
  // True when the next byte begins a line end under the text's rule.
  bool atLineEnd();
  // Takes the line end at the reading position (CR LF counts as one); false when none is there.
  bool takeLineEnd();

  void close();

 private:
  bool fill();
  // The platform's read of at most `size` bytes into `into`; 0 at the physical end.
  std::size_t readSome(char* into, std::size_t size);
  // The platform's plainLinesEnd (plain_lines.h) over the bytes read, from `from`.
  std::size_t plainLinesEndFrom(std::size_t from, const StoppingHeaders& headers) const;
  const char* findLineEnd(const char* start, std::size_t size);
  void skipLineEnd();
  LineEnds ends_;  // the text's rule, decided at its first line end
  int fd_ = -1;    // the platform's file handle; -1 when closed
  std::string place_;
  std::string buffer_;  // bytes [pos_, end_) are read and not yet taken
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;  // physical end or 0x1A reached
  std::string spill_;   // a line of nextView() that does not lie within buffer_
};

class LineWriter {
 public:
  // Creates `path`, or empties it if it exists. Throws DosError with `place`; an existing
  // read-only file (owner-write bit clear, even for root) or a directory is AccessDenied,
  // as DOS refuses to open it for output.
  LineWriter(const std::string& path, std::string place);
  // Closes without raising; a writer that was not closed explicitly may hide a write error,
  // so callers close() on the normal path.
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  void writeLine(std::string_view text);  // text + CR LF
  void write(std::string_view bytes);     // bytes as they are
  // Flushes the buffer; with `sync` also fsyncs the file. Throws DosError (DiskFull, ...).
  void flush(bool sync = false);
  // Flushes, fsyncs when asked and closes; every failure is reported.
  void close(bool sync = false);

 private:
  // The platform's write of all `size` bytes, and its commit of the file to the disk.
  void writeAll(const char* data, std::size_t size);
  // The same for `first` and then `second`, in one call where the platform can.
  void writeAll(std::string_view first, std::string_view second);
  void commit();
  // The destructor's flush, whose failure no one is left to hear.
  void flushAbandoned() noexcept;
  void writeBehind();  // Linux: starts writing a large file to the disk early
  int fd_ = -1;        // the platform's file handle; -1 when closed
  std::string place_;
  std::string buffer_;     // lineBufferSize() bytes once taken; bytes [0, used_) wait to be written
  std::size_t used_ = 0;
  std::size_t written_ = 0;      // bytes handed to the file
  std::size_t writingFrom_ = 0;  // the bytes before this are on their way to the disk
};

}  // namespace dostext
