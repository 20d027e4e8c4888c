// `quelmar create`: Create Macro from the command line, on a form with no screen.
#pragma once

#include <string>
#include <vector>

#include "dostext/text_output.h"
#include "help_text.h"

// The statuses of the command besides a file error's DOS number.
inline constexpr int kCreateDone = 0;
inline constexpr int kCreateBadUsage = 1;
inline constexpr int kCreateRefused = 2;
inline constexpr int kCreateQuestionLeft = 3;
inline constexpr int kCreateStatuses[] = {kCreateDone, kCreateBadUsage, kCreateRefused,
                                          kCreateQuestionLeft};

// Runs the command on the station in the current directory; `args` are the words after
// "create", `help` the build's help text. Returns the exit status: 0 done, 1 bad command line,
// 2 refused by the form, 3 a question left without an answer, otherwise the DOS error number
// of a file error.
int runCreateCommand(const std::vector<std::string>& args, const quelmar::HelpText& help,
                     dostext::TextOutput& out, dostext::TextOutput& err);
