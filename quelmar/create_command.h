// `quelmar create`: Create Macro from the command line, on a form with no screen.
#pragma once

#include <string>
#include <vector>

#include "dostext/text_output.h"

// Runs the command on the station in the current directory; `args` are the words after
// "create". Returns the exit status: 0 done, 1 bad command line, 2 refused by the form,
// 3 a question left without an answer, otherwise the DOS error number of a file error.
int runCreateCommand(const std::vector<std::string>& args, dostext::TextOutput& out,
                     dostext::TextOutput& err);
