#include "rules.h"

#include "dostext/host_file_rules.h"
#include "dostext/text.h"

namespace osprind {

CommandLine parseCommandTail(const std::vector<std::string>& args) {
  std::string tail;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += args[i];
  }
  const removal::TailWords words = removal::splitCommandTail(tail);
  return {std::string(words.fileName), std::string(words.macroName)};
}

HostFile hostFileOf(std::string_view fileName) { return removal::hostFileOf(fileName); }

std::string searchedName(HostFile file, std::string_view macroName) {
  return dostext::upperCp437(removal::searchedName(file, macroName));
}

bool isBlockHeader(std::string_view line) { return dostext::isBlockHeader(line); }

bool isHeaderOf(std::string_view line, std::string_view name) {
  return !name.empty() && dostext::isHeaderOf(line, name);
}

bool isCronEntryOf(std::string_view line, std::string_view name) {
  return dostext::isCronEntryOf(line, name);
}

LineFilter::LineFilter(HostFile file, std::string_view macroName)
    : macroName_(macroName), filter_(file, macroName_) {}

}  // namespace osprind
