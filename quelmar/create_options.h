// The command line of `quelmar create`: what goes into the transfer list, which settings
// replace those of QUELMAR.CFG, and how the questions of Create Macro are answered.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dostext/text_output.h"

namespace quelmar {

// One source of transfer-list items, in command-line order: a FILE, as if typed into the file
// box and confirmed, or the names of a list file of the work folder.
struct ListSource {
  enum class Kind { File, ListFile } kind;
  std::string text;  // code page 437
};

enum class GivenAnswer { None, Yes, No };

// The options that the command line takes, each with the placeholder of its value ("" when it
// takes none). "/?" is the DOS prompt's way of asking for help.
struct OptionName {
  std::string_view name;
  std::string_view value;
};
inline constexpr OptionName kCreateOptionNames[] = {
    {"--list", "NAME"}, {"--prefix", "DIR"}, {"--macro", "NAME"}, {"--at", "HH:MM"},
    {"--once", ""},     {"--yes", ""},       {"--no", ""},        {"--dry-run", ""},
    {"--help", ""},     {"-h", ""},          {"/?", ""}};

struct CreateOptions {
  std::vector<ListSource> sources;
  std::string prefix;                // put in front of each name of a list file
  std::optional<std::string> macro;  // NomeMacro
  std::optional<std::string> at;     // YappTime, and the timed transfer on
  bool once = false;                 // both "Elimina macro da ..." boxes on
  GivenAnswer answer = GivenAnswer::None;
  bool dryRun = false;
  bool help = false;
  std::string helpTopic;  // the first word after the help option that is no option
};

// The options, or the reason they are refused (one line, without the program's name).
struct ParsedOptions {
  std::optional<CreateOptions> options;
  std::string error;
};

// `args` are the words after "create", in `charset`. Texts given in UTF-8 are turned into code
// page 437.
ParsedOptions parseCreateOptions(const std::vector<std::string>& args,
                                 dostext::Charset charset = dostext::Charset::Utf8);

}  // namespace quelmar
