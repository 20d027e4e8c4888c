// A small form on the real terminal, for trying the toolkit by hand and for its end-to-end
// test: a text box, a check box, a multi-line box whose KeyDown shows the last key code and
// shift state, a button that opens a message box and one that ends the program.
//
//   forms_demo [OUTPUT]
//
// At the end the texts and the check box's value are written to OUTPUT (code page 437 bytes,
// CR LF line ends), so that a test can compare them byte for byte.
#include <clocale>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "demo_form.h"
#include "forms/terminal/terminal_backend.h"

namespace {

int runDemo(const char* output) {
  forms::TerminalBackend terminal;
  forms::Application app(terminal);
  demo::DemoForm form(app);
  if (!app.load(form)) return 1;
  app.show(form);
  const int status = app.run();
  terminal.restore();
  if (output) {
    std::ofstream file(output, std::ios::binary);
    file << form.report();
    file.close();
    if (!file) {
      std::fprintf(stderr, "forms_demo: cannot write %s\n", output);
      return 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  try {
    return runDemo(argc > 1 ? argv[1] : nullptr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "forms_demo: %s\n", error.what());
    return 1;
  }
}
