// QUELMAR as both builds run it: `quelmar create ...` runs Create Macro without a screen
// (create_command.h); --help and --version answer and end; otherwise Form1 is loaded (its Load
// reads QUELMAR.CFG), shown on the screen the platform opens, and runs until "E&xit".
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "forms/backend.h"

// What a platform's start gives.
struct Platform {
  // Opens the platform's screen; a std::runtime_error says why there is none.
  std::function<std::unique_ptr<forms::Backend>()> openScreen;
};

// `args` are the words after the program's name. Returns the exit status.
int runQuelmar(std::span<char* const> args, const Platform& platform);
