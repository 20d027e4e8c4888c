// OSPRIND: removes a macro from TstHost's files, so that a transfer meant to happen once
// is not repeated. The host runs it from a macro's last lines:
//   OSPRIND TSTHOST.MAC :NAME   drops the block headed ":NAME" up to the next ":" line
//   OSPRIND TSTHOST.CRN NAME    drops the cron lines that have NAME as one of their words
// Names are compared without regard to case, accented letters of code page 437 included, as
// QUELMAR upper-cases them in the cron entry; the lines that stay are copied as they were read.
// The kept lines go to File.Tmp, which is flushed, fsync'd and renamed over the named file in
// one step, so the named file is always either the old one or the whole new one.
// Two OSPRINDs, or OSPRIND and QUELMAR, take turns: the named file and File.Tmp are locked from
// before File.Tmp is made until it has the named file's name. A named file that a program
// taking no lock changed meanwhile is read again; the third change in a row gives up (error 5),
// File.Tmp deleted and the named file as that program left it. A lock held for more than 10
// seconds gives up the same way, with nothing changed.
//
// The rules and the pass are shared with the DOS OSPRIND.COM (removal_rules.h, removal_run.h);
// this file and linux_files.cpp are the Linux side.
//
// Where it departs from the obvious:
// - The first two lines of standard output are always the banner; any other first argument
//   than TSTHOST.CRN or TSTHOST.MAC (in any case) gets one line saying so and exit code 1,
//   before any file is touched.
// - A named file that is read-only is refused as DOS refuses to delete it (error 5), also for
//   root; File.Tmp is then left holding the whole result.
// - SIGINT, SIGTERM and SIGHUP end the run at once with exit code 255 and no message.
// - The arguments are joined into one command tail and split at every byte up to 0x20, as
//   DOS does; the named file and File.Tmp are found in the directory without regard to case.
//
// The first failing step ends the run with "Runtime error NNN at PPPP:SSSS." on standard
// output and the DOS error number as exit code; the places are removal_run.h's kStepPlaces.
#include <unistd.h>

#include <csignal>
#include <string>

#include "linux_files.h"
#include "removal_run.h"

namespace {

constexpr int kExitSignal = 255;

void stopOnSignal(int) { _exit(kExitSignal); }

void installSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = stopOnSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a closed standard output is a write error, reported as one
}

// The arguments as DOS would hand them over: one command tail.
std::string commandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace

int main(int argc, char** argv) {
  installSignalHandlers();
  osprind::LinuxFiles files;
  return osprind::removal::runOsprind(files, commandTail(argc, argv));
}
