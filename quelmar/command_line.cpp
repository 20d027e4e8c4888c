#include "command_line.h"

#include <string_view>

std::optional<int> answerCommandLine(std::span<char* const> args, const quelmar::HelpText& help,
                                     dostext::TextOutput& out, dostext::TextOutput& err) {
  if (args.empty()) return std::nullopt;
  bool wantsHelp = false;
  for (const char* arg : args) {
    const std::string_view given = arg;
    if (given == "--help" || given == "-h" || given == "/?") {
      wantsHelp = true;
    } else if (given != "--version") {
      if (given.size() > 1 && given[0] == '-')
        err << "quelmar: unknown option '" << given << "'\n";
      else
        err << "quelmar: unexpected argument '" << given << "'\n";
      err << help.usage;
      return kQuelmarNotRun;
    }
  }
  if (wantsHelp)
    out << help.usage;
  else
    out << "quelmar " QUELMAR_VERSION "\n";
  return kQuelmarDone;
}
