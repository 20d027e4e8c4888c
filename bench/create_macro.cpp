// "Create &Macro" against a large TSTHOST.MAC: the copy pass, the new block and the cron pass,
// run through the headless form in a scratch directory, and `quelmar create` (its rehearsal,
// then the same procedure) with the same files, beside the floor for rewriting the
// file: copying it, flushing the copy and renaming it over the file (`cat F > T && sync T &&
// mv T F`, which frees the old file's blocks as the procedure's rename does).
//   bench_create_macro [SIZE_MIB ...]        (default: 1 10 100)
// Each measurement runs in a child process, so that its peak resident memory is its own; every
// run starts after `sync`, and the figures are medians of kRuns runs. Targets on 100 MiB: Create
// Macro at most 1.25 x the floor, `quelmar create` at most 1.5 x, and peaks that do not grow
// with the file.
// Build with -DCMAKE_BUILD_TYPE=Release. Prints figures; checks only that the result is right.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "create_command.h"
#include "form1.h"
#include "forms/application.h"
#include "forms/headless.h"
#include "string_output.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRuns = 5;
constexpr int kItems = 200;

// Blocks shaped like QUELMAR's, and one block of the macro to be replaced in the middle.
void writeMacroFile(const fs::path& path, long long bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  long long written = 0;
  bool replacedWritten = false;
  for (long b = 0; written < bytes; ++b) {
    std::string block = ":M" + std::to_string(b) + " 2\r\n1 UL D\r\n2 CONNECT BBSNODE\r\n" +
                        "3 DELAY 20 \r\n6 +WAITSTRING 60 (5000) >\r\n 30  +SAY YU FILE" +
                        std::to_string(b) + ".ZIP\r\n 31  +WAITSTRING 60 ( 31 ) >\r\n" +
                        " 33  +IFYAPPERROR 30 \r\n5000 DISC\r\n5001 UL E\r\n";
    if (!replacedWritten && written >= bytes / 2) {
      block = ":AYAPP 1\r\n2 CONNECT OLD\r\n5000 DISC\r\n" + block;
      replacedWritten = true;
    }
    out << block;
    written += static_cast<long long>(block.size());
  }
}

const char* kConfig =
    " 0 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n"
    "02:30\r\n2\r\nYU\r\nBBSNODE\r\n>\r\n\\>\r\nPassword:\r\nAYAPP\r\n60\r\n20\r\n";

// One run of the procedure in the current directory; answers Yes to the macro and cron
// questions. Returns its wall time in seconds.
double runCreateMacro() {
  forms::HeadlessBackend screen;
  forms::Application app(screen);
  Form1 form(app);
  if (!app.load(form)) throw std::runtime_error("Form1_Load failed");
  app.show(form);
  for (int i = 1; i <= kItems; ++i)
    form.List1.AddItem((i % 3 == 0 ? "  " : "\xFB ") + std::string("FILE") + std::to_string(i) +
                       ".ZIP");
  screen.type("yy");
  const auto start = std::chrono::steady_clock::now();
  app.dispatch([&form] { form.CmdCreate_Click(); });
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (app.ended() || screen.pending() != 0)
    throw std::runtime_error("Create Macro did not run through: " + screen.row(12));
  return took.count();
}

// One `quelmar create --yes` with the bench's files, in the current directory.
double runCreateCommandOnce() {
  std::vector<std::string> args = {"--yes"};
  for (int i = 1; i <= kItems; ++i) args.push_back("FILE" + std::to_string(i) + ".ZIP");
  StringOutput out, err;
  const auto start = std::chrono::steady_clock::now();
  const int status = runCreateCommand(args, quelmar::linuxHelp(), out, err);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (status != 0) throw std::runtime_error("quelmar create failed: " + err.str());
  return took.count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Child mode: prints the median wall time of kRuns runs in the scratch directory, of Create
// Macro or of `quelmar create`.
int child(const char* dir, bool command) {
  fs::current_path(dir);
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    sync();
    times.push_back(command ? runCreateCommandOnce() : runCreateMacro());
  }
  std::printf("%.3f\n", median(times));
  return 0;
}

struct Figures {
  double seconds = 0;
  long peakKiB = 0;
};

// Runs argv in a child: the wall clock around it, or the seconds it prints when it reports its
// own time, and its peak resident memory.
Figures runChild(const std::vector<std::string>& argv, bool reportsOwnTime) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("child failed: " + argv[0]);
  return {reportsOwnTime ? std::atof(out.c_str()) : took.count(), usage.ru_maxrss};
}

// The floor: `cat F > T && sync T && mv T F` on a fresh copy of `file`, after `sync`.
Figures floorOf(const fs::path& file) {
  const fs::path f = file.parent_path() / "FLOOR.MAC", t = file.parent_path() / "FLOOR.TMP";
  const std::string script = "cat '" + f.string() + "' > '" + t.string() + "' && sync '" +
                             t.string() + "' && mv '" + t.string() + "' '" + f.string() + "'";
  std::vector<double> times;
  long peak = 0;
  for (int run = 0; run < kRuns; ++run) {
    fs::copy_file(file, f, fs::copy_options::overwrite_existing);
    sync();
    const Figures one = runChild({"/bin/sh", "-c", script}, false);
    times.push_back(one.seconds);
    peak = std::max(peak, one.peakKiB);
  }
  fs::remove(f);
  return {median(times), peak};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--child") return child(argv[2], false);
  if (argc == 3 && std::string(argv[1]) == "--command") return child(argv[2], true);

  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {1, 10, 100};

  const std::string self = fs::canonical("/proc/self/exe").string();
  const fs::path scratch =
      fs::temp_directory_path() / ("create_macro_bench." + std::to_string(getpid()));
  std::printf("%6s %11s %8s | %9s %6s %8s | %10s %6s %8s | %9s\n", "MiB", "bytes", "floor s",
              "Macro s", "ratio", "peak KiB", "command s", "ratio", "peak KiB", "floor KiB");
  for (long mib : sizes) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    writeMacroFile(scratch / "TSTHOST.MAC", mib * 1024 * 1024);
    std::ofstream(scratch / "TSTHOST.CRN", std::ios::binary)
        << "* 01:00 BEACON\r\n* 01:00 AYAPP\r\n";
    std::ofstream(scratch / "QUELMAR.CFG", std::ios::binary) << kConfig;
    const auto bytes = fs::file_size(scratch / "TSTHOST.MAC");

    const Figures floor = floorOf(scratch / "TSTHOST.MAC");
    const Figures create = runChild({self, "--child", scratch.string()}, true);
    const Figures command = runChild({self, "--command", scratch.string()}, true);

    // The replaced block has gone from the middle and the new one closes the file.
    std::ifstream in(scratch / "TSTHOST.MAC", std::ios::binary);
    in.seekg(-200, std::ios::end);
    const std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (tail.find("5003 RUN OSPRIND TSTHOST.MAC :AYAPP\r\n") == std::string::npos) {
      std::fprintf(stderr, "unexpected end of TSTHOST.MAC\n");
      return 1;
    }
    std::printf("%6ld %11ju %8.3f | %9.3f %6.2f %8ld | %10.3f %6.2f %8ld | %9ld\n", mib,
                static_cast<uintmax_t>(bytes), floor.seconds, create.seconds,
                create.seconds / floor.seconds, create.peakKiB, command.seconds,
                command.seconds / floor.seconds, command.peakKiB, floor.peakKiB);
  }
  fs::remove_all(scratch);
  return 0;
}
