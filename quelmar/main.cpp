// QUELMAR: loads Form1 (its Load reads QUELMAR.CFG), shows it and runs the event loop until
// "E&xit". A fatal error has shown its report by the time the loop or the load returns.
#include "form1.h"
#include "forms/terminal.h"

namespace {
// The terminal went away (stdin closed) while a question waited for its answer: the
// procedure that asked cannot go on, and the host files are as the last finished step left them.
constexpr int kExitInputEnded = 1;
}  // namespace

int main() {
  forms::TerminalBackend terminal;
  forms::Application app(terminal);
  Form1 form(app);
  try {
    if (!app.load(form)) return app.exitStatus();
    app.show(form);
    return app.run();
  } catch (const forms::InputEnded&) {
    terminal.restore();
    return kExitInputEnded;
  }
}
