// Reading and writing QUELMAR.CFG.
#include "config_file.h"

#include "decimal_float.h"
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
  for (; pos < text.size() && isDigit(text[pos]); ++pos) ++digits;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos, ++digits;
  }
  if (digits == 0) return 0.0f;
  const std::string_view number = text.substr(start, pos - start);
  const std::size_t point = number.find('.');
  const float value = point == std::string_view::npos
                          ? nearestFloat(number, {})
                          : nearestFloat(number.substr(0, point), number.substr(point + 1));
  return negative ? -value : value;
}

int checkBoxValueOf(float number) {
  // the halves between 0, 1 and 2 go to the even neighbour: 0.5 to 0, 1.5 and 2.5 to 2
  if (number > 0.5f && number < 1.5f) return 1;
  if (number >= 1.5f && number <= 2.5f) return 2;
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
