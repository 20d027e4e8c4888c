// QUELMAR: loads Form1 (its Load reads QUELMAR.CFG), shows it and runs the event loop until
// "E&xit". A fatal error has shown its report by the time the loop or the load returns.
#include "form1.h"
#include "forms/terminal.h"

int main() {
  forms::TerminalBackend terminal;
  forms::Application app(terminal);
  Form1 form(app);
  if (!app.load(form)) return app.exitStatus();
  app.show(form);
  return app.run();
}
