// QUELMAR: loads Form1 (its Load reads QUELMAR.CFG), shows it and runs the event loop until
// "E&xit". A fatal error has shown its report by the time the loop or the load returns.
#include <clocale>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "form1.h"
#include "forms/terminal.h"

namespace {
// No usable terminal (unknown TERM, no tty), or the terminal went away while a question
// waited for its answer: the host files are as the last finished step left them.
constexpr int kExitNoTerminal = 1;

int runQuelmar(forms::TerminalBackend& terminal) {
  forms::Application app(terminal);
  Form1 form(app);
  try {
    if (!app.load(form)) return app.exitStatus();
    app.show(form);
    return app.run();
  } catch (const forms::InputEnded&) {
    terminal.restore();
    return kExitNoTerminal;
  }
}
}  // namespace

int main() {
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
