// Runs OSPRIND.COM in DOSBox with no display, for the tests that hold it against the Linux
// program. One batch file per DOSBox start: DOSBox caches directory listings, so each start
// sees the folder as the test left it. The folder is mounted as C:; each start has a
// configuration file and a HOME of its own (cycles=max, no sound).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scratch_dir.h"

namespace dos {

namespace fs = std::filesystem;

inline void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string crLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// C:\EL.BAT NAME writes the exit code of the program run just before it into C:\OUT\NAME.EL:
// IF ERRORLEVEL n holds for every code of n or more, so the ladder goes down from 255.
inline std::string errorLevelLadder() {
  std::vector<std::string> lines;
  for (int n = 255; n >= 1; --n)
    lines.push_back("IF ERRORLEVEL " + std::to_string(n) + " GOTO L" + std::to_string(n));
  lines.push_back("GOTO L0");
  for (int n = 255; n >= 0; --n) {
    lines.push_back(":L" + std::to_string(n));
    lines.push_back("ECHO " + std::to_string(n) + " >C:\\OUT\\%1.EL");
    lines.push_back("GOTO END");
  }
  lines.push_back(":END");
  return crLf(lines);
}

// DOSBox-X under Node (dosbox_x/dosbox_x.js) in place of DOSBox: the node binary, the runner
// and the folder of node modules that holds the emulator.
struct DosboxX {
  std::string node, runner, modules;
};

struct Options {
  std::optional<DosboxX> dosboxX;  // set: the batch runs in DOSBox-X, which copies C: in and out
  std::string mountOptions;  // after "mount c FOLDER", e.g. "-freesize 1"
  rlim_t fileSizeLimit = 0;  // > 0: no file that DOSBox writes grows beyond it
  std::chrono::seconds timeLimit{200};  // DOSBox is stopped after it, and the run failed
  std::string configuration;  // more of DOSBox's configuration, e.g. "[dosbox]\nmachine=hercules\n"
};

// Waits for `pid` until `limit` has passed, then kills it: true when it exited with 0.
inline bool waitForExit(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline void printLog(const char* what, const std::string& log) {
  std::ifstream in(log, std::ios::binary);
  std::cerr << what << ":\n"
            << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The batch as C:\RUN.BAT in DOSBox-X: `folder` is copied in, and made what C: was after it.
inline bool runBatchInDosboxX(const fs::path& folder, const Options& options) {
  if (!options.mountOptions.empty() || options.fileSizeLimit > 0) {
    std::cerr << "DOSBox-X copies C: in and out: no mount options, no file size limit\n";
    return false;
  }
  const DosboxX& x = *options.dosboxX;
  const test_support::ScratchDir home("dosboxx");
  writeText(home / "x.conf", options.configuration);
  const std::string conf = (home / "x.conf").string(), log = (home / "x.log").string();
  const std::string drive = folder.string(), timeout = std::to_string(options.timeLimit.count());
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("NODE_PATH", x.modules.c_str(), 1);
    const int out = ::open((home / "node.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::execl(x.node.c_str(), "node", x.runner.c_str(), "--drive", drive.c_str(), "--batch", "RUN.BAT",
            "--conf", conf.c_str(), "--timeout", timeout.c_str(), "--log", log.c_str(),
            static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return false;
  // The runner keeps its own bound, and ends a hung emulator 30 s after it.
  const bool ran = waitForExit(pid, options.timeLimit + std::chrono::seconds(60));
  if (!ran) {
    printLog("The runner's messages", (home / "node.log").string());
    printLog("DOSBox-X's log", log);
  }
  return ran;
}

// Runs `batch` as C:\RUN.BAT with `folder` as C: (C:\OUT and C:\EL.BAT are made for it).
// False when DOSBox could not start or did not end within the time bound; DOSBox's own log is
// then on stderr, as its HOME goes when the run is over.
inline bool runBatch(const fs::path& folder, const std::vector<std::string>& batch,
                     const Options& options = {}) {
  fs::create_directories(folder / "OUT");
  if (options.dosboxX) {
    writeText(folder / "EL.BAT", errorLevelLadder());
    writeText(folder / "RUN.BAT", crLf(batch));
    return runBatchInDosboxX(folder, options);
  }
  const test_support::ScratchDir home("dosbox");
  writeText(home / "dosbox.conf",
            "[sdl]\noutput=surface\n[cpu]\ncore=auto\ncycles=max\n[dosbox]\nmemsize=16\n"
            "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
            "[serial]\nserial1=disabled\nserial2=disabled\n" + options.configuration +
                "\n[autoexec]\n");
  writeText(folder / "EL.BAT", errorLevelLadder());
  writeText(folder / "RUN.BAT", crLf(batch));

  const std::string conf = (home / "dosbox.conf").string();
  const std::string mount = "mount c \"" + folder.string() + "\" " + options.mountOptions;
  const std::string log = (home / "dosbox.log").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // DOSBox keeps a configuration file of its own there.
    ::setenv("HOME", home.path().c_str(), 1);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    if (options.fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit comes up short instead
      rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execl(DOSBOX_BINARY, "dosbox", "-conf", conf.c_str(), "-c", mount.c_str(), "-c", "c:",
            "-c", "call RUN.BAT", "-c", "exit", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return false;
  const bool ran = waitForExit(pid, options.timeLimit);
  if (!ran) printLog("DOSBox's log", log);
  return ran;
}

// The batch lines that run OSPRIND.COM from C:\ with `tail` in the current directory, its
// standard output to C:\OUT\NAME.TXT and its exit code to C:\OUT\NAME.EL.
inline std::vector<std::string> runLines(const std::string& name, const std::string& tail) {
  return {"C:\\OSPRIND.COM" + (tail.empty() ? "" : " " + tail) + " >C:\\OUT\\" + name + ".TXT",
          "CALL C:\\EL.BAT " + name};
}

// The exit code that the ladder wrote, or nullopt when none was.
inline std::optional<int> exitCodeOf(const fs::path& folder, const std::string& name) {
  std::ifstream in(folder / "OUT" / (name + ".EL"));
  int code = -1;
  if (!(in >> code)) return std::nullopt;
  return code;
}

// "" when the two byte strings are equal; otherwise their sizes and the first offset where they
// differ, so that a failure of a test over megabytes stays readable.
inline std::string differenceOf(const std::optional<std::string>& dos,
                                const std::optional<std::string>& expected) {
  if (dos == expected) return "";
  if (!dos || !expected) return dos ? "expected no file" : "no file";
  std::size_t at = 0;
  while (at < dos->size() && at < expected->size() && (*dos)[at] == (*expected)[at]) ++at;
  return std::to_string(dos->size()) + " bytes, expected " + std::to_string(expected->size()) +
         "; first difference at byte " + std::to_string(at);
}

}  // namespace dos
