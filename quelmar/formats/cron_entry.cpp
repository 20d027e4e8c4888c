#include "cron_entry.h"

#include <algorithm>

#include "dostext/text.h"
#include "macro_block.h"

namespace quelmar {

std::string cronEntry(std::string_view timeText, std::string_view typedName) {
  const std::string name = macroNameUpper(typedName);
  if (dostext::trimTrailingSpaces(timeText).empty()) return name;
  return "* " + std::string(timeText) + " " + name;
}

bool namesMacro(std::string_view line, std::string_view nameUpper) {
  if (nameUpper.empty()) return false;
  for (std::size_t pos = 0; pos <= line.size();) {
    const std::size_t space = std::min(line.find(' ', pos), line.size());
    if (space - pos == nameUpper.size() && dostext::upperCp437(line.substr(pos, space - pos)) == nameUpper)
      return true;
    pos = space + 1;
  }
  return false;
}

}  // namespace quelmar
