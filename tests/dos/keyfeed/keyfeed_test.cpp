// KEYFEED.COM in DOSBox, proved with PROBE.COM (probe.cpp), which draws and records every key
// it reads: the keys arrive in order with their exact codes, by the enhanced and the old
// INT 16h functions, the clicks and wheel notches through INT 33h, and the dumps hold the
// screen as it was at their place in the script.
// All sessions share one DOSBox start, but for the one on a monochrome adapter.
#include "keyfeed.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
namespace kf = dos::keyfeed;
namespace keys = kf::keys;
using kf::Key;

const std::vector<Key> kEnhancedKeys = {
    keys::alt('a'),  keys::f(11),      keys::f(12, keys::Shift::ctrl),
    keys::ctrl('c'), keys::typed('a'), {0x00, 0x8A},  // the script types these two as text
    {0x00, 0x00},                                     // Ctrl+Break
    keys::shiftTab,  keys::space,      keys::typed('Z'),
    keys::up,        keys::esc};

kf::Script enhancedScript() {
  kf::Script script;
  script.dump("START.SCR")
      .keys({kEnhancedKeys[0], kEnhancedKeys[1], kEnhancedKeys[2], kEnhancedKeys[3]})
      .type("a\x8A")
      .dump("MID.SCR")
      .ctrlBreak()
      .key(keys::shiftTab)
      .type(" Z")
      .key(keys::up)
      .dump("END.SCR")
      .key(keys::esc);
  return script;
}

// The screen PROBE.COM shows after drawing `keys`.
kf::Screen probeScreen(const std::vector<Key>& keys, std::uint8_t videoMode = 3) {
  kf::Screen screen;
  screen.chars.fill(' ');
  screen.attributes.fill(0x07);
  screen.cursorStart = 0x0B;
  screen.cursorEnd = 0x0C;
  screen.videoMode = videoMode;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", keys[i].scan, keys[i].ascii);
    const int row = static_cast<int>(i);
    for (int column = 0; column < 5; ++column) {
      screen.chars[row * kf::Screen::kColumns + column] = static_cast<std::uint8_t>(text[column]);
      screen.attributes[row * kf::Screen::kColumns + column] = static_cast<std::uint8_t>(0x1F + i);
    }
    screen.chars[row * kf::Screen::kColumns + 6] = keys[i].ascii;
    screen.attributes[row * kf::Screen::kColumns + 6] = 0x4E;
    screen.cursorRow = static_cast<std::uint8_t>(row);
    screen.cursorColumn = 8;
  }
  return screen;
}

// PROBE.OUT as it should be after `keys`.
std::string probeRecord(const std::vector<Key>& keys) {
  std::string text;
  for (const Key k : keys) {
    char line[8];
    std::snprintf(line, sizeof line, "%02X %02X", k.scan, k.ascii);
    text += std::string(line) + "\r\n";
  }
  return text;
}

std::string fileText(const fs::path& file) { return dos::keyfeed::detail::readText(file); }

class KeyfeedInDosbox : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new test_support::ScratchDir("keyfeed");
    const fs::path drive = scratch_->path() / "c";
    fs::create_directories(drive);
    fs::copy_file(PROBE_COM, drive / "PROBE.COM");
    kf::Script old;
    old.type("x").key(keys::enter).dump("B.SCR").finalKey(keys::esc);
    kf::Script left;  // used up but for the last key
    left.type("ab").key(keys::esc).type("qq");
    kf::Script bad;
    bad.key(keys::enter).raw("key 1E");
    kf::Script ending;  // the program ends with the last byte of the text
    ending.key(keys::enter).type("ab");
    kf::Script twice;
    twice.key(keys::esc);
    kf::Script mouse;
    mouse.click(7, 19)
        .wheel(40, 12, false)
        .key(keys::typed('a'))
        .dump("MOUSE.SCR")
        .click(79, 24)
        .click(79, 24)
        .wheel(0, 0, true)
        .key(keys::esc);
    const std::vector<kf::Session> sessions = {
        {.name = "ENH",
         .script = enhancedScript(),
         .command = "C:\\PROBE.COM",
         .exitDump = "EXIT.SCR"},
        {.name = "OLD", .script = old, .command = "C:\\PROBE.COM L", .directory = "OLDDIR"},
        {.name = "LEFT", .script = left, .command = "C:\\PROBE.COM", .directory = "LEFTDIR"},
        {.name = "BAD", .script = bad},
        {.name = "ENDING", .script = ending, .command = "C:\\PROBE.COM 3", .directory = "ENDDIR"},
        {.name = "TWICE", .script = twice, .command = "C:\\KEYFEED.COM C:\\TWICE.KEY"},
        {.name = "MOUSE", .script = mouse, .command = "C:\\PROBE.COM M", .directory = "MOUSEDIR"},
    };
    dos::Options options;
    options.timeLimit = std::chrono::seconds(60);
    results_ = new std::optional<std::vector<kf::SessionResult>>(
        kf::runSessions(drive, sessions, options));
  }
  static void TearDownTestSuite() {
    delete results_;
    delete scratch_;
  }
  static fs::path drive() { return scratch_->path() / "c"; }
  static const kf::SessionResult& result(std::size_t i) {
    if (!results_->has_value()) throw std::runtime_error("DOSBox did not run the sessions");
    return results_->value().at(i);
  }

  static test_support::ScratchDir* scratch_;
  static std::optional<std::vector<kf::SessionResult>>* results_;
};

test_support::ScratchDir* KeyfeedInDosbox::scratch_ = nullptr;
std::optional<std::vector<kf::SessionResult>>* KeyfeedInDosbox::results_ = nullptr;

TEST_F(KeyfeedInDosbox, KeysArriveInOrderWithTheirCodes) {
  ASSERT_TRUE(results_->has_value()) << "DOSBox did not run the sessions";
  const kf::SessionResult& enhanced = result(0);
  EXPECT_EQ(enhanced.installExit, 0) << enhanced.installOutput;
  EXPECT_EQ(enhanced.programExit, 0);
  EXPECT_EQ(fileText(drive() / "PROBE.OUT"), probeRecord(kEnhancedKeys));
  EXPECT_EQ(enhanced.removeExit, 0) << enhanced.removeOutput;
  EXPECT_NE(enhanced.removeOutput.find(
                "12 keys, 0 mouse events given, 3 screens written, 0 failed; script used up"),
            std::string::npos)
      << enhanced.removeOutput;

  const kf::SessionResult& old = result(1);  // INT 16h 00h and 01h; Esc is the final key
  EXPECT_EQ(old.programExit, 0);
  EXPECT_EQ(fileText(drive() / "OLDDIR" / "PROBE.OUT"),
            probeRecord({keys::typed('x'), keys::enter, keys::esc}));
  EXPECT_EQ(old.removeExit, 0) << old.removeOutput;
}

TEST_F(KeyfeedInDosbox, DumpsHoldTheScreenAtTheirPlaceInTheScript) {
  ASSERT_TRUE(results_->has_value()) << "DOSBox did not run the sessions";
  const auto& screens = result(0).screens;
  ASSERT_EQ(screens.size(), 4u);
  const std::vector<Key> drawn(kEnhancedKeys.begin(), kEnhancedKeys.end() - 1);
  EXPECT_EQ(kf::differenceOf(screens.at("START.SCR"), probeScreen({})), "");
  EXPECT_EQ(
      kf::differenceOf(screens.at("MID.SCR"), probeScreen({drawn.begin(), drawn.begin() + 6})), "");
  EXPECT_EQ(kf::differenceOf(screens.at("END.SCR"), probeScreen(drawn)), "");
  EXPECT_EQ(screens.at("MID.SCR").rowText(5).substr(0, 7), "00 8A \x8A");
  EXPECT_EQ(screens.at("MID.SCR").attributeAt(5, 0), 0x24);
  EXPECT_FALSE(screens.at("END.SCR").cursorHidden());
  EXPECT_EQ(kf::differenceOf(screens.at("EXIT.SCR"), probeScreen(kEnhancedKeys)), "");

  const auto& old = result(1).screens;  // written in the session's directory
  ASSERT_EQ(old.count("B.SCR"), 1u);
  EXPECT_EQ(kf::differenceOf(old.at("B.SCR"), probeScreen({keys::typed('x'), keys::enter})), "");
}

TEST_F(KeyfeedInDosbox, RemovalSaysWhenTheProgramEndedBeforeTheScript) {
  ASSERT_TRUE(results_->has_value()) << "DOSBox did not run the sessions";
  const kf::SessionResult& left = result(2);
  EXPECT_EQ(left.programExit, 0);
  EXPECT_EQ(fileText(drive() / "LEFTDIR" / "PROBE.OUT"),
            probeRecord({keys::typed('a'), keys::typed('b'), keys::esc}));
  EXPECT_EQ(left.removeExit, 3) << left.removeOutput;
  EXPECT_NE(left.removeOutput.find("3 keys, 0 mouse events given"), std::string::npos)
      << left.removeOutput;
}

TEST_F(KeyfeedInDosbox, AScriptEndingInTextIsUsedUpWhenItsLastByteIsTaken) {
  ASSERT_TRUE(results_->has_value()) << "DOSBox did not run the sessions";
  const kf::SessionResult& ending = result(4);
  EXPECT_EQ(fileText(drive() / "ENDDIR" / "PROBE.OUT"),
            probeRecord({keys::enter, keys::typed('a'), keys::typed('b')}));
  EXPECT_EQ(ending.removeExit, 0) << ending.removeOutput;
}

TEST_F(KeyfeedInDosbox, ABadScriptIsRefusedWithItsLineAndNothingStaysResident) {
  ASSERT_TRUE(results_->has_value()) << "DOSBox did not run the sessions";
  const kf::SessionResult& bad = result(3);
  EXPECT_EQ(bad.installExit, 1);
  EXPECT_NE(bad.installOutput.find("BAD.KEY line 2: a key is two hex bytes"), std::string::npos)
      << bad.installOutput;
  EXPECT_EQ(bad.removeExit, 1) << bad.removeOutput;
}

TEST_F(KeyfeedInDosbox, ASecondCopyIsRefusedWhileOneIsResident) {
  ASSERT_TRUE(results_->has_value()) << "DOSBox did not run the sessions";
  const kf::SessionResult& twice = result(5);
  EXPECT_EQ(twice.installExit, 0);
  EXPECT_EQ(twice.programExit, 1);
  EXPECT_EQ(twice.removeExit, 3) << twice.removeOutput;  // nobody asked for the key
}

// PROBE M's record: the driver's answers to reset, the wheel check and 0024h (passed on to
// DOSBox's own driver), then each press and notch once, at its cell's point, between the keys.
TEST_F(KeyfeedInDosbox, ClicksAndNotchesComeThroughInt33OneAtATime) {
  ASSERT_TRUE(results_->has_value()) << "DOSBox did not run the sessions";
  const kf::SessionResult& mouse = result(6);
  EXPECT_EQ(mouse.programExit, 0);
  EXPECT_EQ(fileText(drive() / "MOUSEDIR" / "PROBE.OUT"),
            "R FFFF 0002\r\n"
            "W 574D 0001\r\n"
            "V 0805\r\n"
            "P 0001 0038 0098\r\n"  // 7 * 8, 19 * 8
            "S 0100 0140 0060\r\n"  // BH 1: down
            "1E 61\r\n"
            "P 0001 0278 00C0\r\n"
            "P 0001 0278 00C0\r\n"
            "S FF00 0000 0000\r\n"  // BH -1: up
            "01 1B\r\n");
  EXPECT_EQ(mouse.removeExit, 0) << mouse.removeOutput;
  EXPECT_NE(mouse.removeOutput.find("2 keys, 5 mouse events given, 1 screens written"),
            std::string::npos)
      << mouse.removeOutput;
  // the pointer is shown, but KEYFEED draws none
  ASSERT_EQ(mouse.screens.count("MOUSE.SCR"), 1u);
  EXPECT_EQ(kf::differenceOf(mouse.screens.at("MOUSE.SCR"), probeScreen({keys::typed('a')})), "");
}

}  // namespace

TEST(KeyfeedOnMonochrome, TheScreenComesFromB000) {
  test_support::ScratchDir scratch("keyfeed-mono");
  const fs::path drive = scratch.path() / "c";
  fs::create_directories(drive);
  fs::copy_file(PROBE_COM, drive / "PROBE.COM");
  kf::Script script;
  script.key(keys::alt('m')).key(keys::typed('\x82')).dump("MONO.SCR").key(keys::esc);
  dos::Options options;
  options.timeLimit = std::chrono::seconds(60);
  options.configuration = "[dosbox]\nmachine=hercules\n";
  const auto results = kf::runSessions(
      drive, {{.name = "MONO", .script = script, .command = "C:\\PROBE.COM"}}, options);
  ASSERT_TRUE(results.has_value()) << "DOSBox did not run the session";
  const kf::SessionResult& mono = results->at(0);
  EXPECT_EQ(mono.removeExit, 0) << mono.removeOutput;
  ASSERT_EQ(mono.screens.count("MONO.SCR"), 1u);
  EXPECT_EQ(
      kf::differenceOf(mono.screens.at("MONO.SCR"), probeScreen({keys::alt('m'), {0x00, 0x82}}, 7)),
      "");
}

TEST(KeyfeedKeys, NamedKeysHaveTheirBiosCodes) {
  using keys::Shift;
  const std::vector<std::pair<Key, Key>> cases = {
      {keys::f(1), {0x3B, 0}},
      {keys::f(10), {0x44, 0}},
      {keys::f(11), {0x85, 0}},
      {keys::f(12), {0x86, 0}},
      {keys::f(1, Shift::shift), {0x54, 0}},
      {keys::f(12, Shift::shift), {0x88, 0}},
      {keys::f(10, Shift::ctrl), {0x67, 0}},
      {keys::f(11, Shift::ctrl), {0x89, 0}},
      {keys::f(1, Shift::alt), {0x68, 0}},
      {keys::f(12, Shift::alt), {0x8C, 0}},
      {keys::alt('a'), {0x1E, 0}},
      {keys::alt('Z'), {0x2C, 0}},
      {keys::alt('1'), {0x78, 0}},
      {keys::alt('0'), {0x81, 0}},
      {keys::ctrl('c'), {0x2E, 0x03}},
      {keys::ctrl('Q'), {0x10, 0x11}},
      {keys::typed('A'), {0x1E, 'A'}},
      {keys::typed(0x85), {0x00, 0x85}},
  };
  for (const auto& [got, expected] : cases) {
    EXPECT_EQ(got.scan, expected.scan);
    EXPECT_EQ(got.ascii, expected.ascii);
  }
  EXPECT_THROW(keys::f(13), std::invalid_argument);
  EXPECT_THROW(keys::alt('['), std::invalid_argument);
  EXPECT_THROW(keys::ctrl('1'), std::invalid_argument);
}
