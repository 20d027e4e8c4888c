// A key storm: 100,000 random keys, clicks and wheel turns into the headless Form1, with the
// station in a scratch folder that the storm cannot leave (a chroot, where root may make one).
// Before every event the form's invariants must hold: retry and reconnect are never both
// checked, List1's selection lies within its items, the settings group is hidden exactly while
// the viewer is open, and the focus is on a control that can hold it. The program may end on
// the way (Exit, or a fatal error such as a name the list file cannot have); it is then started
// again on the same folder, as the operator would. Afterwards the station folder must hold
// what any such run can leave: both host files as texts of whole lines, QUELMAR.CFG of 20
// lines with the interlock kept, list files of whole lines, and no work copy left behind.
#include <chrono>
#include <cstdio>
#include <map>
#include <random>

#include "fault_support.h"
#include "form1.h"
#include "forms/application.h"

namespace {

using namespace faults;

constexpr long kEvents = 100000;
const char kAccessKeys[] = "SCFMLUYODENPRAW";  // every access key of Form1 but X (Exit)

// Events made up on demand, so that modal boxes get their keys from the storm as well.
class StormBackend : public forms::Backend {
 public:
  StormBackend(std::mt19937& random, long budget) : random_(random), budget_(budget) {}

  void watch(Form1* form) { form_ = form; }
  long delivered() const { return delivered_; }

  forms::Size size() const override { return {80, 25}; }
  void present(const forms::Grid&, const forms::Cursor&) override { ++presents_; }
  bool inputEnded() const override { return delivered_ >= budget_; }
  void beep() override {}
  void restore() override {}

  std::optional<forms::Event> nextEvent(int) override {
    if (inputEnded()) return std::nullopt;
    if (form_ != nullptr) checkInvariants();
    ++delivered_;
    forms::Event event = randomEvent();
    // Exit ends the run; it is made ten times rarer, so that the storm reaches deeper states.
    if (endsTheProgram(event) && pick(10) != 0) event = randomEvent();
    return event;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  forms::Event randomEvent() {
    using forms::Event;
    const int shift = pick(8) == 0 ? pick(8) : forms::ShiftNone;
    const int kind = pick(100);
    if (kind < 30) {
      const int ch = pick(20) == 0 ? 0x80 + pick(128) : 0x20 + pick(95);
      return Event::character(static_cast<std::uint8_t>(ch));
    }
    if (kind < 35) return Event::character(static_cast<std::uint8_t>("yYnNsScCeEkK"[pick(12)]));
    if (kind < 45) return Event::key(forms::Key::Return, shift);
    if (kind < 52)
      return Event::key(forms::Key::Tab, pick(2) ? forms::ShiftShift : forms::ShiftNone);
    if (kind < 56) return Event::key(forms::Key::Escape, shift);
    if (kind < 66) {
      static const forms::Key moves[] = {forms::Key::Up,     forms::Key::Down,    forms::Key::Left,
                                         forms::Key::Right,  forms::Key::Home,    forms::Key::End,
                                         forms::Key::PageUp, forms::Key::PageDown};
      return Event::key(moves[pick(8)], shift);
    }
    if (kind < 71) {
      static const forms::Key edits[] = {forms::Key::Back, forms::Key::Delete, forms::Key::Insert};
      return Event::key(edits[pick(3)], shift);
    }
    if (kind < 75)
      return Event::key(forms::functionKey(1 + pick(12)), pick(2) ? forms::ShiftCtrl : shift);
    if (kind < 84) {
      if (pick(300) == 0) return Event::alt('X');
      return Event::alt(kAccessKeys[pick(sizeof kAccessKeys - 1)]);
    }
    if (kind < 97) return Event::click(pick(80), pick(25));
    return Event::wheel(pick(80), pick(25), pick(2) == 0);
  }

  bool endsTheProgram(const forms::Event& event) const {
    if (event.type == forms::EventType::Mouse)
      return event.mouse == forms::MouseAction::Press && event.col >= 68 && event.col < 78 &&
             event.row >= 21 && event.row < 24;
    const bool onExit = form_ != nullptr && form_->ActiveControl() == &form_->CmdExit;
    return onExit && (event.isKey(forms::Key::Return) || (event.isTyped() && event.ch == ' '));
  }

  void fail(const std::string& what) {
    std::fprintf(stderr, "invariant broken before event %ld: %s\n", delivered_, what.c_str());
    std::fflush(stderr);
    _exit(1);
  }

  void checkInvariants() {
    const Form1& f = *form_;
    if (f.ErrCheck.Value() == 1 && f.RiconnCheck.Value() == 1)
      fail("ErrCheck and RiconnCheck both checked");
    const int index = f.List1.ListIndex();
    if (index < -1 || index >= f.List1.ListCount())
      fail("List1 selection " + std::to_string(index) + " of " +
           std::to_string(f.List1.ListCount()));
    const bool viewerOpen = f.File.Visible();
    if (f.Tipofile.Visible() != viewerOpen) fail("Tipofile and File differ in visibility");
    const forms::Control* settings[] = {
        &f.UnprotoCheck, &f.ConnCheck,   &f.TxTimeCheck, &f.FbbDosCheck, &f.ErrCheck,
        &f.RiconnCheck,  &f.PromptCheck, &f.CrnCheck,    &f.MacCheck,    &f.YappTime,
        &f.Canale,       &f.Combo1,      &f.BBS,         &f.BBSPrompt,   &f.DOSPrompt,
        &f.Secondi,      &f.Ritardo,     &f.PassTx,      &f.PPassWord};
    for (const forms::Control* control : settings)
      if (control->Visible() == viewerOpen)
        fail(control->Name() +
             (viewerOpen ? " visible while the viewer is open" : " hidden with the viewer closed"));
    if (const forms::Control* focused = f.ActiveControl();
        focused != nullptr && (!focused->Visible() || !focused->Enabled()))
      fail("the focus is on " + focused->Name() + ", which cannot hold it");
    if (f.EditFlag != 0 && f.EditFlag != 1) fail("EditFlag " + std::to_string(f.EditFlag));
  }

  std::mt19937& random_;
  long budget_;
  long delivered_ = 0;
  long presents_ = 0;
  Form1* form_ = nullptr;
};

const char kFirstList[] = "A.ZIP\r\nB.ZIP\r\n\r\nC.ZIP";

void writeStation() {
  std::string cfg;
  for (int v : {0, 0, 1, 0, 1, 0, 1, 1, 1, 0})
    cfg.append(" ").append(std::to_string(v)).append(" \r\n");
  for (const char* t : {"02:30", "1", "YU", "IW0BBS", ">", "\\>", "Password:", "AYAPP", "60", "20"})
    cfg += std::string(t) + "\r\n";
  writeBytes("QUELMAR.CFG", cfg);
  writeBytes("TSTHOST.MAC", ":OTHER 1\r\n2 CONNECT X\r\n5000 DISC\r\n:AYAPP 1\r\n5000 DISC\r\n");
  writeBytes("TSTHOST.CRN", "* 01:00 AYAPP\r\n");
  writeBytes("work/LISTA.LST", kFirstList);
}

// Runs the storm in this process, in the current folder. Writes the place of each fatal error
// it met to `report`, one a line.
void storm(unsigned seed, int report) {
  writeStation();
  std::mt19937 random(seed);
  std::map<std::string, int> endings;
  long delivered = 0;
  int starts = 0;
  const auto start = std::chrono::steady_clock::now();
  while (delivered < kEvents) {
    StormBackend backend(random, kEvents - delivered);
    forms::Application app(backend);
    Form1 form(app);
    backend.watch(&form);
    ++starts;
    try {
      if (app.load(form)) {
        app.show(form);
        app.run();
      }
    } catch (const forms::InputEnded&) {
      // the storm ran out inside a modal box
    }
    delivered += backend.delivered();
    if (app.ended()) {
      std::string how = app.exitStatus() == 0 ? "Exit" : "fatal: " + app.grid().row(0);
      how = how.substr(0, how.find_last_not_of(' ') + 1);
      ++endings[how];
      if (app.exitStatus() != 0) {
        const std::string place = app.grid().row(1) + "\n";
        if (::write(report, place.data(), place.size()) < 0) _exit(3);
      }
    }
    if (backend.delivered() == 0 && !app.ended()) break;
  }
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("key storm: %ld events in %.1f s, %d starts\n", delivered, seconds, starts);
  for (const auto& [how, count] : endings) std::printf("  ended %d x: %s\n", count, how.c_str());
}

// Whole lines of what a person can type: bytes from 0x20 up but DEL, and line ends. In the
// host files a lone CR (the viewer's separator) ends a line as well; an LF never stands alone.
::testing::AssertionResult typedLines(const std::string& text, bool loneCr) {
  if (text.empty()) return ::testing::AssertionSuccess();
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
    return ::testing::AssertionFailure() << "does not end with CR LF";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool lineEnd = (c == '\r' && (loneCr || text[i + 1] == '\n')) ||
                         (c == '\n' && i > 0 && text[i - 1] == '\r');
    if (!lineEnd && (c < 0x20 || c == 0x7F))
      return ::testing::AssertionFailure() << "byte " << int(c) << " at " << i;
  }
  return ::testing::AssertionSuccess();
}

void expectStationSound(const fs::path& station, const std::string& fatalPlaces) {
  for (const char* name : {"TSTHOST.MAC", "TSTHOST.CRN"}) {
    const std::optional<std::string> text = readBytes(station / name);
    ASSERT_TRUE(text) << name << " is gone";
    EXPECT_TRUE(typedLines(*text, true)) << name;
  }
  const std::optional<std::string> cfg = readBytes(station / "QUELMAR.CFG");
  ASSERT_TRUE(cfg) << "QUELMAR.CFG is gone";
  EXPECT_TRUE(typedLines(*cfg, false)) << "QUELMAR.CFG";
  const std::vector<std::string> lines = referenceLines(*cfg);
  ASSERT_EQ(lines.size(), 20u) << "QUELMAR.CFG";
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(lines[i] == " 0 " || lines[i] == " 1 ") << "QUELMAR.CFG line " << i + 1;
  EXPECT_FALSE(lines[4] == " 1 " && lines[5] == " 1 ") << "retry and reconnect both saved";
  // a work copy outlives its procedure only when a fatal error ended that procedure
  if (fatalPlaces.find("CmdCreate_Click") == std::string::npos) {
    for (const char* name : {"TSTMAC.BAK", "TSTCRN.BAK"})
      EXPECT_FALSE(faults::exists(station / name)) << name << " left behind";
  }
  if (fatalPlaces.find("CmdSavecfg_Click") == std::string::npos) {
    EXPECT_FALSE(faults::exists(station / "QUELMAR.BAK")) << "QUELMAR.BAK left behind";
  }
  for (const auto& entry : fs::directory_iterator(station / "work")) {
    if (!entry.is_regular_file()) continue;
    const std::string text = readBytes(entry.path()).value_or("");
    if (entry.path().filename() == "LISTA.LST" && text == kFirstList) continue;
    EXPECT_TRUE(typedLines(text, false)) << entry.path();
  }
}

// Hundred thousand events keep the invariants.
TEST(KeyStorm, HundredThousand) {
  ScratchDir scratch("storm");
  const unsigned seed = testSeed();
  std::fflush(stdout);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(report[0]);
    // Whatever a name typed into the form points at, it stays inside the scratch folder.
    if (::chdir(scratch.path().c_str()) != 0) _exit(3);
    if (::chroot(".") == 0) {
      if (::chdir("/") != 0) _exit(3);
      std::printf("key storm: chrooted into %s\n", scratch.path().c_str());
    } else {
      fs::create_directories("a/b/c/d/e/f/g/h/station");
      fs::current_path("a/b/c/d/e/f/g/h/station");
      std::printf("key storm: no chroot; station nine folders deep in %s\n",
                  scratch.path().c_str());
    }
    storm(seed, report[1]);
    std::fflush(stdout);
    _exit(0);  // no leak check: it would need /proc, which the chroot lacks
  }
  ::close(report[1]);
  const RunResult result = waitFor(pid, report[0]);
  ASSERT_EQ(result.exitCode, 0) << "seed " << seed << "; signal " << result.signal;
  const fs::path deep = scratch.path() / "a/b/c/d/e/f/g/h/station";
  SCOPED_TRACE("seed " + std::to_string(seed));
  expectStationSound(faults::exists(deep) ? deep : scratch.path(), result.out);
}

}  // namespace
