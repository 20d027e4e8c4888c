// A signal handler can reach the terminal only through process-wide state, so the one terminal
// in use is recorded here; everything a handler does is async-signal-safe (write, tcsetattr,
// sigaction, sigprocmask, raise).
#include "restore_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace forms::term::detail {

namespace {

Handover armed;
volatile std::sig_atomic_t isArmed = 0;
volatile std::sig_atomic_t isStopped = 0;  // given back for a stop, to be taken again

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

void giveBack() {
  writeAll(armed.outFd, armed.leave.data(), armed.leave.size());
  if (armed.hasModes) ::tcsetattr(armed.inFd, TCSADRAIN, &armed.original);
}

void askForRepaint() {
  if (resizePipe[1] >= 0) {
    const char byte = 'w';
    [[maybe_unused]] const ssize_t n = ::write(resizePipe[1], &byte, 1);
  }
}

// After a stop: raw modes and the full screen again, and a fresh frame.
void takeBack() {
  if (!isStopped) return;
  isStopped = 0;
  if (!isArmed) return;
  if (armed.hasModes) ::tcsetattr(armed.inFd, TCSADRAIN, &armed.raw);
  writeAll(armed.outFd, armed.enter.data(), armed.enter.size());
  askForRepaint();
}

void onEndingSignal(int signal) {
  restoreTerminal();
  // Hand the signal to whoever had it before (the default ends the program, a sanitizer
  // reports the crash): it is delivered again as soon as this handler returns.
  ::sigaction(signal, &previous[signal], nullptr);
  installed[signal] = false;
  ::raise(signal);
}

void onStop(int) {
  const int saved = errno;
  if (isArmed && !isStopped) {
    giveBack();
    isStopped = 1;
  }
  // Stop as the default action does, then come back here once continued.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
  takeBack();
  errno = saved;
}

void onContinue(int) {
  const int saved = errno;
  takeBack();
  // stopped by SIGSTOP, which no handler sees: the shell may have changed the screen
  askForRepaint();
  errno = saved;
}

void onResize(int) {
  const int saved = errno;
  askForRepaint();
  errno = saved;
}

void install(int signal, void (*handler)(int), bool respectIgnored) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  if (signal == SIGTSTP) sigaddset(&action.sa_mask, SIGCONT);  // continued after the stop
  action.sa_flags = SA_RESTART;
  struct sigaction old {};
  ::sigaction(signal, nullptr, &old);
  // A program started with SIGHUP ignored (nohup), or SIGTSTP (no job control), keeps
  // ignoring it.
  if (respectIgnored && old.sa_handler == SIG_IGN) return;
  ::sigaction(signal, &action, &previous[signal]);
  installed[signal] = true;
}

}  // namespace

void armRestore(Handover handover) {
  isArmed = 0;
  isStopped = 0;
  armed = std::move(handover);
  isArmed = 1;
}

void restoreTerminal() {
  if (!isArmed) return;
  isArmed = 0;
  if (!isStopped) giveBack();
  isStopped = 0;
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
  if (!installed[SIGTSTP]) install(SIGTSTP, onStop, true);
  if (!installed[SIGCONT]) install(SIGCONT, onContinue, false);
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
