// Gives the terminal back on every way out of the program, signals and crashes included, and
// turns SIGWINCH into a byte on a pipe that the event loop polls.
#pragma once

#include <termios.h>

#include <string>

namespace forms::term::detail {

// Arms the restore: `bytes` go to outFd and `modes` are set on inFd (when hasModes) at the first
// of restoreTerminal() or a terminating signal. The strings stay owned by the guard.
void armRestore(int outFd, std::string bytes, int inFd, const termios& modes, bool hasModes);
// Restores now if armed (async-signal-safe) and disarms.
void restoreTerminal();
// Installs the handlers for SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT and SIGWINCH; uninstallSignalHandlers() puts the earlier ones back.
void installSignalHandlers();
void uninstallSignalHandlers();
// The read end of the pipe that gets a byte at each SIGWINCH (-1 when not installed).
int resizeSignalFd();

}  // namespace forms::term::detail
