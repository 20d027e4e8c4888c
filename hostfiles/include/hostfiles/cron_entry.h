// The cron entry that QUELMAR writes into TSTHOST.CRN for a timed transfer. Which cron lines
// belong to a macro is isCronEntryOf (host_file_rules.h), the test OSPRIND removes them by.
#pragma once

#include <string>
#include <string_view>

namespace hostfiles {

// "* " + time + " " + NAME, or NAME alone when the time text holds only spaces. The time text
// goes in as typed (trailing spaces included) and is not checked.
std::string cronEntry(std::string_view timeText, std::string_view typedName);

}  // namespace hostfiles
