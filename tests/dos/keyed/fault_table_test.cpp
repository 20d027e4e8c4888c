// QUELMAR.EXE in DOSBox with each of its file calls failed in turn by FAILCALL.COM: a clean run
// of a scenario lists its K calls; then, in one DOSBox start, the scenario runs once for every
// call and every error that call can plausibly give (a short write and a write with no room
// for each write), each run in a station folder of its own. What every run must leave:
//  - each host file byte for byte as it was or as the clean run left it; a host file gone only
//    when the failed call is the rename after its deletion, its work copy then holding the new
//    content and the report naming that work copy;
//  - the program ended, with its exit code the error's number (101 for a short write) and the
//    error's message on the screen, or 0 when the program can do without the call, having
//    written what the clean run wrote; never 255; a failure while the stub reads QUELMAR.EXE
//    ends with the stub's message and 1, nothing written, and a Ctrl+Break then reaches the
//    program as one during its run does;
//  - no file beside them but the work copies, which no later run reads.
// The figures (K, runs, time) go to standard output.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dostext/error.h"
#include "form_fixture.h"
#include "form_runs.h"
#include "one_time_station.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
namespace kf = dos::keyfeed;
namespace keys = kf::keys;

constexpr char kProgram[] = "C:\\QUELMAR.EXE";
constexpr int kDiskFull = 101;
constexpr int kStubFailed = 1;
constexpr int kRefused = 2;  // quelmar create: a procedure ended with a message box
constexpr char kListNotRead[] = "File non trovato o file troppo lungo";
const std::vector<std::string> kHostFiles = {"TSTHOST.MAC", "TSTHOST.CRN", "QUELMAR.CFG"};
const std::map<std::string, std::string> kWorkCopyOf = {
    {"TSTHOST.MAC", "TSTMAC.BAK"}, {"TSTHOST.CRN", "TSTCRN.BAK"}, {"QUELMAR.CFG", "QUELMAR.BAK"}};
const std::set<std::string> kWorkCopies = {"TSTMAC.BAK", "TSTCRN.BAK", "QUELMAR.BAK"};

// One file call of the clean run, as FAILCALL lists it.
struct Call {
  int n = 0;
  int function = 0, al = 0, bx = 0, cx = 0;
  std::string name;  // the file named, or opened as the handle; "-" for none
  bool ok = false;
};

std::vector<Call> callsOf(const std::string& report, int& count) {
  std::istringstream in(report);
  std::string word;
  in >> word >> count;
  std::vector<Call> calls;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Call call;
    std::string result, ax;
    if (!(fields >> call.n >> std::hex >> call.function >> call.al >> call.bx >> call.cx >>
          call.name >> result >> ax))
      continue;
    call.ok = result == "ok";
    calls.push_back(call);
  }
  return calls;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The actions for a call: the errors DOS can give it, and for a write the two short ones.
std::vector<std::string> actionsFor(const Call& call) {
  switch (call.function) {
    case 0x3D:
    case 0x6C:
      return {"2", "3", "4", "5"};
    case 0x3C:
    case 0x5A:
    case 0x5B:
      return {"3", "4", "5"};
    case 0x3F:
      return {"5", "6"};
    case 0x40:
      return call.cx >= 2 ? std::vector<std::string>{"5", "S", "F"}
                          : std::vector<std::string>{"5", "F"};
    case 0x3E:
    case 0x42:
    case 0x57:
    case 0x68:
      return {"6"};
    // a lookup that answers "not there" for a file that is there (2, 3) takes it for gone
    case 0x41:
      return {"3", "5"};
    case 0x56:
      return {"2", "3", "5"};
    case 0x43:
      return {"2", "5"};
    case 0x39:
      return {"3", "5"};
    case 0x3A:
      return {"3", "5", "16"};
    case 0x3B:
      return {"3"};
    case 0x47:
      return {"15"};
    case 0x4E:
      return {"2", "3", "18"};
    case 0x4F:
      return {"18"};
    case 0x44:
      return {"1", "6"};
    case 0x45:
    case 0x46:
      return {"4", "6"};
    default:
      return {"5"};
  }
}

// The critical errors and the break that every call meets too, the stub's own included: W a
// write-protected disk, R a drive not ready, B Ctrl+Break.
const std::vector<std::string> kInterruptions = {"W", "R", "B"};

// The stub's reading of QUELMAR.EXE, whose failure ends the run before the program; its
// close of the file read whole it may do without.
bool isStubCall(const Call& call, const std::string& program) {
  return upper(call.name) == program && call.function != 0x3E;
}

int numberOf(const std::string& action) {
  if (action == "W") return static_cast<int>(dostext::DosCode::WriteProtected);
  if (action == "R") return static_cast<int>(dostext::DosCode::DriveNotReady);
  if (action == "B") return 0;
  return action == "S" || action == "F" ? kDiskFull : std::stoi(action);
}

// Every file below `folder` by its name there in capitals, KEYFEED's dumps left out.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = upper(fs::relative(entry.path(), folder).generic_string());
    if (entry.is_directory()) {
      files.emplace(name + "/", "");
      continue;
    }
    if (name.size() > 4 && name.substr(name.size() - 4) == ".SCR") continue;
    files.emplace(name, kf::detail::readText(entry.path()));
  }
  return files;
}

// "" when the two sets of files are equal; otherwise the names that differ and how.
std::string differenceOf(const std::map<std::string, std::string>& got,
                         const std::map<std::string, std::string>& want) {
  std::string report;
  for (const auto& [name, bytes] : want) {
    const auto it = got.find(name);
    if (it == got.end())
      report += name + " missing; ";
    else if (it->second != bytes)
      report += name + ": " + dos::differenceOf(it->second, bytes) + "; ";
  }
  for (const auto& [name, bytes] : got)
    if (!want.count(name)) report += name + " left; ";
  return report;
}

// The rows of a screen that hold anything, for a failure's message.
std::string rowsOf(const kf::Screen& screen) {
  std::string text;
  for (int row = 0; row < kf::Screen::kRows; ++row) {
    std::string line = screen.rowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

struct Scenario {
  std::string label;
  std::function<void(const fs::path&)> prepare;  // the station's files
  kf::Script script;
  std::string arguments;  // after QUELMAR.EXE
};

struct Figures {
  int calls = 0, runs = 0, failures = 0, toleratedRuns = 0;
  std::map<std::string, int> tolerated;  // "function/action": runs that ended well without it
  double seconds = 0;
};

class FaultTable : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(QUELMAR_EXE, drive_.path() / "QUELMAR.EXE");
    fs::copy_file(FAILCALL_COM, drive_.path() / "FAILCALL.COM");
  }

  kf::Session session(const Scenario& s, const std::string& name, int nth,
                      const std::string& action) {
    const fs::path folder = drive_.path() / name;
    fs::create_directories(folder / "WORK");
    fs::copy(fs::path(STATION_DIR) / "work", folder / "WORK", fs::copy_options::recursive);
    s.prepare(folder);
    kf::Session run;
    run.name = name;
    run.script = s.script;
    run.directory = name;
    run.exitDump = "EXIT.SCR";
    run.command = "C:\\FAILCALL.COM C:\\OUT\\" + name + ".FLT " + std::to_string(nth) + " " +
                  action + " " + kProgram + (s.arguments.empty() ? "" : " " + s.arguments) +
                  " >C:\\OUT\\" + name + ".TXT";
    return run;
  }

  void runTable(const Scenario& s);

  test_support::ScratchDir drive_{"faulttable"};
};

void FaultTable::runTable(const Scenario& s) {
  const auto started = std::chrono::steady_clock::now();
  const kf::Session clean = session(s, "CLEAN", 0, "5");
  const std::map<std::string, std::string> before = filesIn(drive_.path() / "CLEAN");
  const auto cleanResult = kf::runSessions(drive_.path(), {clean});
  ASSERT_TRUE(cleanResult);
  ASSERT_EQ(cleanResult->at(0).programExit, 0)
      << "the clean run failed; it left:\n"
      << (cleanResult->at(0).screens.count("EXIT.SCR")
              ? rowsOf(cleanResult->at(0).screens.at("EXIT.SCR"))
              : std::string("no screen"));
  int count = 0;
  const std::vector<Call> calls =
      callsOf(kf::detail::readText(drive_.path() / "OUT" / "CLEAN.FLT"), count);
  ASSERT_GT(count, 0);
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(count)) << "more calls than FAILCALL keeps";
  std::map<std::string, std::string> after = filesIn(drive_.path() / "CLEAN");
  bool changed = false;
  for (const std::string& host : kHostFiles) {
    ASSERT_TRUE(after.count(host)) << host << " gone after the clean run";
    changed = changed || after.at(host) != before.at(host);
  }
  ASSERT_TRUE(changed) << "the clean run wrote nothing; it left:\n"
                       << rowsOf(cleanResult->at(0).screens.at("EXIT.SCR"));
  const std::string program = upper(kProgram);
  for (const auto& [name, bytes] : after)
    EXPECT_TRUE(before.count(name)) << name << " is left by the clean run";

  struct Planned {
    std::string name;
    Call call;
    std::string action;
  };
  std::vector<Planned> plan;
  std::vector<kf::Session> sessions;
  for (const Call& call : calls) {
    std::vector<std::string> actions = actionsFor(call);
    actions.insert(actions.end(), kInterruptions.begin(), kInterruptions.end());
    for (const std::string& action : actions) {
      const std::string name = "R" + std::to_string(10000 + plan.size()).substr(1);
      plan.push_back({name, call, action});
      sessions.push_back(session(s, name, call.n, action));
    }
  }
  // The same DOS session after all of them: the clean run once more, as the first one went.
  sessions.push_back(session(s, "AFTER", 0, "5"));
  dos::Options options;
  options.timeLimit = std::chrono::seconds(60 + static_cast<int>(plan.size()));
  const auto results = kf::runSessions(drive_.path(), sessions, options);
  ASSERT_TRUE(results) << "a run hung or DOSBox failed";
  EXPECT_EQ(results->back().programExit, 0) << "the clean run after the table";
  EXPECT_EQ(differenceOf(filesIn(drive_.path() / "AFTER"), after), "")
      << "the clean run after the table";

  Figures figures;
  figures.calls = count;
  figures.runs = static_cast<int>(plan.size());
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const Planned& p = plan[i];
    const kf::SessionResult& result = results->at(i);
    std::ostringstream what;
    what << s.label << " " << p.name << ": call " << p.call.n << " " << std::hex << p.call.function
         << "h " << p.call.name << " failed with " << p.action;
    SCOPED_TRACE(what.str());
    const int failuresBefore =
        ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    const fs::path folder = drive_.path() / p.name;
    const std::string report = kf::detail::readText(drive_.path() / "OUT" / (p.name + ".FLT"));
    EXPECT_EQ(report.find("failed " + std::to_string(p.call.n) + " "), report.find('\n') + 1)
        << "FAILCALL did not fail the call: " << report;
    // the program's own INT 24h handler failed the call: DOS's would abort it or ask a person
    if (p.action == "W" || p.action == "R") {
      EXPECT_NE(report.find(" answer 3\r\n"), std::string::npos) << report;
    }
    ASSERT_TRUE(result.programExit) << "no exit code";
    const int exit = *result.programExit;
    const auto screen = result.screens.find("EXIT.SCR");
    ASSERT_NE(screen, result.screens.end());
    const std::map<std::string, std::string> left = filesIn(folder);
    const bool inStub = isStubCall(p.call, program);
    // Ctrl+Break ends the program as Ctrl+C does, at the next key it waits for
    const bool isBreak = p.action == "B";
    // Load File answers any failure of the list file with its message box
    const bool onList = upper(p.call.name).rfind("WORK\\", 0) == 0;
    // a search told "not there" for what is there goes on to fail where that shows: the
    // error met is then another call's
    const bool toldNotThere = (p.call.function == 0x4E || p.call.function == 0x4F) &&
                              (p.action == "2" || p.action == "3" || p.action == "18");
    const int expected = inStub         ? kStubFailed
                         : onList       ? kRefused
                         : toldNotThere ? exit
                                        : numberOf(p.action);
    EXPECT_NE(exit, 255);
    if (isBreak) {
      EXPECT_EQ(exit, 0) << "Ctrl+Break";
    }
    // a Ctrl+Break while the stub loads is the program's first event: the form ends at once,
    // `create` does without it
    if (isBreak && upper(p.call.name) == program) {
      EXPECT_EQ(differenceOf(left, s.arguments.empty() ? before : after), "")
          << "a Ctrl+Break while loading";
    }
    if (inStub && !isBreak) {
      EXPECT_EQ(kf::detail::readText(drive_.path() / "OUT" / (p.name + ".TXT")),
                "This program cannot read its own file.\r\n");
      EXPECT_EQ(differenceOf(left, before), "") << "the stub's failure wrote something";
    }
    if (exit == 0 && !isBreak) {
      ++figures.toleratedRuns;
      std::ostringstream key;
      key << std::hex << std::uppercase << p.call.function << "h/" << p.action;
      ++figures.tolerated[key.str()];
      EXPECT_EQ(differenceOf(left, after), "")
          << "a run that ended well differs from the clean run";
    } else {
      const std::string message =
          inStub   ? "This program cannot read its own file."
          : onList ? kListNotRead
                   : dostext::dosMessage(static_cast<dostext::DosCode>(expected));
      if (!isBreak) {
        EXPECT_EQ(exit, expected);
        EXPECT_TRUE(kf::anyRowHas(screen->second, message) ||
                    kf::detail::readText(drive_.path() / "OUT" / (p.name + ".TXT")).find(message) !=
                        std::string::npos)
            << "no report \"" << message << "\" on the screen:\n"
            << rowsOf(screen->second);
      }
      for (const std::string& host : kHostFiles) {
        SCOPED_TRACE(host);
        const auto now = left.find(host);
        if (now != left.end()) {
          EXPECT_TRUE(now->second == before.at(host) || now->second == after.at(host))
              << "torn: " << dos::differenceOf(now->second, after.at(host));
          continue;
        }
        const std::string& work = kWorkCopyOf.at(host);
        EXPECT_EQ(p.call.function, 0x56) << "the host file is gone";
        EXPECT_EQ(upper(p.call.name), work) << "the host file is gone";
        const auto copy = left.find(work);
        ASSERT_NE(copy, left.end()) << "the host file and its work copy are gone";
        EXPECT_EQ(dos::differenceOf(copy->second, after.at(host)), "");
        EXPECT_TRUE(kf::anyRowHas(screen->second, work + " holds the new " + host))
            << "the report does not say where the new content is";
      }
      for (const auto& [name, bytes] : left)
        EXPECT_TRUE(before.count(name) || after.count(name) || kWorkCopies.count(name))
            << name << " is left";
    }
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() !=
        failuresBefore)
      ++figures.failures;
  }
  figures.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "fault table " << s.label << ": K " << figures.calls << ", runs " << figures.runs
            << " (" << figures.toleratedRuns << " ended well without the call), "
            << figures.failures << " failed, " << figures.seconds << " s; ended well:";
  for (const auto& [key, runs] : figures.tolerated) std::cout << " " << key << " " << runs;
  std::cout << "\n";
}

const std::string kOtherMacros = "; stazione IW0XYZ\r\n:BEACON 1\r\n1 SAY ciao\r\n";
const std::string kOlderBlock = ":AYAPP 1\r\n2 CONNECT VECCHIO\r\n5000 DISC\r\n";
const std::string kOtherEntries = "* 01:00 BEACON\r\n";
const std::string kOlderEntry = "* 04:00 AYAPP\r\n";

void writeStation(const fs::path& folder, const CfgSettings& settings, const std::string& mac,
                  const std::string& crn) {
  dos::writeText(folder / "QUELMAR.CFG", cfgBytes(settings));
  dos::writeText(folder / "TSTHOST.MAC", mac);
  dos::writeText(folder / "TSTHOST.CRN", crn);
}

// Create Macro with one file typed, the older block replaced and the older entry too when
// asked, then Alt+X; Ctrl+C, which ends the program from anywhere, once the script is used up.
kf::Script createMacro(int questions) {
  kf::Script script;
  script.type("A.ZIP").key(keys::enter).key(keys::alt('m'));
  // A host file that seems to change under the rewrite makes it start over and ask again: the
  // answers are there for two more passes, and go into the file box when nothing asks.
  for (int i = 0; i < 3 * questions; ++i) script.key(keys::typed('y'));
  script.key(keys::alt('x')).finalKey(keys::ctrl('c'));
  return script;
}

CfgSettings untimed() { return defaultSettings(); }

TEST_F(FaultTable, CutExe) {
  // A QUELMAR.EXE cut to 100,000 bytes is not started: the stub's message, exit code 1, and
  // no file written.
  fs::resize_file(drive_.path() / "QUELMAR.EXE", 100000);
  kf::Script script;
  script.key(keys::alt('m')).key(keys::alt('x')).finalKey(keys::ctrl('c'));
  const Scenario s{
      "CUT", [](const fs::path& f) { writeStation(f, untimed(), kOtherMacros, kOtherEntries); },
      script, ""};
  kf::Session run = session(s, "CUT", 0, "5");
  const std::map<std::string, std::string> before = filesIn(drive_.path() / "CUT");
  run.command = std::string(kProgram) + " >C:\\OUT\\CUT.TXT";
  const auto results = kf::runSessions(drive_.path(), {run});
  ASSERT_TRUE(results);
  EXPECT_EQ(results->at(0).programExit, kStubFailed);
  EXPECT_EQ(kf::detail::readText(drive_.path() / "OUT" / "CUT.TXT"),
            "This program cannot read its own file.\r\n");
  EXPECT_EQ(differenceOf(filesIn(drive_.path() / "CUT"), before), "");
}

TEST_F(FaultTable, CreateNew) {
  // Create Macro of a macro that TSTHOST.MAC does not hold, no timed transfer.
  runTable({"CREATE NEW",
            [](const fs::path& f) { writeStation(f, untimed(), kOtherMacros, kOtherEntries); },
            createMacro(0), ""});
}

TEST_F(FaultTable, CreateNewTimed) {
  // The same with the timed transfer: TSTHOST.CRN gets the entry as well.
  runTable({"CREATE NEW TIMED",
            [](const fs::path& f) {
              writeStation(f, dos::one_time::settings(), kOtherMacros, kOtherEntries);
            },
            createMacro(0), ""});
}

TEST_F(FaultTable, CreateReplace) {
  // Create Macro over an older block of the same macro, replaced after Yes.
  runTable({"CREATE REPLACE",
            [](const fs::path& f) {
              writeStation(f, untimed(), kOtherMacros + kOlderBlock, kOtherEntries);
            },
            createMacro(1), ""});
}

TEST_F(FaultTable, CreateReplaceTimed) {
  // The same with the timed transfer, the older cron entry replaced after Yes too.
  runTable({"CREATE REPLACE TIMED",
            [](const fs::path& f) {
              writeStation(f, dos::one_time::settings(), kOtherMacros + kOlderBlock,
                           kOtherEntries + kOlderEntry);
            },
            createMacro(2), ""});
}

TEST_F(FaultTable, SaveConfig) {
  // Save Config: the BBS typed in lower case is saved in capitals.
  CfgSettings settings = untimed();
  settings.texts[CfgBBS] = "iw0bbs";
  kf::Script script;
  script.key(keys::alt('s')).key(keys::alt('x')).finalKey(keys::ctrl('c'));
  runTable(
      {"SAVE CONFIG",
       [settings](const fs::path& f) { writeStation(f, settings, kOtherMacros, kOtherEntries); },
       script, ""});
}

TEST_F(FaultTable, ViewerSave) {
  // The viewer's Ctrl+F2 on TSTHOST.MAC, a line typed at its top.
  kf::Script script;
  script.key(keys::alt('f'))
      .type("Z")
      .key(keys::enter)
      .key(keys::f(2, keys::Shift::ctrl))
      .key(keys::typed('y'))  // overwrites a file that seems changed since it was opened
      .key(keys::esc)
      .key(keys::alt('x'))
      .finalKey(keys::ctrl('c'));
  runTable({"VIEWER SAVE",
            [](const fs::path& f) {
              writeStation(f, untimed(), kOtherMacros + kOlderBlock, kOtherEntries);
            },
            script, ""});
}

TEST_F(FaultTable, CreateCommand) {
  // QUELMAR create --yes, through its rehearsal: a timed macro over an older block and entry.
  kf::Script script;
  script.finalKey(keys::ctrl('c'));
  runTable({"CREATE COMMAND",
            [](const fs::path& f) {
              writeStation(f, untimed(), kOtherMacros + kOlderBlock, kOtherEntries + kOlderEntry);
            },
            script, "create --yes --once --at 02:30 --list LISTA.LST"});
}

}  // namespace
