// OSPRIND's rules against the rules written out on their own: the input's first line is the
// command tail, the rest the host file. For both host files the lines kept must be those of
// the reference, and the two words of the command tail never hold a separator.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dostext/text.h"
#include "fuzz_file.h"
#include "hostfiles/removal_rules.h"
#include "reference_rules.h"

using fuzzing::check;

namespace {

std::string referenceName(hostfiles::HostFile file, std::string_view typed) {
  std::string name(typed);
  if (file == hostfiles::HostFile::Macro && !name.empty() && name[0] == ':') name.erase(0, 1);
  return dostext::upperCp437(name);
}

void checkFilter(hostfiles::HostFile file, std::string_view macroName,
                 const std::vector<std::string>& lines) {
  const std::string name = referenceName(file, macroName);
  const std::vector<std::string> expected = file == hostfiles::HostFile::Macro
                                                ? faults::keptMacroLines(lines, name)
                                                : faults::keptCronLines(lines, name);
  hostfiles::removal::LineFilter filter(file, macroName);
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (filter.keep(line)) kept.push_back(line);
  check(kept == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = bytes.find('\n');
  const std::string tail = bytes.substr(0, newline);
  const std::string file = newline == std::string::npos ? "" : bytes.substr(newline + 1);

  const hostfiles::removal::TailWords whole = hostfiles::removal::splitCommandTail(tail);
  for (const std::string_view word : {whole.fileName, whole.macroName})
    for (char c : word) check(static_cast<unsigned char>(c) > 0x20);
  check(!whole.fileName.empty() || whole.macroName.empty());

  const hostfiles::HostFile named = hostfiles::removal::hostFileOf(whole.fileName);
  check((named == hostfiles::HostFile::Cron) == faults::equalsAz(whole.fileName, "TSTHOST.CRN"));
  check((named == hostfiles::HostFile::Macro) == faults::equalsAz(whole.fileName, "TSTHOST.MAC"));

  const std::vector<std::string> lines = faults::referenceLines(file);
  checkFilter(hostfiles::HostFile::Macro, whole.macroName, lines);
  checkFilter(hostfiles::HostFile::Cron, whole.macroName, lines);
  hostfiles::removal::LineFilter unknown(hostfiles::HostFile::Unknown, whole.macroName);
  for (const std::string& line : lines) check(unknown.keep(line));
  return 0;
}
