// OSPRIND's one pass, one source for the Linux program and the DOS OSPRIND.COM: the banner,
// the arguments, the copy of the kept lines from the named file to File.Tmp, and the
// replacement of the named file, each step checked at once. Freestanding (no allocation, no
// exceptions, only <concepts>, <cstdint> and <string_view>).
//
// The platform does the file and console work; what it provides is the concept
// RemovalPlatform below (CopyPlatform for the copy alone).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dostext/line_ends.h"
#include "dostext/plain_lines.h"
#include "hostfiles/removal_rules.h"

namespace osprind::removal {

// The rules of what is kept, shared with the host files' other readers.
using hostfiles::HostFile;
using hostfiles::removal::hostFileOf;
using hostfiles::removal::LineFilter;
using hostfiles::removal::splitCommandTail;
using hostfiles::removal::TailWords;

// The steps that can fail. The Linux program replaces the named file in one step; DOS cannot
// rename over a file, so there the deletion and the rename are steps of their own.
enum class Step {
  None,
  Stdout,
  CreateTemp,
  WriteTemp,
  CloseTemp,
  OpenHost,
  ReadHost,
  ReplaceHost,
  DeleteHost,
  RenameTemp,
  LockHost,
  HostChanged,
};

// The place that the run-time error report gives for a failed step, "PPPP:SSSS": PPPP the
// file, SSSS the step. The one table of places, for both programs.
struct StepPlace {
  Step step;
  std::string_view place;
};
inline constexpr StepPlace kStepPlaces[] = {
    {Step::Stdout, "0001:0001"},       // writing to standard output
    {Step::CreateTemp, "0002:0001"},   // creating File.Tmp
    {Step::WriteTemp, "0002:0002"},    // writing File.Tmp
    {Step::CloseTemp, "0002:0003"},    // writing the last bytes, committing and closing File.Tmp
    {Step::OpenHost, "0003:0001"},     // opening the named file
    {Step::ReadHost, "0003:0002"},     // reading the named file, seeking in it or closing it
    {Step::ReplaceHost, "0003:0003"},  // Linux: replacing the named file by File.Tmp
    {Step::DeleteHost, "0003:0003"},   // DOS: deleting the named file
    {Step::RenameTemp, "0003:0004"},   // DOS: renaming File.Tmp to the named file
    {Step::LockHost, "0003:0005"},     // Linux: waiting for the lock of the named file or File.Tmp
    {Step::HostChanged, "0003:0006"},  // Linux: the named file changed by another program
                                       // three times in a row
};

constexpr std::string_view placeOf(Step step) {
  for (const StepPlace& row : kStepPlaces)
    if (row.step == step) return row.place;
  return kStepPlaces[0].place;
}

inline constexpr int kExitBadArguments = 1;
// The named file got shorter between the two readings of a long line.
inline constexpr int kInputPastEnd = 100;

struct Buffer {
  char* data;
  std::size_t size;
};

// What the copy from the named file to File.Tmp needs of the platform.
template <class P>
concept CopyCalls = requires(P& os, std::string_view bytes, char* into, std::size_t size,
                             std::size_t& got, std::uint64_t offset, int number) {
  // 0 bytes at the end
  { os.read(into, size, got) } -> std::same_as<bool>;
  // in the named file, from its start
  { os.seek(offset) } -> std::same_as<bool>;
  // all of it or a failure
  { os.writeTemp(bytes.data(), size) } -> std::same_as<bool>;
  // the DOS error number of the failure
  os.setError(number);
  // memory for the copy
  { os.readBuffer() } -> std::same_as<Buffer>;
  { os.writeBuffer() } -> std::same_as<Buffer>;
  // true: plain macro lines are taken by stretches
  { P::kSkipsPlainLines } -> std::convertible_to<bool>;
  // true: the platform writes kept bytes itself (KeptBytesWriter)
  { P::kCopiesKeptBytes } -> std::convertible_to<bool>;
};

// Writes `bytes`, read from the named file at `offset`, to File.Tmp; it may have them copied
// from the named file.
template <class P>
concept KeptBytesWriter = requires(P& os, std::uint64_t offset, std::string_view bytes) {
  { os.writeKept(offset, bytes) } -> std::same_as<bool>;
};

template <class P>
concept KeptBytesIfCopied = !P::kCopiesKeptBytes || KeptBytesWriter<P>;

template <class P>
concept CopyPlatform = CopyCalls<P> && KeptBytesIfCopied<P>;

// What the rest of the run needs of the platform: standard output and the files' steps.
template <class P>
concept RunCalls = requires(P& os, const P& constOs, std::string_view name, Step (&copy)()) {
  // standard output, all of it or a failure
  { os.say(name) } -> std::same_as<bool>;
  // creates or empties File.Tmp
  { os.createTemp() } -> std::same_as<bool>;
  // opens the named file for reading
  { os.openHost(name) } -> std::same_as<bool>;
  // commits and closes File.Tmp
  { os.closeTemp() } -> std::same_as<bool>;
  { os.closeHost() } -> std::same_as<bool>;
  // runs copy, and puts File.Tmp in the named file's place when it returns Step::None;
  // returns Step::None or the step that failed. A platform may run copy again, from the start.
  { os.rewrite(name, copy) } -> std::same_as<Step>;
  { constOs.error() } -> std::same_as<int>;
};

template <class P>
concept RemovalPlatform = CopyPlatform<P> && RunCalls<P>;

// Writes to File.Tmp through a buffer of its own; pieces at least half its size go straight.
template <CopyPlatform Platform>
class TempWriter {
 public:
  TempWriter(Platform& os, Buffer buffer) : os_(os), buffer_(buffer) {}

  // Bytes kept as they lie in the named file at `offset`. A platform that copies kept bytes
  // itself gets the large pieces, so that the kernel can copy them file to file.
  bool keep(std::uint64_t offset, std::string_view bytes) {
    if constexpr (Platform::kCopiesKeptBytes) {
      if (bytes.size() >= buffer_.size / 2) return flush() && os_.writeKept(offset, bytes);
    }
    return write(bytes);
  }

  bool write(std::string_view bytes) {
    if (used_ + bytes.size() > buffer_.size) {
      if (!flush()) return false;
      if (bytes.size() >= buffer_.size / 2) return os_.writeTemp(bytes.data(), bytes.size());
    }
    __builtin_memcpy(buffer_.data + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
  }

  bool flush() {
    const std::size_t pending = used_;
    used_ = 0;
    return pending == 0 || os_.writeTemp(buffer_.data, pending);
  }

 private:
  Platform& os_;
  Buffer buffer_;
  std::size_t used_ = 0;
};

// Copies the lines that the filter keeps from the named file to File.Tmp. Runs of kept lines
// that end in CR LF are written as they lie in the read buffer; any other kept line is
// written as its text and CR LF. A line longer than the read buffer is read twice: once to
// find its end and whether it is kept, once more to copy it, so that no line is ever held
// whole.
template <CopyPlatform Platform>
class CopyPass {
 public:
  CopyPass(Platform& os, LineFilter& filter, TempWriter<Platform>& out)
      : os_(os), filter_(filter), out_(out), buffer_(os.readBuffer()) {}

  Step run() {
    for (;;) {
      if (begin_ == end_ && last_) break;
      if constexpr (Platform::kSkipsPlainLines) {
        if (!skipPlainLines()) return Step::WriteTemp;
      }
      const dostext::LineEnds::Found end = ends_.find(pending(), last_);
      if (end.endLength != 0 || last_) {
        const std::size_t length = end.endLength != 0 ? end.length : end_ - begin_;
        if (!takeLine(length, end.endLength)) return Step::WriteTemp;
        continue;
      }
      if (!flushRun()) return Step::WriteTemp;
      compact();
      if (end_ == buffer_.size) {
        const Step failed = longLine();
        if (failed != Step::None) return failed;
      } else if (!fill()) {
        return Step::ReadHost;
      }
    }
    return flushRun() ? Step::None : Step::WriteTemp;
  }

 private:
  std::string_view pending() const {
    return std::string_view(buffer_.data + begin_, end_ - begin_);
  }

  bool takeLine(std::size_t length, std::size_t endLength) {
    const std::string_view text(buffer_.data + begin_, length);
    const bool keep = filter_.keep(text);
    if (!keep || endLength != 2) {  // the run of lines written as read ends here
      if (!flushRun()) return false;
      if (keep && !(out_.write(text) && out_.write("\r\n"))) return false;
      run_ = begin_ + length + endLength;
    }
    begin_ += length + endLength;
    return true;
  }

  // Macro file, DOS text: the lines from begin_ on that end in CR LF and are no header share
  // the fate of the line before them, so a stretch of them is taken at once instead of line
  // by line. A CR not followed by LF, or an LF followed by ":", ends the stretch (plainUpTo).
  // For the Linux program, where it makes the copy as fast as the disk; the lines taken are
  // the same.
  bool skipPlainLines() {
    if (!filter_.macroFile() || !ends_.dosText()) return true;
    const std::size_t next = dostext::plainLinesEnd(buffer_.data, begin_, end_);
    if (next == begin_) return true;
    if (filter_.inNamedBlock()) {
      if (!flushRun()) return false;
      run_ = next;
    }
    begin_ = next;
    return true;
  }

  bool flushRun() {
    const bool written =
        begin_ == run_ ||
        out_.keep(offset_ + run_, std::string_view(buffer_.data + run_, begin_ - run_));
    run_ = begin_;
    return written;
  }

  // Moves the bytes not yet taken to the start of the buffer.
  void compact() {
    __builtin_memmove(buffer_.data, buffer_.data + begin_, end_ - begin_);
    offset_ += begin_;
    end_ -= begin_;
    begin_ = run_ = 0;
  }

  bool fill() {
    std::size_t got = 0;
    if (!os_.read(buffer_.data + end_, buffer_.size - end_, got)) return false;
    bool endOfText = false;
    end_ += dostext::beforeEndOfText(std::string_view(buffer_.data + end_, got), endOfText).size();
    last_ = got == 0 || endOfText;
    return true;
  }

  // The buffer is full and holds no line end: a line longer than the buffer starts at it.
  Step longLine() {
    const std::uint64_t start = offset_;
    std::uint64_t length = 0;
    filter_.beginLine();
    for (;;) {
      const dostext::LineEnds::Found end = ends_.find(pending(), last_);
      if (end.endLength != 0 || last_) {
        const std::size_t piece = end.endLength != 0 ? end.length : end_;
        filter_.feed(std::string_view(buffer_.data, piece));
        length += piece;
        begin_ = run_ = piece + end.endLength;
        if (!filter_.endLine()) return Step::None;  // dropped: the buffer goes on after it
        return copyAgain(start, length, end.endLength);
      }
      // A CR at the end waits for the LF that may follow it.
      const std::size_t piece = buffer_.data[end_ - 1] == '\r' ? end_ - 1 : end_;
      filter_.feed(std::string_view(buffer_.data, piece));
      length += piece;
      begin_ = run_ = piece;
      compact();
      if (!fill()) return Step::ReadHost;
    }
  }

  Step copyAgain(std::uint64_t start, std::uint64_t length, std::size_t endLength) {
    if (!os_.seek(start)) return Step::ReadHost;
    for (std::uint64_t left = length; left > 0;) {
      const std::size_t want = left < buffer_.size ? static_cast<std::size_t>(left) : buffer_.size;
      std::size_t got = 0;
      if (!os_.read(buffer_.data, want, got)) return Step::ReadHost;
      if (got == 0) {
        os_.setError(kInputPastEnd);
        return Step::ReadHost;
      }
      if (!out_.write(std::string_view(buffer_.data, got))) return Step::WriteTemp;
      left -= got;
    }
    if (!out_.write("\r\n")) return Step::WriteTemp;
    offset_ = start + length + endLength;
    if (!os_.seek(offset_)) return Step::ReadHost;
    begin_ = end_ = run_ = 0;
    last_ = false;  // the end of the text is found again as the reading goes on
    return Step::None;
  }

  Platform& os_;
  LineFilter& filter_;
  TempWriter<Platform>& out_;
  Buffer buffer_;
  dostext::LineEnds ends_;
  std::size_t begin_ = 0;  // the next line starts here
  std::size_t end_ = 0;    // bytes [0, end_) are read
  std::size_t run_ = 0;    // bytes [run_, begin_) are kept lines still to be written
  std::uint64_t offset_ = 0;  // where buffer_.data[0] lies in the named file
  bool last_ = false;         // nothing follows the bytes read: the file or a 0x1A ended
};

// The one-line report, which callers read, keeps its form. Only where DOS has deleted the
// named file and could not rename File.Tmp to it does a second line follow, saying where the
// new content is, so that the operator can finish with REN.
template <RemovalPlatform Platform>
int reportFailure(Platform& os, Step step, std::string_view fileName = {}) {
  const int number = os.error();
  char report[] = "Runtime error 000 at 0000:0000.\r\n";
  report[14] = static_cast<char>('0' + number / 100 % 10);
  report[15] = static_cast<char>('0' + number / 10 % 10);
  report[16] = static_cast<char>('0' + number % 10);
  const std::string_view place = placeOf(step);
  __builtin_memcpy(report + 21, place.data(), place.size());
  // a failure of standard output has nowhere left to be reported
  if (!os.say(std::string_view(report, sizeof report - 1)) || step != Step::RenameTemp)
    return number;
  if (os.say("File.Tmp holds the new ") && os.say(fileName)) os.say("\r\n");
  return number;
}

template <RemovalPlatform Platform>
bool sayNotAHostFile(Platform& os, std::string_view fileName) {
  if (fileName.empty())
    return os.say("No file name given: TSTHOST.CRN or TSTHOST.MAC expected\r\n");
  return os.say("Not a host file: ") && os.say(fileName) &&
         os.say(" (TSTHOST.CRN or TSTHOST.MAC expected)\r\n");
}

// Creates File.Tmp, opens the named file, copies the kept lines and closes both.
template <RemovalPlatform Platform>
Step copyToTemp(Platform& os, const TailWords& args, HostFile file) {
  if (!os.createTemp()) return Step::CreateTemp;
  if (!os.openHost(args.fileName)) return Step::OpenHost;
  LineFilter filter(file, args.macroName);
  TempWriter<Platform> out(os, os.writeBuffer());
  const Step failed = CopyPass<Platform>(os, filter, out).run();
  if (failed != Step::None) return failed;
  if (!out.flush() || !os.closeTemp()) return Step::CloseTemp;
  return os.closeHost() ? Step::None : Step::ReadHost;
}

// The whole run; returns the exit code. The work file exists before the named file is
// opened, and the named file is replaced only by a File.Tmp that is whole and closed.
template <RemovalPlatform Platform>
int runOsprind(Platform& os, std::string_view commandTail) {
  if (!os.say("Osprind for TstHost\r\n") || !os.say("Usage ; TSTHOST.[CRN,MAC] MacroName\r\n"))
    return reportFailure(os, Step::Stdout);
  const TailWords args = splitCommandTail(commandTail);
  const HostFile file = hostFileOf(args.fileName);
  if (file == HostFile::Unknown)
    return sayNotAHostFile(os, args.fileName) ? kExitBadArguments
                                              : reportFailure(os, Step::Stdout);

  const Step failed =
      os.rewrite(args.fileName, [&os, &args, file] { return copyToTemp(os, args, file); });
  return failed == Step::None ? 0 : reportFailure(os, failed, args.fileName);
}

}  // namespace osprind::removal
