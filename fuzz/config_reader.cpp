// QUELMAR.CFG as the start-up reads it: ten number lines, then ten text lines. Whatever the
// bytes, a value is 0, 1 or 2, a text holds no CR and no NUL (nor an LF in a Unix text), and
// the only error is "Input past end of file". The number of each line must be what a plain decimal reading and
// rounding half to even give.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config_file.h"
#include "dostext/error.h"
#include "fuzz_file.h"

using fuzzing::check;

namespace {

// Sign, digits and one decimal point, as far as they go; 0 when no digit comes.
int referenceValue(std::string_view text) {
  std::size_t pos = 0;
  std::string number;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) number += text[pos++];
  std::size_t digits = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') number += text[pos++], ++digits;
  if (pos < text.size() && text[pos] == '.') {
    number += text[pos++];
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') number += text[pos++], ++digits;
  }
  if (digits == 0) return 0;
  const float value = std::strtof(number.c_str(), nullptr);
  const float rounded = std::nearbyint(value);
  return rounded == 1.0f ? 1 : rounded == 2.0f ? 2 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(std::fegetround() == FE_TONEAREST);

  // A number's text on its own.
  check(quelmar::checkBoxValueOf(quelmar::parseCfgNumber(bytes)) == referenceValue(bytes));

  // A text whose first line end is an LF was written on Unix: there no text line holds an LF.
  const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
  const std::size_t firstEnd = text.find_first_of("\r\n");
  const bool unixText = firstEnd != std::string_view::npos && text[firstEnd] == '\n';

  fuzzing::writeInput(bytes);
  try {
    quelmar::ConfigReader cfg(fuzzing::inputPath(), "Form1_Load");
    for (int i = 0; i < 10; ++i) {
      const int value = cfg.readNumberLine();
      check(value >= 0 && value <= 2);
    }
    for (int i = 0; i < 10; ++i) {
      const std::string line = cfg.readTextLine();
      check(line.find('\r') == std::string::npos && line.find('\0') == std::string::npos);
      check(line.find('\x1A') == std::string::npos);
      check(!unixText || line.find('\n') == std::string::npos);
    }
    cfg.close();
  } catch (const dostext::DosError& error) {
    check(error.code() == dostext::DosCode::InputPastEnd);
  }
  return 0;
}
