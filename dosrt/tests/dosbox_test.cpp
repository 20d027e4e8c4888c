// The DOS runtime in headless DOSBox: its C++ runtime with and without XMS, the ways a program
// ends badly, the clock while the program stays in protected mode, a DOS it cannot run on.
// Then the same on a DOS that a memory manager runs in virtual 8086 mode: DOSBox-X under its
// EMM386 with VCPI, each run ending through the VCPI server with everything given back, so
// that the next run in the same DOS session starts as the first did.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#include "dosbox.h"
#include "dosbox_x/dosbox_x.h"

namespace {

namespace fs = std::filesystem;

const fs::path programs = DOS_PROGRAMS;
const std::string noXms = "[dos]\nxms=false\nems=false\n";

class DosRuntime : public ::testing::Test {
 protected:
  test_support::ScratchDir folder{"dosrt"};

  void SetUp() override {
    for (const char* name : {"RTCHECK.EXE", "CRASH.EXE", "CLOCK.EXE", "VECTORS.COM"})
      fs::copy_file(programs / name, folder.path() / name);
  }

  // The batch lines that run `command` with its output to C:\OUT\NAME.TXT and its exit code
  // to C:\OUT\NAME.EL.
  static std::vector<std::string> run(const std::string& name, const std::string& command) {
    return {"C:\\" + command + " >C:\\OUT\\" + name + ".TXT", "CALL C:\\EL.BAT " + name};
  }

  std::vector<std::string> lines(const std::string& name) const {
    std::ifstream in(folder.path() / "OUT" / (name + ".TXT"), std::ios::binary);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      result.push_back(line);
    }
    return result;
  }

  void fatalEndPrintsOneLineAndLeavesDosWhole(const dos::Options& options);
  void cutFileLeavesDosWhole(const dos::Options& options);
};

const std::vector<std::string> runtimeChecks = {
    "ok arguments", "ok constructors", "ok strings", "ok vectors", "ok functions", "ok exceptions",
    "ok containers", "ok heap", "ok memory functions", "ok break", "ok critical", "ok bios data",
    "ok conventional memory"};

// Runs the cxx runtime with and without xms.
TEST_F(DosRuntime, CxxRuntime) {
  struct Case {
    const char* name;
    std::string config;
    bool xms;
  };
  for (const Case& c : {Case{"XMS", "", true}, Case{"NOXMS", noXms, false}}) {
    SCOPED_TRACE(c.name);
    dos::Options options;
    options.configuration = c.config;
    ASSERT_TRUE(dos::runBatch(folder.path(), run(c.name, "RTCHECK.EXE one two"), options));
    std::vector<std::string> output = lines(c.name);
    ASSERT_FALSE(output.empty());
    // Without XMS the program takes the memory above the HMA; with it, the block HIMEM gives.
    const std::string base = output.front();
    EXPECT_EQ(base.rfind(c.xms ? "base " : "base 00110000 ", 0), 0u) << base;
    if (c.xms) {
      EXPECT_EQ(base.find("base 00110000 "), std::string::npos) << base;
    }
    output.erase(output.begin());
    EXPECT_EQ(output, runtimeChecks);
    EXPECT_EQ(dos::exitCodeOf(folder.path(), c.name), 42);
  }
}

void DosRuntime::fatalEndPrintsOneLineAndLeavesDosWhole(const dos::Options& options) {
  struct Case {
    const char* name;
    const char* argument;
    std::string report;  // a regular expression
  };
  const std::vector<Case> cases = {
      {"DIVIDE", "divide",
       R"(CPU exception 00h \(divide error\) at address ([0-9A-F]{8})h; the program ended\.)"},
      {"GP", "selector",
       R"(CPU exception 0Dh \(general protection\) at address ([0-9A-F]{8})h; the program ended\.)"},
      {"THROW", "throw", R"(The program ended: an error nobody handled\.)"},
      {"ABORT", "abort", R"(The program ended: abort\.)"}};
  std::vector<std::string> batch = run("BEFORE", "RTCHECK.EXE one two");
  for (const Case& c : cases) {
    const auto lines = run(c.name, std::string("CRASH.EXE ") + c.argument);
    batch.insert(batch.end(), lines.begin(), lines.end());
  }
  const auto after = run("AFTER", "RTCHECK.EXE one two");
  batch.insert(batch.end(), after.begin(), after.end());
  ASSERT_TRUE(dos::runBatch(folder.path(), batch, options));

  const auto imageSize = fs::file_size(folder.path() / "CRASH.EXE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> output = lines(c.name);
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[0], std::string("crashing: ") + c.argument);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(output[1], match, std::regex(c.report))) << output[1];
    if (match.size() > 1) {
      EXPECT_LT(std::stoul(match[1].str(), nullptr, 16), imageSize);
    }
    EXPECT_EQ(dos::exitCodeOf(folder.path(), c.name), 255);
  }
  // Each end gave back the XMS block: the program after them gets all of it again.
  EXPECT_FALSE(lines("BEFORE").empty());
  EXPECT_EQ(lines("AFTER"), lines("BEFORE"));
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "AFTER"), 42);
}

// A fatal end prints one line ends with 255 and leaves dos whole.
TEST_F(DosRuntime, FatalEnd) {
  fatalEndPrintsOneLineAndLeavesDosWhole({});
}

// The clock runs while the program stays in protected mode.
TEST_F(DosRuntime, ClockRuns) {
  ASSERT_TRUE(dos::runBatch(folder.path(), run("CLOCK", "CLOCK.EXE")));
  const std::vector<std::string> output = lines("CLOCK");
  ASSERT_EQ(output.size(), 1u);
  std::istringstream words(output[0]);
  std::string ticksWord, hundredthsWord;
  long ticks = 0, hundredths = 0;
  words >> ticksWord >> ticks >> hundredthsWord >> hundredths;
  EXPECT_EQ(ticksWord, "ticks");
  EXPECT_GE(ticks, 36);
  // DOS's time of day went on by the same two seconds.
  EXPECT_GE(hundredths, 180);
  EXPECT_LE(hundredths, 260);
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "CLOCK"), 42);
}

// The memory report names the host: the raw switch, with XMS or the BIOS's extended memory.
TEST_F(DosRuntime, MemoryHost) {
  for (const auto& [name, config, host] :
       {std::tuple{"XMS", std::string(), "raw switch, XMS"},
        std::tuple{"NOXMS", noXms, "raw switch, the BIOS's extended memory"}}) {
    SCOPED_TRACE(name);
    dos::Options options;
    options.configuration = config;
    std::vector<std::string> batch = {"SET DOSRT_MEMORY=1"};
    const auto more = run(name, "CRASH.EXE none");  // ends normally, with exit code 3
    batch.insert(batch.end(), more.begin(), more.end());
    ASSERT_TRUE(dos::runBatch(folder.path(), batch, options));
    const std::vector<std::string> output = lines(name);
    ASSERT_GE(output.size(), 3u);
    EXPECT_EQ(output[1], "still running");
    EXPECT_EQ(output[2], std::string("memory host: ") + host);
  }
}

// Where it cannot run the stub says why and ends with 1.
TEST_F(DosRuntime, StubRefuses) {
  struct Case {
    const char* name;
    std::string configuration;
    std::string before;  // a batch line run first
    std::string message;
  };
  for (const Case& c :
       {Case{"SMALL", noXms + "[dosbox]\nmemsize=1\n", "REM", "Not enough extended memory for this program."},
        Case{"OLDDOS", "", "VER SET 3 20", "This program needs DOS 3.3 or later."}}) {
    SCOPED_TRACE(c.name);
    dos::Options options;
    options.configuration = c.configuration;
    std::vector<std::string> batch = {c.before};
    const auto lines = run(c.name, "RTCHECK.EXE one two");
    batch.insert(batch.end(), lines.begin(), lines.end());
    ASSERT_TRUE(dos::runBatch(folder.path(), batch, options));
    EXPECT_EQ(this->lines(c.name), std::vector<std::string>{c.message});
    EXPECT_EQ(dos::exitCodeOf(folder.path(), c.name), 1);
  }
}

// Under a DPMI host that takes 16-bit clients only, one whose entry point refuses the
// program, and one that wants more conventional memory than the transfer buffer can spare:
// one line each and exit code 1, nothing of the program run. Each DPMIANS.COM answers before
// the one installed before it.
TEST_F(DosRuntime, DpmiRefuses) {
  fs::copy_file(programs / "DPMIANS.COM", folder.path() / "DPMIANS.COM");
  struct Case {
    const char* name;
    const char* answer;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"SIXTEEN", "16",
       "The DPMI host takes only 16-bit programs: run this one outside it, or under a host for "
       "32-bit programs."},
      {"REFUSED", "REFUSE", "The DPMI host refused this program as its client."},
      {"ROOM", "BIG", "The DPMI host wants more conventional memory than this program can give it."}};
  std::vector<std::string> batch = run("BEFORE", "VECTORS.COM ON");
  for (const Case& c : cases) {
    batch.push_back(std::string("C:\\DPMIANS.COM ") + c.answer);
    const auto more = run(c.name, "RTCHECK.EXE one two");
    batch.insert(batch.end(), more.begin(), more.end());
  }
  const auto after = run("AFTER", "VECTORS.COM");
  batch.insert(batch.end(), after.begin(), after.end());
  ASSERT_TRUE(dos::runBatch(folder.path(), batch));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lines(c.name), std::vector<std::string>{c.message});
    EXPECT_EQ(dos::exitCodeOf(folder.path(), c.name), 1);
  }
  // the stub's handlers, set before it asked for the host, given back by each refusal
  EXPECT_FALSE(lines("BEFORE").empty());
  EXPECT_EQ(lines("AFTER"), lines("BEFORE"));
}

TEST_F(DosRuntime, VcpiRuntime) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  std::vector<std::string> batch = {"SET DOSRT_MEMORY=1"};
  for (const char* name : {"FIRST", "SECOND"}) {
    const auto more = run(name, "RTCHECK.EXE one two");
    batch.insert(batch.end(), more.begin(), more.end());
  }
  const auto clock = run("CLOCK", "CLOCK.EXE");
  batch.insert(batch.end(), clock.begin(), clock.end());
  ASSERT_TRUE(dos::runBatch(folder.path(), batch, *options));

  const std::vector<std::string> first = lines("FIRST");
  const std::size_t hostLine = 1 + runtimeChecks.size();
  ASSERT_GT(first.size(), hostLine);
  // The program's pages from linear 4 MiB on, XMS behind them, and all checks passed.
  EXPECT_EQ(first[0].rfind("base 00400000 memory ", 0), 0u) << first[0];
  const std::vector<std::string> checks(first.begin() + 1, first.begin() + hostLine);
  EXPECT_EQ(checks, runtimeChecks);
  EXPECT_EQ(first[hostLine], "memory host: VCPI, XMS");
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "FIRST"), 42);
  // The first run gave its XMS block back: the second gets the same memory and reports the same.
  EXPECT_EQ(lines("SECOND"), first);
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "SECOND"), 42);

  // The timer's interrupt, reflected to V86 mode, moves the BIOS's count.
  const std::vector<std::string> ticks = lines("CLOCK");
  ASSERT_FALSE(ticks.empty());
  EXPECT_TRUE(std::regex_match(ticks[0], std::regex("ticks 3[6-9] hundredths [0-9]+"))) << ticks[0];
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "CLOCK"), 42);
}

// With XMS cut into blocks too small for a program, it runs on the server's own pages
// (DE04h), loaded into them in protected mode, and every end gives them back (DE05h): after
// a run and a crash the next run gets as many again.
TEST_F(DosRuntime, VcpiPages) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  fs::copy_file(programs / "XMSFRAG.COM", folder.path() / "XMSFRAG.COM");
  std::vector<std::string> batch = {"C:\\XMSFRAG.COM", "SET DOSRT_MEMORY=1"};
  for (const auto& [name, command] : {std::pair{"FIRST", "RTCHECK.EXE one two"},
                                      std::pair{"CRASH", "CRASH.EXE divide"},
                                      std::pair{"AFTER", "RTCHECK.EXE one two"}}) {
    const auto more = run(name, command);
    batch.insert(batch.end(), more.begin(), more.end());
  }
  ASSERT_TRUE(dos::runBatch(folder.path(), batch, *options));

  const std::vector<std::string> first = lines("FIRST");
  const std::size_t hostLine = 1 + runtimeChecks.size();
  ASSERT_GT(first.size(), hostLine);
  EXPECT_EQ(first[0].rfind("base 00400000 memory ", 0), 0u) << first[0];
  EXPECT_EQ(std::vector<std::string>(first.begin() + 1, first.begin() + hostLine), runtimeChecks);
  EXPECT_EQ(first[hostLine], "memory host: VCPI, the VCPI server's pages");
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "FIRST"), 42);
  const std::vector<std::string> crash = lines("CRASH");
  ASSERT_GE(crash.size(), 2u);
  EXPECT_EQ(crash[1].rfind("CPU exception 00h (divide error)", 0), 0u) << crash[1];
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "CRASH"), 255);
  EXPECT_EQ(lines("AFTER"), first);
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "AFTER"), 42);
}

// With no extended memory left under the memory manager (XMSFRAG.COM ALL holds all of XMS,
// and the server's pages with it): the one line and exit code 1.
TEST_F(DosRuntime, VcpiTooLittleMemory) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  fs::copy_file(programs / "XMSFRAG.COM", folder.path() / "XMSFRAG.COM");
  std::vector<std::string> batch = {"C:\\XMSFRAG.COM ALL"};
  const auto more = run("SMALL", "RTCHECK.EXE one two");
  batch.insert(batch.end(), more.begin(), more.end());
  ASSERT_TRUE(dos::runBatch(folder.path(), batch, *options));
  EXPECT_EQ(lines("SMALL"), std::vector<std::string>{"Not enough extended memory for this program."});
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "SMALL"), 1);
}

TEST_F(DosRuntime, VcpiFatalEnds) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  fatalEndPrintsOneLineAndLeavesDosWhole(*options);
}

TEST_F(DosRuntime, CutFile) {
  // A program is read whole or not started: a .EXE cut inside its first 32 KiB chunk, or after
  // it, ends as a missing one does. The whole file still runs after them.
  const auto whole = fs::file_size(folder.path() / "RTCHECK.EXE");
  ASSERT_GT(whole, 40000u);
  struct Case {
    const char* name;
    std::uintmax_t size;
  };
  std::vector<std::string> batch;
  for (const Case& c : {Case{"CUT1", 10000}, Case{"CUT2", 40000}, Case{"CUT3", whole - 1}}) {
    const std::string program = std::string(c.name) + ".EXE";
    fs::copy_file(folder.path() / "RTCHECK.EXE", folder.path() / program);
    fs::resize_file(folder.path() / program, c.size);
    const auto lines = run(c.name, program + " one two");
    batch.insert(batch.end(), lines.begin(), lines.end());
  }
  const auto after = run("WHOLE", "RTCHECK.EXE one two");
  batch.insert(batch.end(), after.begin(), after.end());
  ASSERT_TRUE(dos::runBatch(folder.path(), batch));
  for (const char* name : {"CUT1", "CUT2", "CUT3"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(lines(name), std::vector<std::string>{"This program cannot read its own file."});
    EXPECT_EQ(dos::exitCodeOf(folder.path(), name), 1);
  }
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "WHOLE"), 42);
}

void DosRuntime::cutFileLeavesDosWhole(const dos::Options& options) {
  // cut after the first chunk: the stub fails with its memory taken and its handlers set
  fs::copy_file(folder.path() / "RTCHECK.EXE", folder.path() / "CUT.EXE");
  fs::resize_file(folder.path() / "CUT.EXE", 40000);
  std::vector<std::string> batch = run("BEFORE", "VECTORS.COM ON");
  for (const auto& more : {run("CUT", "CUT.EXE one two"), run("AFTER", "VECTORS.COM"),
                            run("WHOLE", "RTCHECK.EXE one two")})
    batch.insert(batch.end(), more.begin(), more.end());
  ASSERT_TRUE(dos::runBatch(folder.path(), batch, options));
  EXPECT_EQ(lines("CUT"), std::vector<std::string>{"This program cannot read its own file."});
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "CUT"), 1);
  const std::vector<std::string> before = lines("BEFORE");
  ASSERT_EQ(before.size(), 1u);
  EXPECT_NE(before[0].find(" BREAK 1"), std::string::npos) << before[0];
  EXPECT_EQ(lines("AFTER"), before) << "INT 1Bh, 23h, 24h or BREAK not given back";
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "WHOLE"), 42);
}

// A stub that fails loading gives its vectors, BREAK and memory back: with XMS.
TEST_F(DosRuntime, CutGivesBackXms) { cutFileLeavesDosWhole({}); }

// The same with the BIOS's extended memory.
TEST_F(DosRuntime, CutGivesBackBios) {
  dos::Options options;
  options.configuration = noXms;
  cutFileLeavesDosWhole(options);
}

// The same under VCPI.
TEST_F(DosRuntime, CutGivesBackVcpi) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  cutFileLeavesDosWhole(*options);
}

}  // namespace
