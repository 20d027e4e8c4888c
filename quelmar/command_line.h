// What QUELMAR does with its command line before the form starts: --help and --version
// answer and end the program; anything else given is refused with the usage.
#pragma once

#include <optional>
#include <span>

#include "dostext/text_output.h"

// The exit status when the command line has been answered and the program is to end; none
// when there are no arguments and the form is to run.
std::optional<int> answerCommandLine(std::span<char* const> args, dostext::TextOutput& out,
                                     dostext::TextOutput& err);
