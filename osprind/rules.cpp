#include "rules.h"

#include "dostext/text.h"

namespace osprind {

namespace {

bool isDosSeparator(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool equalsUpper(std::string_view text, std::string_view upperName, char (*upper)(char)) {
  if (text.size() != upperName.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (upper(text[i]) != upperName[i]) return false;
  return true;
}

// Macro names are compared with QUELMAR's upper-casing, accented letters included: QUELMAR
// writes the cron entry with it, so an entry for "città" reads "CITTA" there.
bool equalsUpperName(std::string_view text, std::string_view upperName) {
  return equalsUpper(text, upperName, dostext::upperCp437);
}

}  // namespace

CommandLine parseCommandTail(const std::vector<std::string>& args) {
  std::string tail;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += args[i];
  }
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (words.size() < 2) {
    while (pos < tail.size() && isDosSeparator(tail[pos])) ++pos;
    if (pos == tail.size()) break;
    const std::size_t start = pos;
    while (pos < tail.size() && !isDosSeparator(tail[pos])) ++pos;
    words.push_back(tail.substr(start, pos - start));
  }
  words.resize(2);
  return {words[0], words[1]};
}

HostFile hostFileOf(std::string_view fileName) {
  if (equalsUpper(fileName, "TSTHOST.CRN", dostext::upperAscii)) return HostFile::Cron;
  if (equalsUpper(fileName, "TSTHOST.MAC", dostext::upperAscii)) return HostFile::Macro;
  return HostFile::Unknown;
}

std::string searchedName(HostFile file, std::string_view macroName) {
  if (file == HostFile::Macro && !macroName.empty() && macroName.front() == ':')
    macroName.remove_prefix(1);
  return dostext::upperCp437(macroName);
}

bool isBlockHeader(std::string_view line) { return !line.empty() && line.front() == ':'; }

bool isHeaderOf(std::string_view line, std::string_view name) {
  if (name.empty() || !isBlockHeader(line) || line.size() < 1 + name.size()) return false;
  if (!equalsUpperName(line.substr(1, name.size()), name)) return false;
  return line.size() == 1 + name.size() || line[1 + name.size()] == ' ';
}

bool isCronEntryOf(std::string_view line, std::string_view name) {
  if (name.empty()) return false;
  std::size_t pos = 0;
  while (pos <= line.size()) {
    std::size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    if (equalsUpperName(line.substr(pos, end - pos), name)) return true;
    pos = end + 1;
  }
  return false;
}

LineFilter::LineFilter(HostFile file, std::string_view macroName)
    : file_(file), name_(searchedName(file, macroName)) {}

bool LineFilter::keep(std::string_view line) {
  switch (file_) {
    case HostFile::Cron:
      return !isCronEntryOf(line, name_);
    case HostFile::Macro:
      if (isBlockHeader(line)) inNamedBlock_ = isHeaderOf(line, name_);
      return !inNamedBlock_;
    case HostFile::Unknown:
      break;
  }
  return true;
}

}  // namespace osprind
