// Reading and writing QUELMAR.CFG.
#include "config_file.h"

#include <charconv>
#include <cmath>

#include "dostext/error.h"
#include "dostext/text.h"

namespace quelmar {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void skipSpaces(dostext::LineReader& in) {
  while (in.peekByte() == ' ') in.getByte();
}

}  // namespace

float parseCfgNumber(std::string_view text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  const std::size_t start = pos;
  std::size_t digits = 0;
  bool wholePart = false;  // a digit other than 0 before the point
  for (; pos < text.size() && isDigit(text[pos]); ++pos, ++digits)
    if (text[pos] != '0') wholePart = true;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos, ++digits;
  }
  if (digits == 0) return 0.0f;
  float value = 0.0f;
  // from_chars takes no sign and ignores the locale; its "1." and ".5" are what DOS reads too.
  const auto result =
      std::from_chars(text.data() + start, text.data() + pos, value, std::chars_format::fixed);
  // out of range: too large for single precision, or too small to be told from 0
  if (result.ec == std::errc::result_out_of_range) value = wholePart ? INFINITY : 0.0f;
  return negative ? -value : value;
}

int checkBoxValueOf(float number) {
  // nearbyint rounds in the current mode, which is to nearest with ties to even.
  const float rounded = std::nearbyint(number);
  if (rounded == 0.0f) return 0;
  if (rounded == 1.0f) return 1;
  if (rounded == 2.0f) return 2;
  return 0;
}

ConfigReader::ConfigReader(const std::string& path, std::string procedure)
    : procedure_(std::move(procedure)), in_(path, procedure_ + ": " + path) {}

std::string ConfigReader::place() const {
  return procedure_ + ": QUELMAR.CFG line " + std::to_string(line_);
}

int ConfigReader::readNumberLine() {
  ++line_;
  skipSpaces(in_);
  if (in_.peekByte() < 0) throw dostext::DosError(dostext::DosCode::InputPastEnd, place());
  std::string text;
  for (int c = in_.peekByte(); c >= 0 && c != ' ' && c != ',' && !in_.atLineEnd();
       c = in_.peekByte())
    text += static_cast<char>(in_.getByte());
  skipSpaces(in_);
  if (in_.peekByte() == ',')
    in_.getByte();
  else
    in_.takeLineEnd();
  return checkBoxValueOf(parseCfgNumber(text));
}

std::string ConfigReader::readTextLine() {
  ++line_;
  if (in_.atEnd()) throw dostext::DosError(dostext::DosCode::InputPastEnd, place());
  std::string text;
  in_.next(text);
  std::erase(text, '\0');
  return text;
}

ConfigWriter::ConfigWriter(const std::string& path, const std::string& procedure)
    : out_(path, procedure + ": " + path) {}

void ConfigWriter::writeNumberLine(int value) { out_.writeLine(dostext::numberField(value)); }

void ConfigWriter::writeTextLine(std::string_view text) { out_.writeLine(text); }

}  // namespace quelmar
