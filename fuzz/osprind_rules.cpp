// OSPRIND's rules against the rules written out on their own: the input's first line is the
// command tail, the rest the host file. For both host files the lines kept must be those of
// the reference, and the two words of the command tail never hold a separator.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dostext/text.h"
#include "fuzz_file.h"
#include "reference_rules.h"
#include "removal_rules.h"

using fuzzing::check;

namespace {

std::string referenceName(osprind::HostFile file, std::string_view typed) {
  std::string name(typed);
  if (file == osprind::HostFile::Macro && !name.empty() && name[0] == ':') name.erase(0, 1);
  return dostext::upperCp437(name);
}

void checkFilter(osprind::HostFile file, std::string_view macroName,
                 const std::vector<std::string>& lines) {
  const std::string name = referenceName(file, macroName);
  const std::vector<std::string> expected = file == osprind::HostFile::Macro
                                                ? faults::keptMacroLines(lines, name)
                                                : faults::keptCronLines(lines, name);
  osprind::removal::LineFilter filter(file, macroName);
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

  const osprind::removal::TailWords whole = osprind::removal::splitCommandTail(tail);
  for (const std::string_view word : {whole.fileName, whole.macroName})
    for (char c : word) check(static_cast<unsigned char>(c) > 0x20);
  check(!whole.fileName.empty() || whole.macroName.empty());

  const osprind::HostFile named = osprind::removal::hostFileOf(whole.fileName);
  check((named == osprind::HostFile::Cron) == faults::equalsAz(whole.fileName, "TSTHOST.CRN"));
  check((named == osprind::HostFile::Macro) == faults::equalsAz(whole.fileName, "TSTHOST.MAC"));

  const std::vector<std::string> lines = faults::referenceLines(file);
  checkFilter(osprind::HostFile::Macro, whole.macroName, lines);
  checkFilter(osprind::HostFile::Cron, whole.macroName, lines);
  osprind::removal::LineFilter unknown(osprind::HostFile::Unknown, whole.macroName);
  for (const std::string& line : lines) check(unknown.keep(line));
  return 0;
}
