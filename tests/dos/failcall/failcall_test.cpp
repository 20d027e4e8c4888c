// FAILCALL.COM in DOSBox over FCPROBE.COM, whose file calls are known.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "dosbox.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string textOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

const std::vector<std::string> kClean = {
    "arguments: one two", "create: ok", "write: ok 10", "close: ok",  "open: ok",
    "read: ok 10",        "close: ok",  "rename: ok",   "delete: ok", "breaks: 0"};

struct ProbeRun {
  std::string name, nth, action;
};

TEST(FailCall, Probe) {
  // The listing names each call and its file; failing call n gives FCPROBE error 5 at its
  // n-th step and the earlier ones as in the clean run; a short write and a write with no room
  // come back as fewer bytes; an action that does not fit its call, or a call beyond the run,
  // is reported as missed; critical errors and Ctrl+Break reach the program's handlers; the
  // program's exit code comes through.
  const test_support::ScratchDir drive("failcall");
  fs::copy_file(FAILCALL_COM, drive.path() / "FAILCALL.COM");
  fs::copy_file(FCPROBE_COM, drive.path() / "FCPROBE.COM");
  std::vector<ProbeRun> runs = {{"LIST", "0", "5"}, {"S2", "2", "S"},   {"F2", "2", "F"},
                                {"S3", "3", "S"},   {"N12", "12", "5"}, {"W3", "3", "W"},
                                {"R2", "2", "R"},   {"B4", "4", "B"}};
  for (int n = 1; n <= 9; ++n) runs.push_back({"E" + std::to_string(n), std::to_string(n), "5"});
  std::vector<std::string> batch;
  for (const ProbeRun& run : runs) {
    fs::create_directories(drive.path() / run.name);
    for (const std::string& line :
         {"CD \\" + run.name,
          "C:\\FAILCALL.COM C:\\OUT\\" + run.name + ".FLT " + run.nth + " " + run.action +
              " C:\\FCPROBE.COM one two >C:\\OUT\\" + run.name + ".TXT",
          "CALL C:\\EL.BAT " + run.name, std::string("CD \\")})
      batch.push_back(line);
  }
  batch.push_back("C:\\FAILCALL.COM C:\\OUT\\BAD.FLT 1 X C:\\FCPROBE.COM >C:\\OUT\\BAD.TXT");
  batch.push_back("CALL C:\\EL.BAT BAD");
  dos::Options options;
  options.timeLimit = std::chrono::seconds(60);
  ASSERT_TRUE(dos::runBatch(drive.path(), batch, options));
  const auto out = [&](const std::string& name) {
    return linesOf(textOf(drive.path() / "OUT" / (name + ".TXT")));
  };
  const auto report = [&](const std::string& name) {
    return linesOf(textOf(drive.path() / "OUT" / (name + ".FLT")));
  };

  EXPECT_EQ(dos::exitCodeOf(drive.path(), "LIST"), 7) << "the program's exit code";
  EXPECT_EQ(out("LIST"), kClean);
  // AX after a close, a rename or a delete is whatever DOS leaves there
  std::vector<std::string> listing = report("LIST");
  for (std::string& line : listing)
    if (line.find(" 3E ") != std::string::npos || line.find(" 56 ") != std::string::npos ||
        line.find(" 41 ") != std::string::npos)
      line = line.substr(0, line.rfind(' '));
  const std::size_t outputBytes = textOf(drive.path() / "OUT" / "LIST.TXT").size();
  char lastWrite[64];
  std::snprintf(lastWrite, sizeof lastWrite, "9 40 00 0001 %04zX - ok %04zX", outputBytes,
                outputBytes);
  EXPECT_EQ(listing,
            (std::vector<std::string>{
                "calls 9", "1 3C 00 0000 0000 P.TXT ok 0005", "2 40 00 0005 000A P.TXT ok 000A",
                "3 3E 00 0005 0000 P.TXT ok", "4 3D 00 0000 0000 P.TXT ok 0005",
                "5 3F 00 0005 0064 P.TXT ok 000A", "6 3E 00 0005 0000 P.TXT ok",
                "7 56 00 0000 0000 P.TXT ok", "8 41 00 0000 0000 Q.TXT ok", lastWrite}));

  const char* const functions[] = {"3C", "40", "3E", "3D", "3F", "3E", "56", "41", "40"};
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "E" + std::to_string(n);
    SCOPED_TRACE(name);
    EXPECT_EQ(dos::exitCodeOf(drive.path(), name), 7);
    EXPECT_EQ(report(name),
              (std::vector<std::string>{
                  "calls 9", "failed " + std::to_string(n) + " " + functions[n - 1] + " 00"}));
    const std::vector<std::string> lines = out(name);
    if (n == 9) {
      EXPECT_TRUE(lines.empty()) << "the failed write wrote something";
      continue;
    }
    ASSERT_EQ(lines.size(), kClean.size());
    const std::string label = kClean[n].substr(0, kClean[n].find(':'));
    EXPECT_EQ(lines[n], label + ": error 5");
    for (int before = 0; before < n; ++before) EXPECT_EQ(lines[before], kClean[before]);
  }
  EXPECT_EQ(out("S2")[2], "write: ok 5");
  EXPECT_EQ(out("S2")[5], "read: ok 5") << "half the bytes reached the file";
  EXPECT_EQ(report("S2"), (std::vector<std::string>{"calls 9", "failed 2 40 00"}));
  EXPECT_EQ(out("F2")[2], "write: ok 0");
  EXPECT_EQ(out("F2")[5], "read: ok 0");
  EXPECT_EQ(out("S3"), kClean) << "a close is no write";
  EXPECT_EQ(report("S3"), (std::vector<std::string>{"calls 9", "missed 3"}));
  EXPECT_EQ(out("N12"), kClean);
  EXPECT_EQ(report("N12"), (std::vector<std::string>{"calls 9", "missed 12"}));
  // a critical error reaches the program's INT 24h handler, whose fail gives 83 and the
  // extended error 19 + its code; a Ctrl+Break its INT 23h handler, and the call goes on
  EXPECT_EQ(out("W3")[3], "close: error 83 extended 19 critical 0");
  EXPECT_EQ(report("W3"), (std::vector<std::string>{"calls 9", "failed 3 3E 00 answer 3"}));
  EXPECT_EQ(out("R2")[2], "write: error 83 extended 21 critical 2");
  EXPECT_EQ(out("R2")[5], "read: ok 0");
  std::vector<std::string> broken = kClean;
  broken.back() = "breaks: 1";
  EXPECT_EQ(out("B4"), broken);
  EXPECT_EQ(report("B4"), (std::vector<std::string>{"calls 9", "failed 4 3D 00"}));
  EXPECT_EQ(dos::exitCodeOf(drive.path(), "BAD"), 250);
  EXPECT_EQ(
      out("BAD"),
      (std::vector<std::string>{"FAILCALL: the action is a DOS error number, S, F, W, R or B"}));
}

}  // namespace
