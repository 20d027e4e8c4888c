// Gives the terminal back on every way out of the program, signals and crashes included, hands
// it over while the program is stopped (SIGTSTP) and takes it again after SIGCONT, and turns
// SIGWINCH and SIGCONT into a byte on a pipe that the event loop polls.
#pragma once

#include <termios.h>

#include <string>

namespace forms::term::detail {

struct Handover {
  int outFd = -1;
  int inFd = -1;
  std::string leave;  // sent when the terminal is given back, at the end or for a stop
  std::string enter;  // sent when it is taken again after a stop
  termios original{};
  termios raw{};
  bool hasModes = false;  // whether inFd has tty modes to set
};

// Arms the restore: at the first of restoreTerminal() or a terminating signal `leave` goes to
// outFd and the original modes are set; a stop does the same and a continue undoes it. The
// guard keeps its own copy.
void armRestore(Handover handover);
// Restores now if armed (async-signal-safe) and disarms.
void restoreTerminal();
// Installs the handlers for SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGTSTP, SIGCONT and SIGWINCH; uninstallSignalHandlers() puts the earlier ones back.
void installSignalHandlers();
void uninstallSignalHandlers();
// The read end of the pipe that gets a byte at each SIGWINCH and SIGCONT, when the screen must
// be painted afresh (-1 when not installed).
int resizeSignalFd();

}  // namespace forms::term::detail
