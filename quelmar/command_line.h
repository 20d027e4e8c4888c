// What QUELMAR does with its command line before the form starts: /?, -h and --help show the
// build's usage, --version the version, and both end the program; anything else given is
// refused with the usage.
#pragma once

#include <optional>
#include <span>

#include "dostext/text_output.h"
#include "help_text.h"

// The statuses of the program besides a fatal error's DOS number.
inline constexpr int kQuelmarDone = 0;    // Exit, Ctrl+C, the help, the version
inline constexpr int kQuelmarNotRun = 1;  // a refused argument, or no usable screen

// The exit status when the command line has been answered and the program is to end; none
// when there are no arguments and the form is to run.
std::optional<int> answerCommandLine(std::span<char* const> args, const quelmar::HelpText& help,
                                     dostext::TextOutput& out, dostext::TextOutput& err);
