// The cron entry that QUELMAR writes into TSTHOST.CRN for a timed transfer, and the test that
// tells which cron lines belong to a macro.
#pragma once

#include <string>
#include <string_view>

namespace quelmar {

// "* " + time + " " + NAME, or NAME alone when the time text holds only spaces. The time text
// goes in as typed (trailing spaces included) and is not checked.
std::string cronEntry(std::string_view timeText, std::string_view typedName);

// True when one of the space-separated words of `line`, upper-cased, is `nameUpper`: the rule
// by which OSPRIND removes the macro's entries. An empty name is named by no line.
bool namesMacro(std::string_view line, std::string_view nameUpper);

}  // namespace quelmar
