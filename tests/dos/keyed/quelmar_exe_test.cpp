// QUELMAR.EXE in DOSBox, driven through INT 16h by KEYFEED.COM, in a copy of the station
// folder: its screens (characters, attributes, cursor) are what the headless backend shows
// for Form1 on Linux in the same folder, and its exit codes are the Linux program's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "create_command.h"
#include "dosbox_x/dosbox_x.h"
#include "form1.h"
#include "form_runs.h"
#include "forms/application.h"
#include "forms/headless.h"
#include "headless_screen.h"
#include "keyfeed.h"
#include "scratch_dir.h"
#include "string_output.h"

namespace {

namespace fs = std::filesystem;
namespace kf = dos::keyfeed;
namespace keys = kf::keys;

struct CommandResult {
  int status;
  std::string out;
};

// `quelmar create` with `args` on Linux in `station`.
CommandResult linuxCreateIn(const fs::path& station, const std::vector<std::string>& args) {
  const fs::path back = fs::current_path();
  fs::current_path(station);
  StringOutput out, err;
  const int status = runCreateCommand(args, quelmar::linuxHelp(), out, err);
  fs::current_path(back);
  return {status, out.str()};
}

std::string joined(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) line += " " + arg;
  return line;
}

// `text` with the CR that DOS puts before each LF of the program's own lines.
std::string withCrs(const std::string& text) {
  std::string dos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) dos += '\r';
    dos += text[i];
  }
  return dos;
}

using kf::anyRowHas;
using kf::HeadlessRun;
using kf::headlessRunIn;
using kf::Stroke;
using kf::typed;

class QuelmarExe : public ::testing::Test {
 protected:
  // A station folder below the drive: station/ as shipped, less the files named.
  fs::path station(const std::string& name, std::initializer_list<const char*> without = {}) {
    const fs::path folder = drive_.path() / name;
    fs::copy(STATION_DIR, folder, fs::copy_options::recursive);
    for (const char* file : without) fs::remove(folder / file);
    return folder;
  }

  void startsAndEndsByAltXCtrlCOrTheFatalReport(const dos::Options& options);
  void createCommandWritesWhatTheLinuxCommandWrites(const dos::Options& options);

  test_support::ScratchDir drive_{"quelmarexe"};
};

void QuelmarExe::startsAndEndsByAltXCtrlCOrTheFatalReport(const dos::Options& options) {
  fs::copy_file(QUELMAR_EXE, drive_.path() / "QUELMAR.EXE");
  const fs::path shipped = station("STATION");
  const fs::path noConfig = station("NOCFG", {"QUELMAR.CFG"});
  const kf::Screen start = headlessRunIn(shipped, {}).screen;
  const kf::Screen fatal = headlessRunIn(noConfig, {}).screen;
  ASSERT_TRUE(anyRowHas(fatal, "Press any key to return to system"));
  ASSERT_TRUE(anyRowHas(start, "Macro")) << "no form at start-up";

  kf::Session run;
  run.name = "START";
  run.script.dump("START.SCR").key(keys::alt('x'));
  run.command = "C:\\QUELMAR.EXE";
  run.directory = "STATION";
  kf::Session missing;
  missing.name = "NOCFG";
  missing.script.dump("FATAL.SCR").key(keys::enter);
  missing.command = "C:\\QUELMAR.EXE";
  missing.directory = "NOCFG";
  missing.exitDump = "AFTER.SCR";  // the report again on standard error, on the DOS screen
  kf::Session ctrlC;               // ends the program as on Linux, with DOS printing no ^C
  ctrlC.name = "CTRLC";
  ctrlC.script.key(keys::ctrl('c'));
  ctrlC.command = "C:\\QUELMAR.EXE";
  ctrlC.directory = "STATION";
  ctrlC.exitDump = "CTRLC.SCR";
  kf::Session version;
  version.name = "VER";
  version.command = "C:\\QUELMAR.EXE --version >C:\\OUT\\VERSION.TXT";
  const auto results = kf::runSessions(drive_.path(), {run, missing, ctrlC, version}, options);
  ASSERT_TRUE(results);

  const kf::SessionResult& started = results->at(0);
  EXPECT_EQ(started.installExit, 0);
  EXPECT_EQ(started.programExit, 0);
  EXPECT_EQ(started.removeExit, 0) << started.removeOutput;
  const auto shown = started.screens.find("START.SCR");
  ASSERT_NE(shown, started.screens.end());
  EXPECT_EQ(kf::differenceOf(shown->second, kf::asDosBoxShows(start, shown->second)), "");

  const kf::SessionResult& refused = results->at(1);
  EXPECT_EQ(refused.programExit, 2);  // File not found
  EXPECT_EQ(refused.removeExit, 0) << refused.removeOutput;
  const auto report = refused.screens.find("FATAL.SCR");
  ASSERT_NE(report, refused.screens.end());
  EXPECT_EQ(kf::differenceOf(report->second, kf::asDosBoxShows(fatal, report->second)), "");
  const auto after = refused.screens.find("AFTER.SCR");
  ASSERT_NE(after, refused.screens.end());
  EXPECT_TRUE(anyRowHas(after->second, "File not found"));
  EXPECT_TRUE(anyRowHas(after->second, "QUELMAR.CFG"));

  const kf::SessionResult& broken = results->at(2);
  EXPECT_EQ(broken.programExit, 0);
  EXPECT_EQ(broken.removeExit, 0) << broken.removeOutput;
  const auto left = broken.screens.find("CTRLC.SCR");
  ASSERT_NE(left, broken.screens.end());
  EXPECT_FALSE(anyRowHas(left->second, "^C"));
  EXPECT_FALSE(anyRowHas(left->second, "Macro")) << "the form was left on the screen";

  EXPECT_EQ(results->at(3).programExit, 0);
  EXPECT_EQ(kf::detail::readText(drive_.path() / "OUT" / "VERSION.TXT"),
            "quelmar " QUELMAR_TEST_VERSION "\r\n");
}

// Starts on the form and ends by alt x ctrl c or the fatal report.
TEST_F(QuelmarExe, StartsOnFormAndEnds) {
  startsAndEndsByAltXCtrlCOrTheFatalReport({});
}

// The same under a memory manager that runs DOS in virtual 8086 mode (VCPI).
TEST_F(QuelmarExe, VcpiStartAndEnd) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  startsAndEndsByAltXCtrlCOrTheFatalReport(*options);
}

void QuelmarExe::createCommandWritesWhatTheLinuxCommandWrites(const dos::Options& options) {
  fs::copy_file(QUELMAR_EXE, drive_.path() / "QUELMAR.EXE");
  struct Case {
    std::string name;    // of the session and of its output file
    std::string folder;  // a fresh station the first time it is named
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"DRY", "DRY", {"--dry-run", "--yes", "--list", "LISTA.LST"}},
      {"RUN",
       "RUN",
       {"--yes", "--once", "--at", "02:30", "--macro", "NOTTE", "--list", "LISTA.LST"}},
      {"NOLIST", "NOLIST", {"--list", "NONE.LST"}},
      {"ASKED", "RUN", {"--macro", "NOTTE", "--list", "LISTA.LST"}},  // the block is there now
  };
  std::vector<kf::Session> sessions;
  std::vector<CommandResult> expected;
  for (const Case& c : cases) {
    if (!fs::exists(drive_.path() / c.folder)) {
      station(c.folder);
      station("L" + c.folder);
    }
    expected.push_back(linuxCreateIn(drive_.path() / ("L" + c.folder), c.args));
    kf::Session session;
    session.name = c.name;
    session.directory = c.folder;
    session.exitDump = c.name + ".SCR";  // standard error is on the DOS screen
    session.command = "C:\\QUELMAR.EXE create" + joined(c.args) + " >C:\\OUT\\" + c.name + ".TXT";
    sessions.push_back(session);
  }
  const auto results = kf::runSessions(drive_.path(), sessions, options);
  ASSERT_TRUE(results);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(results->at(i).programExit, expected[i].status);
    EXPECT_EQ(kf::detail::readText(drive_.path() / "OUT" / (c.name + ".TXT")),
              withCrs(expected[i].out));
    for (const char* file : {"TSTHOST.MAC", "TSTHOST.CRN", "QUELMAR.CFG"})
      EXPECT_EQ(kf::detail::readText(drive_.path() / c.folder / file),
                kf::detail::readText(drive_.path() / ("L" + c.folder) / file))
          << file;
    for (const auto& entry : fs::directory_iterator(drive_.path() / c.folder))
      EXPECT_EQ(entry.path().filename().string().find("QCREATE"), std::string::npos)
          << "the rehearsal's folder was left: " << entry.path();
  }
  // what the cases stand for: a block on standard output, host files written, a refusal
  EXPECT_EQ(expected[0].status, 0);
  EXPECT_NE(expected[0].out.find(":AYAPP"), std::string::npos) << expected[0].out;
  EXPECT_EQ(expected[1].status, 0);
  EXPECT_NE(kf::detail::readText(drive_.path() / "RUN" / "TSTHOST.MAC").find(":NOTTE"),
            std::string::npos);
  EXPECT_NE(kf::detail::readText(drive_.path() / "RUN" / "TSTHOST.CRN").find("NOTTE"),
            std::string::npos);
  EXPECT_NE(expected[2].status, 0);
  // the question, in code page 437 on the DOS screen
  EXPECT_EQ(expected[3].status, 3);
  const auto asked = results->at(3).screens.find("ASKED.SCR");
  ASSERT_NE(asked, results->at(3).screens.end());
  EXPECT_TRUE(anyRowHas(asked->second, "La macro NOTTE \x82 gia presente nel file TSTHOST.MAC"));
}

// Create command writes what the linux command writes.
TEST_F(QuelmarExe, CreateAsLinux) {
  createCommandWritesWhatTheLinuxCommandWrites({});
}

TEST_F(QuelmarExe, VcpiCreate) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  createCommandWritesWhatTheLinuxCommandWrites(*options);
}

// The memory report names the host the program ran on.
TEST_F(QuelmarExe, VcpiMemoryHost) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  fs::copy_file(QUELMAR_EXE, drive_.path() / "QUELMAR.EXE");
  ASSERT_TRUE(dos::runBatch(drive_.path(),
                            {"SET DOSRT_MEMORY=1", "C:\\QUELMAR.EXE --version >C:\\OUT\\MEM.TXT",
                             "CALL C:\\EL.BAT MEM"},
                            *options));
  const std::string report = kf::detail::readText(drive_.path() / "OUT" / "MEM.TXT");
  EXPECT_EQ(report.rfind("quelmar " QUELMAR_TEST_VERSION "\r\nmemory host: VCPI, XMS\r\n", 0), 0u)
      << report;
  EXPECT_EQ(dos::exitCodeOf(drive_.path(), "MEM"), 0);
}

// Create macro and the viewer give the linux forms screens and files.
TEST_F(QuelmarExe, FormAsLinux) {
  fs::copy_file(QUELMAR_EXE, drive_.path() / "QUELMAR.EXE");
  using forms::Event;
  using forms::Key;
  const Stroke enter{keys::enter, Event::key(Key::Return)};
  std::vector<Stroke> files = typed("A.ZIP");
  files.push_back(enter);
  for (const Stroke& stroke : typed("B.ZIP")) files.push_back(stroke);
  files.push_back(enter);
  files.push_back({keys::alt('m'), Event::alt('m')});
  // Create Macro with two files typed into the file box; the viewer on TSTHOST.MAC; a line
  // typed into it and saved with Ctrl+F2
  const std::vector<std::pair<std::string, std::vector<Stroke>>> stretches = {
      {"CREATED", files},
      {"VIEWER", {{keys::alt('f'), Event::alt('f')}}},
      {"EDITED",
       {{keys::typed('Z'), Event::character('Z')},
        enter,
        {keys::f(2, kf::keys::Shift::ctrl), Event::key(Key::F2, forms::ShiftCtrl)}}},
  };
  const std::vector<Stroke> ending = {{keys::esc, Event::key(Key::Escape)},
                                      {keys::alt('x'), Event::alt('x')}};

  kf::Session session;
  session.name = "FORM";
  session.command = "C:\\QUELMAR.EXE";
  session.directory = "FORM";
  std::vector<Stroke> sofar;
  std::vector<std::pair<std::string, kf::Screen>> expected;
  for (const auto& [name, strokes] : stretches) {
    for (const Stroke& stroke : strokes) {
      session.script.key(stroke.key);
      sofar.push_back(stroke);
    }
    session.script.dump(name + ".SCR");
    const HeadlessRun run = headlessRunIn(station("L" + name), sofar);
    ASSERT_FALSE(run.status) << name << " ended the headless form";
    expected.emplace_back(name, run.screen);
  }
  for (const Stroke& stroke : ending) {
    session.script.key(stroke.key);
    sofar.push_back(stroke);
  }
  const fs::path onLinux = station("LENDED");
  const HeadlessRun ended = headlessRunIn(onLinux, sofar);
  ASSERT_EQ(ended.status, 0) << "Esc and Alt+X did not end the headless form";

  station("FORM");
  dos::Options options;
  options.timeLimit = std::chrono::seconds(60);  // a box left open would wait for ever
  const auto results = kf::runSessions(drive_.path(), {session}, options);
  ASSERT_TRUE(results);
  const kf::SessionResult& result = results->front();
  EXPECT_EQ(result.programExit, ended.status);
  EXPECT_EQ(result.removeExit, 0) << result.removeOutput;
  for (const auto& [name, want] : expected) {
    SCOPED_TRACE(name);
    const auto shown = result.screens.find(name + ".SCR");
    ASSERT_NE(shown, result.screens.end());
    EXPECT_EQ(kf::differenceOf(shown->second, kf::asDosBoxShows(want, shown->second)), "");
  }
  for (const char* file : {"TSTHOST.MAC", "TSTHOST.CRN", "QUELMAR.CFG"})
    EXPECT_EQ(kf::detail::readText(drive_.path() / "FORM" / file),
              kf::detail::readText(onLinux / file))
        << file;
  const std::string mac = kf::detail::readText(onLinux / "TSTHOST.MAC");
  EXPECT_EQ(mac.substr(0, 3), "Z\r\n") << "the viewer's edit was not saved";
  EXPECT_NE(mac.find("B.ZIP"), std::string::npos);
}

}  // namespace

namespace {

// Without HIMEM the runtime takes the BIOS's extended memory (DOSBox reports none of it while
// EMS is on): the form starts and ends the same way.
TEST_F(QuelmarExe, RunsWithoutXms) {
  fs::copy_file(QUELMAR_EXE, drive_.path() / "QUELMAR.EXE");
  const kf::Screen start = headlessRunIn(station("NOXMS"), {}).screen;
  kf::Session run;
  run.name = "NOXMS";
  run.script.dump("START.SCR").key(keys::alt('x'));
  run.command = "C:\\QUELMAR.EXE";
  run.directory = "NOXMS";
  dos::Options options;
  options.configuration = "[dos]\nxms=false\nems=false\n";
  const auto results = kf::runSessions(drive_.path(), {run}, options);
  ASSERT_TRUE(results);
  EXPECT_EQ(results->at(0).programExit, 0);
  const auto shown = results->at(0).screens.find("START.SCR");
  ASSERT_NE(shown, results->at(0).screens.end());
  EXPECT_EQ(kf::differenceOf(shown->second, kf::asDosBoxShows(start, shown->second)), "");
}

}  // namespace
