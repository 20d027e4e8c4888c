// A signal handler can reach the terminal only through process-wide state, so the one terminal
// in use is recorded here; everything a handler does is async-signal-safe (write, tcsetattr,
// sigaction, raise).
#include "restore_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace forms::term::detail {

namespace {

struct Armed {
  int outFd = -1;
  std::string bytes;
  int inFd = -1;
  termios modes{};
  bool hasModes = false;
};
Armed armed;
volatile std::sig_atomic_t isArmed = 0;

constexpr std::array<int, 9> kEndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                            SIGBUS,  SIGFPE, SIGILL, SIGABRT};
struct sigaction previous[NSIG];
bool installed[NSIG];
int resizePipe[2] = {-1, -1};

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void onEndingSignal(int signal) {
  restoreTerminal();
  // Hand the signal to whoever had it before (the default ends the program, a sanitizer
  // reports the crash): it is delivered again as soon as this handler returns.
  ::sigaction(signal, &previous[signal], nullptr);
  installed[signal] = false;
  ::raise(signal);
}

void onResize(int) {
  const int saved = errno;
  if (resizePipe[1] >= 0) {
    const char byte = 'w';
    [[maybe_unused]] const ssize_t n = ::write(resizePipe[1], &byte, 1);
  }
  errno = saved;
}

void install(int signal, void (*handler)(int), bool respectIgnored) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  struct sigaction old {};
  ::sigaction(signal, nullptr, &old);
  // A program started with SIGHUP ignored (nohup) keeps ignoring it.
  if (respectIgnored && old.sa_handler == SIG_IGN) return;
  ::sigaction(signal, &action, &previous[signal]);
  installed[signal] = true;
}

}  // namespace

void armRestore(int outFd, std::string bytes, int inFd, const termios& modes, bool hasModes) {
  isArmed = 0;
  armed.outFd = outFd;
  armed.bytes = std::move(bytes);
  armed.inFd = inFd;
  armed.modes = modes;
  armed.hasModes = hasModes;
  isArmed = 1;
}

void restoreTerminal() {
  if (!isArmed) return;
  isArmed = 0;
  writeAll(armed.outFd, armed.bytes.data(), armed.bytes.size());
  if (armed.hasModes) ::tcsetattr(armed.inFd, TCSADRAIN, &armed.modes);
}

void installSignalHandlers() {
  if (resizePipe[0] < 0 && ::pipe(resizePipe) == 0) {
    for (int fd : resizePipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (int signal : kEndingSignals) {
    const bool asynchronous =
        signal == SIGTERM || signal == SIGHUP || signal == SIGINT || signal == SIGQUIT;
    if (!installed[signal]) install(signal, onEndingSignal, asynchronous);
  }
  if (!installed[SIGWINCH]) install(SIGWINCH, onResize, false);
}

void uninstallSignalHandlers() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!installed[signal]) continue;
    ::sigaction(signal, &previous[signal], nullptr);
    installed[signal] = false;
  }
}

int resizeSignalFd() { return resizePipe[0]; }

}  // namespace forms::term::detail
