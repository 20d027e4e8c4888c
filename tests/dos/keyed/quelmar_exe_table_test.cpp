// The same scripts of keys and mouse clicks through Form1 on the headless backend on Linux and
// through QUELMAR.EXE in DOSBox (KEYFEED, its keyboard and mouse): the host files, QUELMAR.CFG,
// the work copies and the list files left in the station folder are the same files byte for
// byte, the exit status is the same, and so is the screen where a case dumps it; in DOSBox-X
// under EMM386 (VCPI) too.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dosbox_x/dosbox_x.h"
#include "form_runs.h"
#include "keyfeed.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
namespace kf = dos::keyfeed;
namespace keys = kf::keys;
using forms::Event;
using forms::Key;
using kf::Stroke;
using Strokes = std::vector<Stroke>;

const Stroke enter{keys::enter, Event::key(Key::Return)};
const Stroke esc{keys::esc, Event::key(Key::Escape)};
const Stroke tab{keys::tab, Event::key(Key::Tab)};
const Stroke ctrlC{keys::ctrl('c'), Event::key(Key::C, forms::ShiftCtrl)};
const Stroke f2{keys::f(2), Event::key(Key::F2)};

Stroke alt(char letter) { return {keys::alt(letter), Event::alt(letter)}; }
Stroke letter(char c) { return kf::typed(std::string(1, c)).front(); }

Strokes operator+(Strokes a, const Strokes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A name typed into the file box and put into the list by Enter.
Strokes file(const std::string& name) { return kf::typed(name) + Strokes{enter}; }
Strokes line(const std::string& text) { return kf::typed(text) + Strokes{enter}; }

// QUELMAR.CFG with its line `index` (from 0) replaced: the fields without an access key.
std::function<void(const fs::path&)> cfgLine(int index, std::string text) {
  return [index, text](const fs::path& station) {
    const fs::path cfg = station / "QUELMAR.CFG";
    std::string all = kf::detail::readText(cfg);
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) begin = all.find('\n', begin) + 1;
    const std::size_t end = all.find('\r', begin);
    all.replace(begin, end - begin, text);
    dos::writeText(cfg, all);
  };
}
constexpr int kYappTimeLine = 10, kNomeMacroLine = 17, kRitardoLine = 19;

// Every file below the station folder by its name in capitals (DOSBox may give new files
// either case), but the screen dumps.
std::map<std::string, std::string> filesIn(const fs::path& station) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(station)) {
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), station).generic_string();
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (name.ends_with(".SCR")) continue;
    files[name] = kf::detail::readText(entry.path());
  }
  return files;
}

struct Case {
  std::string name;  // of the session and its folder: at most 6 capitals or digits
  Strokes strokes;   // without the final Alt+X
  std::function<void(const fs::path&)> prepare = [](const fs::path&) {};
  // The files the Linux form changed or made, against the station as shipped.
  std::string changed = "";
  // A screen to compare, dumped after the first `at` strokes, and a text it shows.
  std::string dump = {};
  std::size_t at = 0;
  std::string shows = {};
};

const Strokes createTwice = file("A.ZIP") + Strokes{alt('m'), alt('m')};
const Strokes timedTwice = file("A.ZIP") + Strokes{alt('o'), alt('m'), alt('m'), letter('Y')};
const Strokes viewerOpen = file("A.ZIP") + Strokes{alt('o'), alt('m'), alt('c')};

const Strokes oneFileCreate = file("A.ZIP") + Strokes{alt('m')};
const Strokes loadMissing = Strokes{alt('l')} + line("NONE.LST") + Strokes{enter};
const Strokes loadLong = Strokes{alt('l')} + line("LONG.LST") + Strokes{enter};

const auto asShipped = [](const fs::path&) {};

// Screen cells of Form1's controls (the form's frame puts them one right and one down).
const Stroke onCreate = kf::click(47, 22), onMacroFile = kf::click(33, 22);
const Stroke onFileName = kf::click(10, 20);
const Strokes byMouse = file("A.ZIP") + Strokes{onCreate};
const Strokes askedByMouse = byMouse + Strokes{onCreate};
constexpr int kYesCol = 32, kNoCol = 41, kAnswerRow = 14;  // the question's buttons
const Strokes macroTyped = Strokes{kf::click(40, 20)} + kf::typed("Q");
const Strokes optionsClicked = file("A.ZIP") + Strokes{kf::click(5, 2), kf::click(5, 4)};
Strokes twelveFiles() {
  Strokes strokes;
  for (char name = 'A'; name <= 'L'; ++name)
    strokes = strokes + file(std::string(1, name) + ".ZIP");
  return strokes;
}
// Down twice, up once, then a click on the list's second row.
const Strokes listPicked =
    twelveFiles() + Strokes{kf::wheel(20, 15, false), kf::wheel(20, 15, false),
                            kf::wheel(20, 15, true), kf::click(20, 13)};
// Down three times, up once: three lines down from the top; then a click in the text.
const Strokes viewerEdited = Strokes{onMacroFile,
                                     kf::wheel(30, 6, false),
                                     kf::wheel(30, 6, false),
                                     kf::wheel(30, 6, false),
                                     kf::wheel(30, 6, true),
                                     kf::click(10, 5)} +
                             kf::typed("Z");

std::vector<Case> cases() {
  const auto longList = [](const fs::path& station) {
    dos::writeText(station / "work" / "LONG.LST", std::string(32768, 'A') + "\r\n");
  };
  const auto at0230 = cfgLine(kYappTimeLine, "02:30");
  const auto longMacroFile = [](const fs::path& station) {
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "; line " + std::to_string(i) + "\r\n";
    dos::writeText(station / "TSTHOST.MAC", text);
  };
  return {
      {"OPT1", file("A.ZIP") + file("B.ZIP") + Strokes{alt('u'), alt('y'), alt('m')}, asShipped,
       "TSTHOST.MAC "},
      {"OPT2", file("A.ZIP") + Strokes{alt('d'), alt('e'), alt('p'), alt('w'), alt('m')}, asShipped,
       "TSTHOST.MAC "},
      {"OPT3", file("A.ZIP") + file("C.ZIP") + Strokes{alt('n'), alt('r'), alt('a'), alt('m')},
       asShipped, "TSTHOST.MAC "},
      {"AGAINY", createTwice + Strokes{letter('Y')}, asShipped, "TSTHOST.MAC ", "QUESTION.SCR",
       createTwice.size(), "gia presente nel file TSTHOST.MAC"},
      {"AGAINN", createTwice + Strokes{letter('N'), enter}, asShipped, "TSTHOST.MAC "},
      {"CRONY", timedTwice + Strokes{letter('Y')}, at0230, "TSTHOST.CRN TSTHOST.MAC "},
      {"CRONN", timedTwice + Strokes{letter('N')}, at0230, "TSTCRN.BAK TSTHOST.CRN TSTHOST.MAC "},
      {"EMPTY", {alt('m'), enter}, asShipped, "", "REFUSED.SCR", 1, "Lista vuota"},
      {"RITARD", oneFileCreate + Strokes{enter}, cfgLine(kRitardoLine, "99999"), "", "REFUSED.SCR",
       oneFileCreate.size(), "Ritardo di connesione\" \x82 fuori dai limiti"},
      {"SPACE", oneFileCreate + Strokes{enter}, cfgLine(kNomeMacroLine, "MY MAC"), "",
       "REFUSED.SCR", oneFileCreate.size(), "contenere spazi"},
      {"SAVE", file("A.ZIP") + file("B.ZIP") + Strokes{tab, letter('S')}, asShipped,
       "WORK/LISTA.LST "},
      {"LOADP",
       Strokes{alt('l')} + line("LISTA.LST") + line("C:\\IN\\") + Strokes{letter('S'), alt('m')},
       asShipped, "TSTHOST.MAC WORK/LISTA.LST "},
      {"LOADM", loadMissing + Strokes{enter}, asShipped, "", "REFUSED.SCR", loadMissing.size(),
       "File non trovato o file troppo lungo"},
      {"LOADL", loadLong + Strokes{enter}, longList, "", "REFUSED.SCR", loadLong.size(),
       "File non trovato o file troppo lungo"},
      {"SAVCFG", {alt('u'), alt('o'), alt('n'), alt('s')}, asShipped, "QUELMAR.CFG "},
      {"CTRLC", createTwice + Strokes{ctrlC}, asShipped, "TSTHOST.MAC TSTMAC.BAK "},
      {"VIEW", viewerOpen + Strokes{esc}, at0230, "TSTHOST.CRN TSTHOST.MAC ", "VIEWER.SCR",
       viewerOpen.size(), "02:30"},
      // the mouse: KEYFEED is the driver, a click is a press at a cell, a notch one event
      {"MTEXT", macroTyped + Strokes{onFileName} + byMouse, asShipped, "TSTHOST.MAC ", "TYPED.SCR",
       macroTyped.size(), "AYQAPP"},
      {"MCHECK", optionsClicked + Strokes{onCreate}, asShipped, "TSTHOST.MAC ", "CHECKED.SCR",
       optionsClicked.size(), "[X] Disabilita lista unproto"},
      {"MLIST", listPicked + Strokes{letter('k'), onCreate}, asShipped, "TSTHOST.MAC ",
       "PICKED.SCR", listPicked.size(), "F.ZIP"},
      {"MYES", askedByMouse + Strokes{kf::click(kYesCol, kAnswerRow)}, asShipped, "TSTHOST.MAC ",
       "QUESTION.SCR", askedByMouse.size(), "gia presente nel file TSTHOST.MAC"},
      {"MNO", askedByMouse + Strokes{kf::click(kNoCol, kAnswerRow), enter}, asShipped,
       "TSTHOST.MAC "},
      {"MVIEW", viewerEdited + Strokes{f2, esc}, longMacroFile, "TSTHOST.MAC ", "EDITED.SCR",
       viewerEdited.size(), "; line 7"},
  };
}

class ExeTable : public ::testing::Test {
 protected:
  fs::path station(const std::string& name, const Case& c) {
    const fs::path folder = drive_.path() / name;
    fs::copy(STATION_DIR, folder, fs::copy_options::recursive);
    c.prepare(folder);
    return folder;
  }

  void leavesTheLinuxFormsFilesAndStatus(dos::Options options);

  test_support::ScratchDir drive_{"quelmartable"};
};

void ExeTable::leavesTheLinuxFormsFilesAndStatus(dos::Options options) {
  fs::copy_file(QUELMAR_EXE, drive_.path() / "QUELMAR.EXE");
  const std::vector<Case> table = cases();
  std::vector<kf::Session> sessions;
  std::vector<kf::HeadlessRun> onLinux, golden;
  for (const Case& c : table) {
    Strokes strokes = c.strokes;
    if (c.name != "CTRLC") strokes.push_back(alt('x'));
    kf::Session session;
    session.name = c.name;
    session.command = "C:\\QUELMAR.EXE";
    session.directory = c.name;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
      if (!c.dump.empty() && i == c.at) session.script.dump(c.dump);
      kf::feed(session.script, strokes[i]);
    }
    sessions.push_back(session);
    station(c.name, c);
    station("S" + c.name, c);
    onLinux.push_back(kf::headlessRunIn(station("L" + c.name, c), strokes));
    if (!c.dump.empty())
      golden.push_back(kf::headlessRunIn(station("G" + c.name, c),
                                         Strokes(strokes.begin(), strokes.begin() + c.at)));
  }
  options.timeLimit = std::chrono::seconds(120);  // a box left open would wait for ever
  const auto results = kf::runSessions(drive_.path(), sessions, options);
  ASSERT_TRUE(results);

  std::size_t shown = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Case& c = table[i];
    SCOPED_TRACE(c.name);
    const kf::SessionResult& result = results->at(i);
    ASSERT_EQ(onLinux[i].status, 0) << "the keys did not end the headless form";
    EXPECT_EQ(result.programExit, onLinux[i].status);
    EXPECT_EQ(result.removeExit, 0) << result.removeOutput;
    const auto dos = filesIn(drive_.path() / c.name);
    const auto linux = filesIn(drive_.path() / ("L" + c.name));
    std::string dosNames, linuxNames;
    for (const auto& [name, text] : dos) dosNames += name + " ";
    for (const auto& [name, text] : linux) linuxNames += name + " ";
    EXPECT_EQ(dosNames, linuxNames);
    // what the case stands for: the files the keys changed
    const auto shipped = filesIn(drive_.path() / ("S" + c.name));
    std::string changed;
    for (const auto& [name, text] : linux)
      if (!shipped.contains(name) || shipped.at(name) != text) changed += name + " ";
    EXPECT_EQ(changed, c.changed);
    for (const auto& [name, text] : linux)
      if (dos.contains(name)) {
        EXPECT_TRUE(dos.at(name) == text) << name << " differs";
      }
    if (c.dump.empty()) continue;
    const auto screen = result.screens.find(c.dump);
    ASSERT_NE(screen, result.screens.end());
    const kf::Screen& want = golden[shown++].screen;
    EXPECT_TRUE(kf::anyRowHas(want, c.shows)) << "not the screen meant";
    EXPECT_EQ(kf::differenceOf(screen->second, kf::asDosBoxShows(want, screen->second)), "");
  }
}

// Key and mouse scripts leave the linux forms files and status.
TEST_F(ExeTable, AsLinux) {
  leavesTheLinuxFormsFilesAndStatus({});
}

// The same table under a memory manager that runs DOS in virtual 8086 mode (VCPI).
TEST_F(ExeTable, Vcpi) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  leavesTheLinuxFormsFilesAndStatus(*options);
}

}  // namespace
