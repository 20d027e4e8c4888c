// DEMO.EXE in DOSBox, driven through INT 16h by KEYFEED.COM: after each stretch of keys the
// text screen (characters, attributes, cursor) is what the headless backend shows on Linux
// for the same keys, and the values it writes at the end are forms_demo's; in DOSBox-X under
// EMM386 (VCPI) too.
#include <gtest/gtest.h>

#include "demo_form.h"
#include "dosbox_x/dosbox_x.h"
#include "forms/headless.h"
#include "headless_screen.h"
#include "keyfeed.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
namespace kf = dos::keyfeed;
namespace keys = kf::keys;

struct Stroke {
  kf::Key key;
  forms::Event event;
};

// The demo on the headless backend after `strokes`: its screen as a dump would hold it, and
// the values the demo writes at its end.
struct Expected {
  kf::Screen screen;
  std::string report;
};

Expected headlessAfter(const std::vector<Stroke>& strokes) {
  forms::HeadlessBackend backend;
  forms::Application app(backend);
  demo::DemoForm form(app);
  app.load(form);
  app.show(form);
  for (const Stroke& stroke : strokes) backend.push(stroke.event);
  try {
    app.run();
  } catch (const forms::InputEnded&) {  // the keys end with the message box open
  }
  Expected expected;
  expected.screen = kf::headlessScreen(backend);
  expected.report = form.report();
  return expected;
}

void showsWhatTheHeadlessBackendShows(const dos::Options& options) {
  using forms::Event;
  using forms::Key;
  // Name, the check box, the notes, the message box and its OK, the exit button.
  const std::vector<std::pair<std::string, std::vector<Stroke>>> stretches = {
      {"NAME", {{keys::typed('H'), Event::character('H')}, {keys::typed('i'), Event::character('i')},
                {keys::left, Event::key(Key::Left)}, {keys::typed(0x85), Event::character(0x85)}}},
      {"CHECK", {{keys::tab, Event::key(Key::Tab)}, {keys::typed(' '), Event::character(' ')}}},
      {"NOTES", {{keys::tab, Event::key(Key::Tab)}, {keys::typed('x'), Event::character('x')},
                 {keys::enter, Event::key(Key::Return)}, {keys::typed('y'), Event::character('y')}}},
      {"MSGBOX", {{keys::alt('m'), Event::alt('m')}}},
      {"CLOSED", {{keys::enter, Event::key(Key::Return)}}},
  };
  kf::Script script;
  std::vector<Stroke> sofar;
  std::vector<std::pair<std::string, Expected>> expected;
  for (const auto& [name, strokes] : stretches) {
    for (const Stroke& stroke : strokes) {
      script.key(stroke.key);
      sofar.push_back(stroke);
    }
    script.dump(name + ".SCR");
    expected.emplace_back(name, headlessAfter(sofar));
  }
  script.key(keys::alt('x'));
  sofar.push_back({keys::alt('x'), Event::alt('x')});
  const std::string report = headlessAfter(sofar).report;

  const test_support::ScratchDir drive("dosdemo");
  fs::copy_file(DEMO_EXE, drive.path() / "DEMO.EXE");
  kf::Session session;
  session.name = "DEMO";
  session.script = script;
  session.command = "C:\\DEMO.EXE C:\\OUT\\VALUES.TXT";
  const auto results = kf::runSessions(drive.path(), {session}, options);
  ASSERT_TRUE(results);
  const kf::SessionResult& result = results->front();
  EXPECT_EQ(result.installExit, 0);
  EXPECT_EQ(result.programExit, 0);
  EXPECT_EQ(result.removeExit, 0) << result.removeOutput;
  for (const auto& [name, want] : expected) {
    SCOPED_TRACE(name);
    const auto got = result.screens.find(name + ".SCR");
    ASSERT_NE(got, result.screens.end());
    EXPECT_EQ(kf::differenceOf(got->second, kf::asDosBoxShows(want.screen, got->second)), "");
  }
  EXPECT_EQ(kf::detail::readText(drive.path() / "OUT" / "VALUES.TXT"), report);
}

// Shows what the headless backend shows for the same keys.
TEST(DemoExe, AsHeadless) {
  showsWhatTheHeadlessBackendShows({});
}

// The same under a memory manager that runs DOS in virtual 8086 mode (VCPI).
TEST(DemoExe, Vcpi) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  showsWhatTheHeadlessBackendShows(*options);
}

}  // namespace
