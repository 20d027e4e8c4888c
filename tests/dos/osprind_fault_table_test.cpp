// OSPRIND.COM in DOSBox with each of its file calls failed in turn by FAILCALL.COM, as the fault
// table does it for QUELMAR.EXE: a clean run lists the K calls of a removal; then one DOSBox
// start runs it once for every call and every error that call can plausibly give, a short write
// and a write with no room for each write, a critical error and Ctrl+Break. What every run must
// leave: TSTHOST.MAC as it was or as the clean run left it, gone only when the failed call is
// the rename after the deletion (File.Tmp then holding the result and the report saying so);
// the run-time error report with the error's number as the exit code (101 for a short write,
// 150 plus the critical error's code), 255 and no report for Ctrl+Break. The figures go to
// standard output.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>

#include "dosbox.h"
#include "fault_support.h"

namespace {

namespace fs = std::filesystem;

struct Call {
  int n = 0;
  int function = 0;
  int cx = 0;
  std::string name;
};

std::vector<Call> callsOf(const std::string& listing) {
  std::istringstream in(listing);
  std::vector<Call> calls;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Call call;
    int al = 0, bx = 0;
    if (fields >> call.n >> std::hex >> call.function >> al >> bx >> call.cx >> call.name)
      calls.push_back(call);
  }
  return calls;
}

std::vector<std::string> actionsFor(const Call& call) {
  std::vector<std::string> actions;
  switch (call.function) {
    case 0x3D:
      actions = {"2", "3", "4", "5"};
      break;
    case 0x3C:
      actions = {"3", "4", "5"};
      break;
    case 0x3F:
      actions = {"5", "6"};
      break;
    case 0x40:
      actions = call.cx >= 2 ? std::vector<std::string>{"5", "S", "F"}
                             : std::vector<std::string>{"5", "F"};
      break;
    case 0x41:
      actions = {"3", "5"};
      break;
    case 0x56:
      actions = {"2", "3", "5"};
      break;
    default:
      actions = {"6"};
  }
  for (const char* more : {"W", "R", "B"}) actions.push_back(more);
  return actions;
}

int numberOf(const std::string& action) {
  if (action == "S" || action == "F") return 101;
  if (action == "W") return 150;
  if (action == "R") return 152;
  if (action == "B") return 255;
  return std::stoi(action);
}

TEST(OsprindFaultTable, RemoveBlock) {
  // The macro rule removing a block from TSTHOST.MAC, each call failed in turn.
  const auto started = std::chrono::steady_clock::now();
  faults::ScratchDir scratch("osprind-faults");
  const fs::path drive = scratch.path() / "c";
  const std::string before = dos::crLf(
      {"; stazione", ":BEACON 1", "1 SAY ciao", ":AYAPP 1", "2 CONNECT IW0BBS", ":ALTRA 1"});
  fs::create_directories(drive / "CLEAN");
  faults::writeBytes(drive / "CLEAN" / "TSTHOST.MAC", before);
  fs::copy_file(OSPRIND_COM, drive / "OSPRIND.COM");
  fs::copy_file(FAILCALL_COM, drive / "FAILCALL.COM");
  const auto run = [](const std::string& name, int nth, const std::string& action) {
    return std::vector<std::string>{
        "CD \\" + name,
        "C:\\FAILCALL.COM C:\\OUT\\" + name + ".FLT " + std::to_string(nth) + " " + action +
            " C:\\OSPRIND.COM TSTHOST.MAC :AYAPP >C:\\OUT\\" + name + ".TXT",
        "CALL C:\\EL.BAT " + name, "CD \\"};
  };
  ASSERT_TRUE(dos::runBatch(drive, run("CLEAN", 0, "5")));
  ASSERT_EQ(dos::exitCodeOf(drive, "CLEAN"), 0);
  const std::optional<std::string> after = faults::readBytes(drive / "CLEAN" / "TSTHOST.MAC");
  ASSERT_TRUE(after);
  ASSERT_NE(*after, before);
  const std::vector<Call> calls = callsOf(*faults::readBytes(drive / "OUT" / "CLEAN.FLT"));
  ASSERT_FALSE(calls.empty());

  struct Planned {
    std::string name;
    Call call;
    std::string action;
  };
  std::vector<Planned> plan;
  std::vector<std::string> batch;
  for (const Call& call : calls)
    for (const std::string& action : actionsFor(call)) {
      const std::string name = "R" + std::to_string(10000 + plan.size()).substr(1);
      fs::create_directories(drive / name);
      faults::writeBytes(drive / name / "TSTHOST.MAC", before);
      plan.push_back({name, call, action});
      for (const std::string& line : run(name, call.n, action)) batch.push_back(line);
    }
  dos::Options options;
  options.timeLimit = std::chrono::seconds(60 + static_cast<int>(plan.size()));
  ASSERT_TRUE(dos::runBatch(drive, batch, options)) << "a run hung or DOSBox failed";

  int wellEnded = 0;
  for (const Planned& p : plan) {
    std::ostringstream what;
    what << p.name << ": call " << p.call.n << " " << std::hex << p.call.function << "h "
         << p.call.name << " failed with " << p.action;
    SCOPED_TRACE(what.str());
    const std::optional<int> exit = dos::exitCodeOf(drive, p.name);
    ASSERT_TRUE(exit);
    const std::string out = faults::readBytes(drive / "OUT" / (p.name + ".TXT")).value_or("");
    const std::optional<std::string> mac = faults::readBytes(drive / p.name / "TSTHOST.MAC");
    const std::optional<std::string> work = faults::readBytes(drive / p.name / "FILE.TMP");
    if (*exit == 0 && p.action != "B") {
      ++wellEnded;
      EXPECT_EQ(mac, after);
      EXPECT_FALSE(work) << "File.Tmp left by a run that ended well";
      continue;
    }
    EXPECT_EQ(*exit, numberOf(p.action));
    const bool toStdout = p.call.function == 0x40 && p.call.name == "-";
    char report[8];
    std::snprintf(report, sizeof report, "%03d at", numberOf(p.action));
    if (p.action == "B") {
      EXPECT_EQ(out.find("Runtime error"), std::string::npos) << out;
    } else if (!toStdout) {
      EXPECT_NE(out.find(std::string("Runtime error ") + report), std::string::npos) << out;
    }
    if (mac) {
      EXPECT_TRUE(*mac == before || *mac == after) << dos::differenceOf(mac, after);
      EXPECT_EQ(out.find("holds the new"), std::string::npos) << out;
      continue;
    }
    EXPECT_EQ(p.call.function, 0x56) << "TSTHOST.MAC is gone";
    EXPECT_EQ(dos::differenceOf(work, after), "") << "TSTHOST.MAC and its result are gone";
    EXPECT_NE(out.find("Runtime error " + std::string(report) +
                       " 0003:0004.\r\nFile.Tmp holds the new TSTHOST.MAC\r\n"),
              std::string::npos)
        << out;
  }
  std::cout << "fault table OSPRIND: K " << calls.size() << ", runs " << plan.size() << " ("
            << wellEnded << " ended well without the call), "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
            << " s\n";
}

}  // namespace
