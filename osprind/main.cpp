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
// output and the DOS error number as exit code. PPPP is the file, SSSS the step:
//   0001:0001  writing to standard output
//   0002:0001  creating File.Tmp        0002:0002  writing File.Tmp
//   0002:0003  flushing, syncing and closing File.Tmp
//   0003:0001  opening the named file   0003:0002  reading the named file
//   0003:0003  replacing the named file by File.Tmp
//   0003:0005  waiting for the lock of the named file or File.Tmp
//   0003:0006  the named file changed by another program three times in a row
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dostext/error.h"
#include "dostext/files.h"
#include "dostext/guarded_rewrite.h"
#include "dostext/lines.h"
#include "rules.h"

namespace {

constexpr const char* kStdout = "0001:0001";
constexpr const char* kCreateTemp = "0002:0001";
constexpr const char* kWriteTemp = "0002:0002";
constexpr const char* kCloseTemp = "0002:0003";
constexpr const char* kOpenHost = "0003:0001";
constexpr const char* kReadHost = "0003:0002";
constexpr const char* kReplaceHost = "0003:0003";
constexpr const char* kLockHost = "0003:0005";
constexpr const char* kHostChanged = "0003:0006";

constexpr int kExitBadArguments = 1;
constexpr int kExitSignal = 255;

void stopOnSignal(int) { _exit(kExitSignal); }

void installSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = stopOnSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a closed standard output is a write error, reported as one
}

bool writeOut(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void say(std::string_view line) {
  if (!writeOut(std::string(line) + "\r\n")) dostext::throwErrno(errno, kStdout);
}

// The rewrite's own steps name themselves; every other failure is at the current step.
int reportFailure(const dostext::DosError& error, const char* step) {
  for (const char* own : {kLockHost, kHostChanged, kReplaceHost})
    if (error.place() == own) step = own;
  char report[64];
  std::snprintf(report, sizeof report, "Runtime error %03d at %s.", error.number(), step);
  writeOut(std::string(report) + "\r\n");  // nowhere left to report a failure of this one
  return error.number();
}

// Copies the lines that the filter keeps from the named file to File.Tmp.
void copyKeptLines(const osprind::CommandLine& args, osprind::HostFile file,
                   const dostext::HostRewrite& rewrite, const char*& step) {
  osprind::LineFilter filter(file, args.macroName);
  step = kCreateTemp;
  dostext::LineWriter temp(rewrite.workPath, "File.Tmp");
  step = kOpenHost;
  dostext::LineReader host(rewrite.hostPath, args.fileName);
  std::string_view line;
  for (;;) {
    step = kReadHost;
    if (!host.nextView(line)) break;
    if (!filter.keep(line)) continue;
    step = kWriteTemp;
    temp.writeLine(line);
  }
  step = kCloseTemp;
  temp.close(true);
  host.close();
}

// Puts File.Tmp, holding the kept lines, in the named file's place, under the locks of both;
// File.Tmp serves TSTHOST.CRN and TSTHOST.MAC alike.
void removeMacro(const osprind::CommandLine& args, osprind::HostFile file, const char*& step) {
  const dostext::HostRewrite rewrite{dostext::resolveDosName(args.fileName),
                                     dostext::resolveDosName("File.Tmp"),
                                     true,
                                     kLockHost,
                                     kReplaceHost,
                                     kHostChanged};
  dostext::rewriteUnderLock(rewrite, [&] {
    copyKeptLines(args, file, rewrite, step);
    return true;
  });
}

}  // namespace

int main(int argc, char** argv) {
  installSignalHandlers();
  const char* step = kStdout;
  try {
    say("Osprind for TstHost");
    say("Usage ; TSTHOST.[CRN,MAC] MacroName");
    const osprind::CommandLine args =
        osprind::parseCommandTail(std::vector<std::string>(argv + 1, argv + argc));
    const osprind::HostFile file = osprind::hostFileOf(args.fileName);
    if (file == osprind::HostFile::Unknown) {
      say(args.fileName.empty() ? "No file name given: TSTHOST.CRN or TSTHOST.MAC expected"
                                : "Not a host file: " + args.fileName +
                                      " (TSTHOST.CRN or TSTHOST.MAC expected)");
      return kExitBadArguments;
    }
    removeMacro(args, file, step);
  } catch (const dostext::DosError& error) {
    return reportFailure(error, step);
  }
  return 0;
}
