// A fatal error has shown its report on the screen by the time the form's loop or its load
// returns; the report goes to standard error too once the screen is given back, so that it
// stays in the terminal's scrollback.
#include "program.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "command_text.h"
#include "create_command.h"
#include "dostext/text_output.h"
#include "form1.h"
#include "forms/application.h"

using dostext::StandardStream;
using dostext::TextOutput;

namespace {

// No usable screen (on Linux: unknown TERM, no tty), or the input went away while a question
// waited for its answer: the host files are as the last finished step left them.
constexpr int kExitNoScreen = kQuelmarNotRun;

bool isCreate(std::span<char* const> args) {
  return !args.empty() && std::string_view(args[0]) == "create";
}

int runForm(forms::Application& app, Form1& form) {
  if (!app.load(form)) return app.exitStatus();
  app.show(form);
  return app.run();
}

int runOnScreen(forms::Backend& screen, TextOutput& err) {
  forms::Application app(screen);
  Form1 form(app);
  int status = kExitNoScreen;
  try {
    status = runForm(app, form);
  } catch (const forms::InputEnded&) {
    screen.restore();
  } catch (...) {
    // what nobody catches ends the program with the runtime's one line, under the form no more
    screen.restore();
    throw;
  }
  if (!app.fatalReport().empty()) err << app.fatalReport();
  return exitStatusAfter(app, status);
}

int runWithOutput(std::span<char* const> args, const Platform& platform, TextOutput& out,
                  TextOutput& err) {
  if (isCreate(args))
    return runCreateCommand(std::vector<std::string>(args.begin() + 1, args.end()), *platform.help,
                            out, err);
  if (const auto answered = answerCommandLine(args, *platform.help, out, err)) return *answered;
  std::unique_ptr<forms::Backend> screen;
  try {
    screen = platform.openScreen();
  } catch (const std::runtime_error& error) {
    err << "quelmar: " << error.what() << '\n';
    return kExitNoScreen;
  }
  return runOnScreen(*screen, err);
}

}  // namespace

int runQuelmar(std::span<char* const> args, const Platform& platform) {
  StandardStream out(StandardStream::kOutput, isCreate(args) ? "quelmar create: standard output"
                                                             : "quelmar: standard output");
  // Standard error holds nothing back, and a failure on it has nowhere left to be told.
  StandardStream err(StandardStream::kError, "quelmar: standard error");
  const int status = runWithOutput(args, platform, out, err);
  try {
    out.flush();
  } catch (const dostext::DosError& error) {
    return quelmar::reportFileError(err, error);
  }
  return status;
}

int exitStatusAfter(const forms::Application& app, int status) {
  return app.fatalReport().empty() ? status : app.fatalErrorNumber();
}
