// The cron entry that QUELMAR writes into TSTHOST.CRN for a timed transfer, and the test that
// tells which cron lines belong to a macro.
#pragma once

#include <string>
#include <string_view>

namespace quelmar {

// "* " + time + " " + NAME, or NAME alone when the time text holds only spaces. The time text
// goes in as typed (trailing spaces included) and is not checked.
std::string cronEntry(std::string_view timeText, std::string_view typedName);

// True when `line`, upper-cased, holds `nameUpper` anywhere. An empty line names no macro, not
// even one with an empty name.
bool namesMacro(std::string_view line, std::string_view nameUpper);

}  // namespace quelmar
