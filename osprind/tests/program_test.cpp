// Runs the built OSPRIND in a scratch directory and checks its output, exit code and files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kBanner = "Osprind for TstHost\r\nUsage ; TSTHOST.[CRN,MAC] MacroName\r\n";

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::optional<std::string> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct RunResult {
  std::string out;
  int exitCode = -1;
};

class Osprind : public ::testing::Test {
 protected:
  fs::path at(const std::string& name) const { return dir_ / name; }

  // Starts OSPRIND in the scratch directory with its standard output on a pipe (or on
  // `stdoutPath` when given).
  pid_t start(const std::vector<std::string>& args, int& outFd, const char* stdoutPath = nullptr) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir_.path().c_str()) != 0) _exit(120);
      int out = pipeFds[1];
      if (stdoutPath != nullptr) out = ::open(stdoutPath, O_WRONLY);
      ::dup2(out, STDOUT_FILENO);
      ::close(pipeFds[0]);
      std::vector<char*> argv;
      std::string program = OSPRIND_BINARY;
      argv.push_back(program.data());
      std::vector<std::string> copies = args;
      for (auto& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      _exit(121);
    }
    ::close(pipeFds[1]);
    outFd = pipeFds[0];
    return pid;
  }

  static RunResult finish(pid_t pid, int outFd) {
    RunResult run;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(outFd, buf, sizeof buf)) > 0) run.out.append(buf, static_cast<std::size_t>(n));
    ::close(outFd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    return run;
  }

  RunResult run(const std::vector<std::string>& args, const char* stdoutPath = nullptr) {
    int fd = -1;
    const pid_t pid = start(args, fd, stdoutPath);
    return finish(pid, fd);
  }

  test_support::ScratchDir dir_{"osprind"};
};

struct RuleCase {
  const char* name;
  const char* file;  // name on disk, also the first argument
  std::vector<std::string> macroArgs;
  std::string before;
  std::string after;
};

const std::string kThreeBlocks =
    ":BYAPP 1\r\n2 CONNECT bbs\r\n\r\n"
    ":AYAPP 1\r\n\r\n2 CONNECT BBSNODE\r\n5003 RUN OSPRIND TSTHOST.MAC :AYAPP\r\n"
    ":CYAPP 2\r\n2 connect citt\x85\r\n";
const std::string kThreeBlocksWithoutAyapp =
    ":BYAPP 1\r\n2 CONNECT bbs\r\n\r\n:CYAPP 2\r\n2 connect citt\x85\r\n";

}  // namespace

// Removes the named macro and keeps the rest as read.
TEST_F(Osprind, RemovesNamedMacro) {
  const std::string longLine(100000, 'q');
  const std::vector<RuleCase> cases = {
      {"macro block", "TSTHOST.MAC", {":AYAPP"}, kThreeBlocks, kThreeBlocksWithoutAyapp},
      {"name without colon", "TSTHOST.MAC", {"ayapp"}, kThreeBlocks, kThreeBlocksWithoutAyapp},
      {"lower-case file argument", "tsthost.mac", {":AYAPP"}, kThreeBlocks,
       kThreeBlocksWithoutAyapp},
      {"names containing one another", "TSTHOST.MAC", {":AYAPP"},
       ":AYAPP2 1\r\n1 x\r\n:AYAPP 1\r\n2 y\r\n:B 1\r\n3 +SAY :AYAPP\r\n",
       ":AYAPP2 1\r\n1 x\r\n:B 1\r\n3 +SAY :AYAPP\r\n"},
      {"no macro name drops nothing", "TSTHOST.MAC", {}, kThreeBlocks, kThreeBlocks},
      {"name followed by spaces", "TSTHOST.MAC", {":AYAPP   "}, kThreeBlocks,
       kThreeBlocksWithoutAyapp},
      {"lone lf after a first cr is part of a line", "TSTHOST.MAC", {":A"},
       ":A 1\r\nstill\n:A\r\n:B\r\nx\ny\r\n", ":B\r\nx\ny\r\n"},
      {"unix text", "TSTHOST.MAC", {":AYAPP"}, ":AYAPP 1\n1 UL D\n:OTHER 2\n1 X\n",
       ":OTHER 2\r\n1 X\r\n"},
      {"unix cron text", "TSTHOST.CRN", {"AYAPP"}, "* 02:30 AYAPP\n* 03:00 OTHER\n",
       "* 03:00 OTHER\r\n"},
      {"lone cr ends a line", "TSTHOST.MAC", {":A"}, ":B\rb1\r:A\ra1\r:C\r", ":B\r\nb1\r\n:C\r\n"},
      {"last line without line end", "TSTHOST.MAC", {":A"}, ":A\r\n1\r\n:B 1\r\nlast",
       ":B 1\r\nlast\r\n"},
      {"ctrl-z ends the text", "TSTHOST.MAC", {":A"}, ":B\r\nkept\r\n\x1A:A\r\nafter\r\n",
       ":B\r\nkept\r\n"},
      {"long lines kept whole", "TSTHOST.MAC", {":A"},
       ":B " + longLine + "\r\n" + longLine + "\r\n:A " + longLine + "\r\nx\r\n",
       ":B " + longLine + "\r\n" + longLine + "\r\n"},
      {"long header of another macro", "TSTHOST.MAC", {":A"},
       ":" + longLine + " 1\r\nx\r\n", ":" + longLine + " 1\r\nx\r\n"},
      {"empty file", "TSTHOST.MAC", {":A"}, "", ""},
      {"cron entries", "TSTHOST.CRN", {"AYAPP"},
       "* 02:30 AYAPP\r\n* 03:00 ayapp\r\n* 04:00 BYAPP\r\n* 05:00 AYAPP2\r\n",
       "* 04:00 BYAPP\r\n* 05:00 AYAPP2\r\n"},
      {"cron file argument in lower case", "tsthost.crn", {"ayapp"}, "AYAPP\r\nbyapp\r\n",
       "byapp\r\n"},
      {"cron long line", "TSTHOST.CRN", {"A"}, longLine + " A\r\n" + longLine + "\r\n",
       longLine + "\r\n"},
      {"cron without a name", "TSTHOST.CRN", {}, "* 1 A\r\n\r\nB", "* 1 A\r\n\r\nB\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(at(c.file), c.before);
    std::vector<std::string> args = {c.file};
    args.insert(args.end(), c.macroArgs.begin(), c.macroArgs.end());
    const RunResult r = run(args);
    EXPECT_EQ(r.out, kBanner);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(readBytes(at(c.file)), c.after);
    EXPECT_FALSE(fs::exists(at("File.Tmp")));
    fs::remove(at(c.file));
  }
}

// Finds the host file whatever its case on disk.
TEST_F(Osprind, FindsHostFileCaseOnDisk) {
  writeBytes(at("TSTHOST.MAC"), kThreeBlocks);
  ::chmod(at("TSTHOST.MAC").c_str(), 0640);
  const RunResult r = run({"tsthost.mac", ":AYAPP"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(readBytes(at("TSTHOST.MAC")), kThreeBlocksWithoutAyapp);
  EXPECT_FALSE(fs::exists(at("tsthost.mac")));
  struct stat st {};
  ASSERT_EQ(::stat(at("TSTHOST.MAC").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Refuses other file names without touching anything.
TEST_F(Osprind, RefusesOtherFileNames) {
  writeBytes(at("TSTHOST.MAC"), kThreeBlocks);
  writeBytes(at("TSTHOST.TXT"), kThreeBlocks);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "No file name given: TSTHOST.CRN or TSTHOST.MAC expected\r\n"},
      {{"TSTHOST.TXT", ":AYAPP"}, "Not a host file: TSTHOST.TXT (TSTHOST.CRN or TSTHOST.MAC expected)\r\n"},
      {{".\\TSTHOST.MAC", ":AYAPP"},
       "Not a host file: .\\TSTHOST.MAC (TSTHOST.CRN or TSTHOST.MAC expected)\r\n"},
      {{"./TSTHOST.MAC", ":AYAPP"},
       "Not a host file: ./TSTHOST.MAC (TSTHOST.CRN or TSTHOST.MAC expected)\r\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = run(c.args);
    EXPECT_EQ(r.out, kBanner + c.message);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(fs::exists(at("File.Tmp")));
  }
  EXPECT_EQ(readBytes(at("TSTHOST.MAC")), kThreeBlocks);
  EXPECT_EQ(readBytes(at("TSTHOST.TXT")), kThreeBlocks);
}

// Missing file leaves an empty work file.
TEST_F(Osprind, MissingFileLeavesEmpty) {
  const RunResult r = run({"TSTHOST.CRN", "AYAPP"});
  EXPECT_EQ(r.out, kBanner + "Runtime error 002 at 0003:0001.\r\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(readBytes(at("File.Tmp")), "");
  EXPECT_FALSE(fs::exists(at("TSTHOST.CRN")));
}

// Read only file is refused and the result left in the work file.
TEST_F(Osprind, ReadOnlyFileRefused) {
  writeBytes(at("TSTHOST.MAC"), kThreeBlocks);
  ::chmod(at("TSTHOST.MAC").c_str(), 0444);
  const RunResult r = run({"TSTHOST.MAC", ":AYAPP"});
  EXPECT_EQ(r.out, kBanner + "Runtime error 005 at 0003:0003.\r\n");
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(readBytes(at("File.Tmp")), kThreeBlocksWithoutAyapp);
  EXPECT_EQ(readBytes(at("TSTHOST.MAC")), kThreeBlocks);
}

// Failing file steps report their place.
TEST_F(Osprind, FailingFileStepsReport) {
  const struct {
    const char* name;
    void (*setUp)(const fs::path& dir);
    std::vector<std::string> args;
    std::string report;
    int exitCode;
    std::optional<std::string> tempAfter;  // nullopt: File.Tmp is not a file afterwards
  } cases[] = {
      {"work file is a directory",
       [](const fs::path& d) { fs::create_directory(d / "File.Tmp"); },
       {"TSTHOST.MAC", ":AYAPP"}, "Runtime error 005 at 0002:0001.\r\n", 5, std::nullopt},
      {"work file is read-only",
       [](const fs::path& d) {
         writeBytes(d / "File.Tmp", "old work");
         ::chmod((d / "File.Tmp").c_str(), 0444);
       },
       {"TSTHOST.MAC", ":AYAPP"}, "Runtime error 005 at 0002:0001.\r\n", 5, "old work"},
      {"named file is a directory",
       [](const fs::path& d) { fs::create_directory(d / "TSTHOST.CRN"); },
       {"TSTHOST.CRN", "AYAPP"}, "Runtime error 005 at 0003:0001.\r\n", 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(at("TSTHOST.MAC"), kThreeBlocks);
    c.setUp(dir_.path());
    const RunResult r = run(c.args);
    EXPECT_EQ(r.out, kBanner + c.report);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(readBytes(at("TSTHOST.MAC")), kThreeBlocks);
    if (c.tempAfter)
      EXPECT_EQ(readBytes(at("File.Tmp")), *c.tempAfter);
    else
      EXPECT_FALSE(fs::is_regular_file(at("File.Tmp")));
    fs::remove_all(at("File.Tmp"));
    fs::remove_all(at("TSTHOST.CRN"));
  }
}

// Standard output failure is an error.
TEST_F(Osprind, StdoutFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  writeBytes(at("TSTHOST.MAC"), kThreeBlocks);
  const RunResult r = run({"TSTHOST.MAC", ":AYAPP"}, "/dev/full");
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_EQ(readBytes(at("TSTHOST.MAC")), kThreeBlocks);
  EXPECT_FALSE(fs::exists(at("File.Tmp")));
}

// Signals end the run with exit code 255.
TEST_F(Osprind, SignalsEndRunExitCode255) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    // A FIFO without a writer holds the run at the opening of the named file.
    ASSERT_EQ(::mkfifo(at("TSTHOST.MAC").c_str(), 0644), 0);
    int fd = -1;
    const pid_t pid = start({"TSTHOST.MAC", ":AYAPP"}, fd);
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(at("File.Tmp")) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(at("File.Tmp")));  // the handlers are in place by now
    ::kill(pid, sig);
    const RunResult r = finish(pid, fd);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.out, kBanner);
    EXPECT_EQ(fs::status(at("TSTHOST.MAC")).type(), fs::file_type::fifo);
    fs::remove(at("TSTHOST.MAC"));
    fs::remove(at("File.Tmp"));
  }
}
