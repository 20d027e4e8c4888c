#include "command_line.h"

#include <string_view>

namespace {

constexpr int kBadUsage = 1;

constexpr const char* kUsage =
    "Usage: quelmar [--help | --version]\n"
    "       quelmar create [OPTION]... [FILE]...   (Create Macro without the form)\n"
    "Shows the form that writes TstHost macros into TSTHOST.MAC and TSTHOST.CRN of the\n"
    "current directory. Runs on a terminal of at least 80 x 24.\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n";

}  // namespace

std::optional<int> answerCommandLine(std::span<char* const> args, dostext::TextOutput& out,
                                     dostext::TextOutput& err) {
  if (args.empty()) return std::nullopt;
  bool help = false;
  for (const char* arg : args) {
    const std::string_view given = arg;
    if (given == "--help" || given == "-h") {
      help = true;
    } else if (given != "--version") {
      if (given.size() > 1 && given[0] == '-')
        err << "quelmar: unknown option '" << given << "'\n";
      else
        err << "quelmar: unexpected argument '" << given << "'\n";
      err << kUsage;
      return kBadUsage;
    }
  }
  out << (help ? kUsage : "quelmar " QUELMAR_VERSION "\n");
  return 0;
}
