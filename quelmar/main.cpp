// QUELMAR: answers --help and --version, then loads Form1 (its Load reads QUELMAR.CFG), shows
// it and runs the event loop until "E&xit". A fatal error has shown its report by the time
// the loop or the load returns; the report is printed to stderr too once the terminal is
// given back, so that it stays in the terminal's scrollback.
// `quelmar create ...` runs Create Macro without a screen instead (create_command.h).
#include <clocale>
#include <cstdio>
#include <iostream>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

#include "command_line.h"
#include "create_command.h"
#include "form1.h"
#include "forms/terminal.h"

namespace {
// No usable terminal (unknown TERM, no tty), or the terminal went away while a question
// waited for its answer: the host files are as the last finished step left them.
constexpr int kExitNoTerminal = 1;

int runForm(forms::Application& app, Form1& form) {
  if (!app.load(form)) return app.exitStatus();
  app.show(form);
  return app.run();
}

int runQuelmar(forms::TerminalBackend& terminal) {
  forms::Application app(terminal);
  Form1 form(app);
  int status = kExitNoTerminal;
  try {
    status = runForm(app, form);
  } catch (const forms::InputEnded&) {
    terminal.restore();
  }
  if (!app.fatalReport().empty()) std::fputs(app.fatalReport().c_str(), stderr);
  return status;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "create")
    return runCreateCommand({argv + 2, argv + argc}, std::cout, std::cerr);
  const std::span<char* const> args(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  if (const auto answered = answerCommandLine(args, stdout, stderr)) return *answered;
  std::setlocale(LC_ALL, "");
  // Numbers written into files must not follow the locale's decimal comma.
  std::setlocale(LC_NUMERIC, "C");
  std::unique_ptr<forms::TerminalBackend> terminal;
  try {
    terminal = std::make_unique<forms::TerminalBackend>();
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "quelmar: %s\n", error.what());
    return kExitNoTerminal;
  }
  return runQuelmar(*terminal);
}
