// The help of the command line, as each build words it: the DOS build speaks of code page 437,
// DOS paths and ERRORLEVEL and shows one screen at a time, for DOS has no pager one can count
// on; the Linux build speaks of UTF-8 and shows the whole text, for the terminal's scrollback
// or a pager. Each build links its own (dos/help_text.cpp, linux/help_text.cpp).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quelmar {

// One part of `create --help`, shown for its topic.
struct HelpPage {
  std::string_view topic;  // "" for the first page, the one without a topic
  std::string_view text;
};

struct HelpText {
  std::string_view usage;        // `quelmar --help`, and after a refused argument
  std::string_view createUsage;  // the lines after a refused `create` command line
  std::span<const HelpPage> createPages;
  bool wholeTextAtOnce;  // `create --help` without a topic shows every page, one after another
};

const HelpText& dosHelp();
const HelpText& linuxHelp();

// What `create --help` shows for `topic` (found without regard to case; "" for none); none for
// a topic that `help` lacks.
std::optional<std::string> createHelpFor(const HelpText& help, std::string_view topic);

// The topics of `help`, as "ERRORLEVEL, RUN", for the line that refuses another one.
std::string createHelpTopics(const HelpText& help);

}  // namespace quelmar
