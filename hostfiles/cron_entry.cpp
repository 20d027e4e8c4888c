/*
 * Joins the time text and the normalised macro name into one cron line.
 */
#include "hostfiles/cron_entry.h"

#include "dostext/text.h"
#include "hostfiles/macro_block.h"

namespace hostfiles {

std::string cronEntry(std::string_view timeText, std::string_view typedName) {
  const std::string name = macroNameUpper(typedName);
  if (dostext::trimTrailingSpaces(timeText).empty()) return name;
  // Time "10 " with name "ab" gives "* 10  AB", both spaces kept.
  return "* " + std::string(timeText) + " " + name;
}

}  // namespace hostfiles
