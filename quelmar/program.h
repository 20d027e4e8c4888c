// QUELMAR as both builds run it: `quelmar create ...` runs Create Macro without a screen
// (create_command.h); /?, --help and --version answer and end; otherwise Form1 is loaded (its
// Load reads QUELMAR.CFG), shown on the screen the platform opens, and runs until "E&xit".
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "forms/application.h"
#include "forms/backend.h"
#include "help_text.h"

// What a platform's start gives.
struct Platform {
  // Opens the platform's screen; a std::runtime_error says why there is none.
  std::function<std::unique_ptr<forms::Backend>()> openScreen;
  // The command line's help, in the platform's words.
  const quelmar::HelpText* help = nullptr;
};

// The status the program ends with once the form's run has returned `status`: after a fatal
// report, the error's number, as a DOS program ends on a run-time error, so that a script can
// tell "File not found" from "Disk full".
int exitStatusAfter(const forms::Application& app, int status);

// `args` are the words after the program's name. Returns the exit status.
int runQuelmar(std::span<char* const> args, const Platform& platform);
