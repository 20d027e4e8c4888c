#include "cron_entry.h"

#include "dostext/host_file_rules.h"
#include "dostext/text.h"
#include "macro_block.h"

namespace quelmar {

std::string cronEntry(std::string_view timeText, std::string_view typedName) {
  const std::string name = macroNameUpper(typedName);
  if (dostext::trimTrailingSpaces(timeText).empty()) return name;
  return "* " + std::string(timeText) + " " + name;
}

// The cron-word test that OSPRIND removes entries by.
bool namesMacro(std::string_view line, std::string_view nameUpper) {
  return dostext::isCronEntryOf(line, nameUpper);
}

}  // namespace quelmar
