// OSPRIND's rules for hosted callers (the tests and the fuzz target): std::string forms of the
// freestanding rules in removal_rules.h, which the programs themselves use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "removal_rules.h"

namespace osprind {

// The command line as DOS hands it over: the arguments joined with spaces into one
// command tail, split at every byte up to 0x20. Missing words are empty.
struct CommandLine {
  std::string fileName;   // as typed: names the file that is read and replaced
  std::string macroName;  // as typed
};
CommandLine parseCommandTail(const std::vector<std::string>& args);

// TSTHOST.CRN or TSTHOST.MAC after a-z upper-casing, exactly; anything else is Unknown.
HostFile hostFileOf(std::string_view fileName);

// The name searched for: upper-cased as QUELMAR upper-cases names (a-z and the accented
// letters of code page 437), one leading ":" removed for the macro file, where the host passes
// ":" joined to the name.
std::string searchedName(HostFile file, std::string_view macroName);

// TSTHOST.MAC: a block header is a line whose first byte is ":". It is the header of `name`
// when it reads ":" + name followed by a space or the line's end, compared with QUELMAR's
// upper-casing; an empty name heads no block.
bool isBlockHeader(std::string_view line);
bool isHeaderOf(std::string_view line, std::string_view name);

// TSTHOST.CRN: the line is an entry of `name` when one of its space-separated words equals
// the name, compared with QUELMAR's upper-casing.
bool isCronEntryOf(std::string_view line, std::string_view name);

// Decides line by line what is kept (removal::LineFilter over a name of its own).
class LineFilter {
 public:
  LineFilter(HostFile file, std::string_view macroName);
  LineFilter(const LineFilter&) = delete;
  LineFilter& operator=(const LineFilter&) = delete;
  bool keep(std::string_view line) { return filter_.keep(line); }

 private:
  std::string macroName_;
  removal::LineFilter filter_;
};

}  // namespace osprind
