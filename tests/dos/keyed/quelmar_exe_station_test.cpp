// QUELMAR.EXE on a station under DOS, driven by KEYFEED.COM: Create Macro on a full disk and
// over a read-only macro file, and the one-time transfer whose block OSPRIND.COM then undoes,
// both host files coming back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "block_commands.h"
#include "dosbox_x/dosbox_x.h"
#include "fault_support.h"
#include "form_fixture.h"
#include "form_runs.h"
#include "one_time_station.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
namespace kf = dos::keyfeed;
namespace keys = kf::keys;
using forms::Event;
using forms::Key;

const kf::Stroke kEnter{keys::enter, Event::key(Key::Return)};
const kf::Stroke kCreateMacro{keys::alt('m'), Event::alt('m')};
const kf::Stroke kAltX{keys::alt('x'), Event::alt('x')};

// The files typed into the file box one by one, then Create Macro.
std::vector<kf::Stroke> createMacroWith(std::initializer_list<const char*> files) {
  std::vector<kf::Stroke> strokes;
  for (const char* file : files) {
    for (const kf::Stroke& stroke : kf::typed(file)) strokes.push_back(stroke);
    strokes.push_back(kEnter);
  }
  strokes.push_back(kCreateMacro);
  return strokes;
}

kf::Script scriptOf(const std::vector<kf::Stroke>& strokes) {
  kf::Script script;
  for (const kf::Stroke& stroke : strokes) script.key(stroke.key);
  return script;
}

// Every file below `folder` by its path there in capitals, as DOS names it, with its bytes;
// KEYFEED's dumps left out.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), folder).generic_string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    if (name.size() > 4 && name.substr(name.size() - 4) == ".SCR") continue;
    files.emplace(name, kf::detail::readText(entry.path()));
  }
  return files;
}

class ExeStation : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy_file(QUELMAR_EXE, drive_.path() / "QUELMAR.EXE"); }

  // .gitattributes has no DOS name: DOSBox would show it by a short one.
  fs::path station(const std::string& name) {
    const fs::path folder = drive_.path() / name;
    fs::copy(STATION_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder / ".gitattributes");
    return folder;
  }

  void readOnlyMacroFileIsRefusedAlike(dos::Options options);
  void runLinesLeaveBothHostFilesAsTheyWere(dos::Options options);

  test_support::ScratchDir drive_{"quelmarstation"};
};

// DOSBox's writes on the host come up short at the file-size limit, as a full disk's do; the
// work copy of a host file larger than the limit cannot be written whole.
// Create macro on a full disk reports disk full and keeps the macro file.
TEST_F(ExeStation, FullDisk) {
  constexpr rlim_t kLimit = 1024 * 1024;
  const std::string before = faults::bigMacroFile(kLimit + kLimit / 2, "");
  const std::vector<kf::Stroke> strokes = createMacroWith({"A.ZIP"});
  const fs::path onLinux = station("LFULL");
  faults::writeBytes(onLinux / "TSTHOST.MAC", before);
  kf::HeadlessRun linux;
  {
    const faults::FileSizeLimit limit(kLimit);
    linux = kf::headlessRunIn(onLinux, strokes);
  }
  ASSERT_EQ(linux.status, 101) << "no fatal report";
  ASSERT_TRUE(kf::anyRowHas(linux.screen, "Disk full"));

  const fs::path onDos = station("FULL");
  faults::writeBytes(onDos / "TSTHOST.MAC", before);
  kf::Session session;
  session.name = "FULL";
  session.script = scriptOf(strokes);
  session.script.dump("REPORT.SCR").key(keys::enter);
  session.command = "C:\\QUELMAR.EXE";
  session.directory = "FULL";
  dos::Options options;
  options.mountOptions = "-freesize 1";
  options.fileSizeLimit = kLimit;
  options.timeLimit = std::chrono::seconds(90);
  const auto results = kf::runSessions(drive_.path(), {session}, options);
  ASSERT_TRUE(results);
  const kf::SessionResult& result = results->front();

  EXPECT_EQ(result.programExit, linux.status);
  EXPECT_EQ(result.removeExit, 0) << result.removeOutput;
  const auto report = result.screens.find("REPORT.SCR");
  ASSERT_NE(report, result.screens.end());
  EXPECT_TRUE(kf::anyRowHas(report->second, "Disk full"));
  EXPECT_TRUE(kf::anyRowHas(report->second, "TSTMAC.BAK")) << "the report names no place";
  EXPECT_TRUE(kf::anyRowHas(report->second, "Press any key to return to system"));
  EXPECT_EQ(kf::differenceOf(report->second, kf::asDosBoxShows(linux.screen, report->second)), "");
  EXPECT_EQ(dos::differenceOf(faults::readBytes(onDos / "TSTHOST.MAC"), before), "");
}

// DOSBox keeps no read-only attribute: ROATTR.COM, loaded before QUELMAR.EXE, makes
// TSTHOST.MAC read-only and refuses what DOS refuses. On Linux the owner-write bit is cleared.
// Both refuse the macro file alike: the same report and screen, the same files left.
void ExeStation::readOnlyMacroFileIsRefusedAlike(dos::Options options) {
  const std::vector<kf::Stroke> strokes = createMacroWith({"A.ZIP"});
  const fs::path onLinux = station("LRO");
  const std::optional<std::string> before = faults::readBytes(onLinux / "TSTHOST.MAC");
  ASSERT_TRUE(before);
  faults::setReadOnly(onLinux / "TSTHOST.MAC", true);
  const kf::HeadlessRun linux = kf::headlessRunIn(onLinux, strokes);
  ASSERT_EQ(linux.status, 5) << "no fatal report";
  ASSERT_TRUE(kf::anyRowHas(linux.screen, "Path/File access error"));

  const fs::path onDos = station("RO");
  fs::copy_file(ROATTR_COM, drive_.path() / "ROATTR.COM");
  kf::Session readOnly;
  readOnly.name = "MARK";
  readOnly.command = "C:\\ROATTR.COM TSTHOST.MAC >C:\\OUT\\MARK.TXT";
  readOnly.directory = "RO";
  kf::Session create;
  create.name = "RO";
  create.script = scriptOf(strokes);
  create.script.dump("REPORT.SCR").key(keys::enter);
  create.command = "C:\\QUELMAR.EXE";
  create.directory = "RO";
  options.timeLimit = std::chrono::seconds(30);  // a QUELMAR.EXE not stopped waits for ever
  const auto results = kf::runSessions(drive_.path(), {readOnly, create}, options);
  ASSERT_TRUE(results);
  ASSERT_EQ(results->at(0).programExit, 0)
      << kf::detail::readText(drive_.path() / "OUT" / "MARK.TXT");
  const kf::SessionResult& result = results->at(1);

  EXPECT_EQ(result.programExit, linux.status);
  EXPECT_EQ(result.removeExit, 0) << result.removeOutput;
  const auto report = result.screens.find("REPORT.SCR");
  ASSERT_NE(report, result.screens.end());
  EXPECT_TRUE(kf::anyRowHas(report->second, "Path/File access error"));
  EXPECT_TRUE(kf::anyRowHas(report->second, "replace TSTHOST.MAC")) << "the report names no place";
  EXPECT_TRUE(kf::anyRowHas(report->second, "Press any key to return to system"));
  EXPECT_EQ(kf::differenceOf(report->second, kf::asDosBoxShows(linux.screen, report->second)), "");
  EXPECT_EQ(dos::differenceOf(faults::readBytes(onDos / "TSTHOST.MAC"), *before), "");
  const std::map<std::string, std::string> linuxFiles = filesBelow(onLinux);
  const std::map<std::string, std::string> dosFiles = filesBelow(onDos);
  for (const auto& [name, bytes] : linuxFiles) {
    SCOPED_TRACE(name);
    const auto got = dosFiles.find(name);
    ASSERT_NE(got, dosFiles.end());
    EXPECT_EQ(dos::differenceOf(got->second, bytes), "");
  }
  for (const auto& [name, bytes] : dosFiles)
    EXPECT_TRUE(linuxFiles.count(name)) << name << " is left by QUELMAR.EXE alone";
}

// Create macro over a read only macro file reports access denied and keeps it.
TEST_F(ExeStation, ReadOnlyMacroFile) {
  readOnlyMacroFileIsRefusedAlike({});
}

// The same under a memory manager that runs DOS in virtual 8086 mode (VCPI), where ROATTR.COM's
// hook sees the runtime's INT 21h calls as they come back to V86 mode.
TEST_F(ExeStation, VcpiReadOnly) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  readOnlyMacroFileIsRefusedAlike(*options);
}

// QUELMAR.EXE writes a timed macro whose block removes itself from both host files; then the
// block's closing RUN lines run OSPRIND.COM in the station folder as TstHost would, in the same
// DOSBox start. The RUN lines are taken from what the Linux program wrote for the same keys,
// which QUELMAR.EXE's files must equal byte for byte.
void ExeStation::runLinesLeaveBothHostFilesAsTheyWere(dos::Options options) {
  const std::string& mac = dos::one_time::kMacroFile;
  const std::string& crn = dos::one_time::kCronFile;
  const auto prepare = [&](const std::string& name) {
    const fs::path folder = station(name);
    faults::writeBytes(folder / "TSTHOST.MAC", mac);
    faults::writeBytes(folder / "TSTHOST.CRN", crn);
    faults::writeBytes(folder / "QUELMAR.CFG", cfgBytes(dos::one_time::settings()));
    fs::copy_file(OSPRIND_COM, folder / "OSPRIND.COM");
    return folder;
  };
  std::vector<kf::Stroke> strokes = createMacroWith({"FILE1.ZIP", "FILE2.ZIP"});
  strokes.push_back(kAltX);
  const fs::path onLinux = prepare("LONCE");
  ASSERT_EQ(kf::headlessRunIn(onLinux, strokes).status, 0);
  const std::map<std::string, std::string> written = filesBelow(onLinux);
  ASSERT_NE(written.at("TSTHOST.CRN"), crn);
  const std::vector<std::string> commands =
      dos::blockRunCommands(written.at("TSTHOST.MAC"), "AYAPP");
  ASSERT_EQ(commands.size(), 2u);

  const fs::path onDos = prepare("ONCE");
  kf::Session create;
  create.name = "CREATE";
  create.script = scriptOf(strokes);
  create.command = "C:\\QUELMAR.EXE";
  create.directory = "ONCE";
  // a copy of the files as QUELMAR.EXE left them, before the RUN lines change them
  fs::create_directories(drive_.path() / "WRITTEN" / "WORK");
  std::vector<kf::Session> sessions = {create};
  for (const char* folder : {"", "\\WORK"}) {
    kf::Session copy;
    copy.name = "COPY" + std::to_string(sessions.size());
    copy.command = std::string("COPY C:\\ONCE") + folder + "\\*.* C:\\WRITTEN" + folder;
    sessions.push_back(copy);
  }
  for (std::size_t i = 0; i < commands.size(); ++i) {
    kf::Session run;
    run.name = "RUN" + std::to_string(i);
    run.command = commands[i] + " >C:\\OUT\\" + run.name + ".TXT";
    run.directory = "ONCE";
    sessions.push_back(run);
  }
  options.timeLimit = std::chrono::seconds(60);  // a box left open would wait for ever
  const auto results = kf::runSessions(drive_.path(), sessions, options);
  ASSERT_TRUE(results);

  EXPECT_EQ(results->at(0).programExit, 0);
  EXPECT_EQ(results->at(0).removeExit, 0) << results->at(0).removeOutput;
  const std::map<std::string, std::string> dosWrote = filesBelow(drive_.path() / "WRITTEN");
  for (const auto& [name, bytes] : written) {
    SCOPED_TRACE(name);
    const auto got = dosWrote.find(name);
    ASSERT_NE(got, dosWrote.end());
    EXPECT_EQ(dos::differenceOf(got->second, bytes), "");
  }
  for (const auto& [name, bytes] : dosWrote)
    EXPECT_TRUE(written.count(name)) << name << " is written by QUELMAR.EXE alone";
  for (std::size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(commands[i]);
    EXPECT_EQ(results->at(3 + i).programExit, 0);
    EXPECT_EQ(faults::readBytes(drive_.path() / "OUT" / ("RUN" + std::to_string(i) + ".TXT")),
              faults::kBanner);
  }
  EXPECT_EQ(dos::differenceOf(faults::readBytes(onDos / "TSTHOST.MAC"), mac), "");
  EXPECT_EQ(dos::differenceOf(faults::readBytes(onDos / "TSTHOST.CRN"), crn), "");
  EXPECT_FALSE(fs::exists(onDos / "FILE.TMP"));
}

// The one time transfers run lines leave both host files as they were.
TEST_F(ExeStation, OneTimeTransfer) {
  runLinesLeaveBothHostFilesAsTheyWere({});
}

TEST_F(ExeStation, VcpiOneTime) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  runLinesLeaveBothHostFilesAsTheyWere(*options);
}

}  // namespace
