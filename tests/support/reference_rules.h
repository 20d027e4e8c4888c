// The line rules both programs read text by, and what OSPRIND keeps of each host file,
// written out on their own so that the programs can be checked against them. Used by the
// fault tests and by the fuzz targets; nothing here depends on the programs' code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dostext/text.h"

namespace faults {

// The lines of a text as both programs read it: up to each CR, an LF right after the CR
// belongs to the line end, a lone LF is an ordinary byte, a last line without a line end is
// still a line, and a 0x1A ends the text. A text whose first CR or LF is an LF is a Unix
// text: there an LF ends a line as well.
inline std::vector<std::string> referenceLines(std::string_view bytes) {
  const std::size_t z = bytes.find('\x1A');
  if (z != std::string_view::npos) bytes = bytes.substr(0, z);
  const std::size_t firstEnd = bytes.find_first_of("\r\n");
  const bool unixText = firstEnd != std::string_view::npos && bytes[firstEnd] == '\n';
  const char* const ends = unixText ? "\r\n" : "\r";
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find_first_of(ends, pos);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(pos));
      break;
    }
    lines.emplace_back(bytes.substr(pos, end - pos));
    pos = end + 1;
    if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

inline std::string joinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

inline char upperAz(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

inline bool equalsAz(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upperAz(a[i]) != upperAz(b[i])) return false;
  return true;
}

// Macro names: case-blind with QUELMAR's upper-casing of code page 437.
inline bool equalsName(std::string_view a, std::string_view b) {
  return dostext::upperCp437(a) == dostext::upperCp437(b);
}

// What OSPRIND keeps of TSTHOST.MAC for the macro `name` (no ":"): every line but those of
// the blocks headed ":" + name, followed by a space or the line's end.
inline std::vector<std::string> keptMacroLines(const std::vector<std::string>& lines,
                                               std::string_view name) {
  std::vector<std::string> kept;
  bool dropping = false;
  for (const auto& line : lines) {
    if (!line.empty() && line[0] == ':') {
      const std::string_view rest = std::string_view(line).substr(1);
      dropping = !name.empty() && rest.size() >= name.size() &&
                 equalsName(rest.substr(0, name.size()), name) &&
                 (rest.size() == name.size() || rest[name.size()] == ' ');
    }
    if (!dropping) kept.push_back(line);
  }
  return kept;
}

// What OSPRIND keeps of TSTHOST.CRN: the lines none of whose space-separated words is `name`.
inline std::vector<std::string> keptCronLines(const std::vector<std::string>& lines,
                                              std::string_view name) {
  std::vector<std::string> kept;
  for (const auto& line : lines) {
    bool names = false;
    std::size_t pos = 0;
    while (!name.empty() && pos <= line.size()) {
      std::size_t end = line.find(' ', pos);
      if (end == std::string::npos) end = line.size();
      if (equalsName(std::string_view(line).substr(pos, end - pos), name)) names = true;
      pos = end + 1;
    }
    if (!names) kept.push_back(line);
  }
  return kept;
}

}  // namespace faults
