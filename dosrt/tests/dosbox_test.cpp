// The DOS runtime in headless DOSBox: its C++ runtime with and without XMS, the ways a program
// ends badly, the clock while the program stays in protected mode, a DOS it cannot run on.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "dosbox.h"

namespace {

namespace fs = std::filesystem;

const fs::path programs = DOS_PROGRAMS;
const std::string noXms = "[dos]\nxms=false\nems=false\n";

class DosRuntime : public ::testing::Test {
 protected:
  test_support::ScratchDir folder{"dosrt"};

  void SetUp() override {
    for (const char* name : {"RTCHECK.EXE", "CRASH.EXE", "CLOCK.EXE"})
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
};

const std::vector<std::string> runtimeChecks = {
    "ok arguments", "ok constructors", "ok strings", "ok vectors", "ok functions", "ok exceptions",
    "ok containers", "ok heap", "ok memory functions", "ok break", "ok critical", "ok bios data",
    "ok conventional memory"};

TEST_F(DosRuntime, RunsTheCxxRuntimeWithAndWithoutXms) {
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

TEST_F(DosRuntime, AFatalEndPrintsOneLineEndsWith255AndLeavesDosWhole) {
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
  ASSERT_TRUE(dos::runBatch(folder.path(), batch));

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
  EXPECT_EQ(lines("AFTER"), lines("BEFORE"));
  EXPECT_EQ(dos::exitCodeOf(folder.path(), "AFTER"), 42);
}

TEST_F(DosRuntime, TheClockRunsWhileTheProgramStaysInProtectedMode) {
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

TEST_F(DosRuntime, WhereItCannotRunTheStubSaysWhyAndEndsWith1) {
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

}  // namespace
