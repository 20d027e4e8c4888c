// QUELMAR.CFG, the operator's settings: 20 lines, ten number lines (check-box values) then
// ten text lines, CR LF each, code page 437.
//
// Number lines are read as DOS reads a number item: spaces are skipped, the number's text runs
// up to a space, comma or line end, then spaces and one comma or one line end are consumed.
// The text is a decimal number held in single precision and rounded half to even. Text lines
// run up to the line end; NUL bytes are dropped. Line ends are the line reader's: CR (with
// the LF after it), and in a file written on Unix also LF.
#pragma once

#include <string>
#include <string_view>

#include "dostext/lines.h"

namespace quelmar {

// The value of a number's text: an optional sign, digits and a decimal point (".5", "1.",
// "-2.25"); whatever follows the number is ignored, and a text that does not begin with a
// number is 0. A value too large for single precision gives infinity, one too small 0.
float parseCfgNumber(std::string_view text);

// The check-box value a number stands for: rounded to the nearest integer, halves to the even
// neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2). Anything that is not then 0, 1 or 2 (a negative
// value, a value too large for an integer) gives 0, a clear box.
int checkBoxValueOf(float number);

// Reads the settings file item by item; each read names its line in the place of an error.
class ConfigReader {
 public:
  // Opens `path`; `procedure` begins the place of every error ("Form1_Load").
  ConfigReader(const std::string& path, std::string procedure);

  // The next number line as a check-box value. At the end of the text: DosError InputPastEnd.
  int readNumberLine();
  // The next text line, NUL bytes dropped. At the end of the text: DosError InputPastEnd.
  std::string readTextLine();

  void close() { in_.close(); }

 private:
  std::string place() const;
  std::string procedure_;
  int line_ = 0;
  dostext::LineReader in_;
};

// Writes the settings file: creates it, or empties it if it exists.
class ConfigWriter {
 public:
  ConfigWriter(const std::string& path, const std::string& procedure);

  void writeNumberLine(int value);            // " 1 " CR LF; "-1 " CR LF for a negative value
  void writeTextLine(std::string_view text);  // the text unchanged, CR LF
  // Every write error is reported here at the latest (DosError DiskFull, ...); with `sync`
  // the file is on the disk when close returns.
  void close(bool sync = false) { out_.close(sync); }

 private:
  dostext::LineWriter out_;
};

}  // namespace quelmar
