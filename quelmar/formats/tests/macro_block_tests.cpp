#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hostfiles/cron_entry.h"
#include "list_block.h"

namespace quelmar {
namespace {

using hostfiles::cronEntry;
using hostfiles::kLastNumberablePosition;
using hostfiles::macroNameUpper;

using Lines = std::vector<std::string>;

const std::string kMark = "\xFB";  // "√"

Lines blockOf(const MacroSettings& settings, const Lines& items) {
  Lines lines;
  writeMacroBlock(
      settings, static_cast<int>(items.size()),
      [&](int position) -> std::string_view { return items.at(position - 1); },
      [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string joinCrLf(const Lines& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

TEST(MacroBlock, WorkedExampleByteForByte) {
  MacroSettings s;
  s.typedName = "AYAPP";
  s.channel = "2";
  s.bbs = "BBSNODE";
  s.delay = 20;
  s.seconds = 60;
  s.command = "YU";
  s.bbsPrompt = ">";
  s.unproto = s.promptRecognition = s.retryOnError = s.removeFromCron = s.removeFromMacro = 1;
  const Lines items = {kMark + " FILE1.ZIP", "  FILE2.ZIP", kMark + " FILE3.ZIP "};

  const std::string expected =
      ":AYAPP 2\r\n"
      "1 UL D\r\n"
      "2 CONNECT BBSNODE\r\n"
      "3 DELAY 20 \r\n"
      "6 +WAITSTRING 60 (5000) >\r\n"
      " 30  +SAY YU FILE1.ZIP\r\n"
      " 31  +WAITSTRING 60 ( 31 ) >\r\n"
      " 33  +IFYAPPERROR 30 \r\n"
      " 90  +SAY YU FILE3.ZIP \r\n"
      " 91  +WAITSTRING 60 ( 91 ) >\r\n"
      " 93  +IFYAPPERROR 90 \r\n"
      "5000 DISC\r\n"
      "5001 UL E\r\n"
      "5002 RUN OSPRIND TSTHOST.CRN AYAPP\r\n"
      "5003 RUN OSPRIND TSTHOST.MAC :AYAPP\r\n";
  EXPECT_EQ(joinCrLf(blockOf(s, items)), expected);
}

// Two marked items: the first gets the next-connection group when ConnCheck is on, the
// second, the list's last, never does.
MacroSettings twoItemBase() {
  MacroSettings s;
  s.typedName = "AYAPP";
  s.channel = "2";
  s.bbs = "BBSNODE";
  s.command = "YU";
  s.bbsPrompt = ">";
  s.dosPrompt = "DOS>";
  s.passwordPrompt = "Password:";
  s.seconds = 60;
  s.delay = 20;
  return s;
}

struct OptionCase {
  const char* name;
  std::function<void(MacroSettings&)> set;
  Lines expected;
};

class MacroOpts : public testing::TestWithParam<OptionCase> {};

// Writes the hand written block.
TEST_P(MacroOpts, Block) {
  MacroSettings s = twoItemBase();
  GetParam().set(s);
  EXPECT_EQ(blockOf(s, {kMark + " A.ZIP", kMark + " B.ZIP"}), GetParam().expected);
}

const OptionCase kOptionCases[] = {
    {"AllOff",
     [](MacroSettings&) {},
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "8 DELAY 60 ", " 30  +SAY YU A.ZIP",
      " 31  DELAY 60 ", " 32  +IFYAPPACTIVE 31 ", " 60  +SAY YU B.ZIP", " 61  DELAY 60 ",
      " 62  +IFYAPPACTIVE 61 ", "5000 DISC"}},
    {"PromptOnFbbOff",
     [](MacroSettings& s) { s.promptRecognition = 1; },
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "6 +WAITSTRING 60 (5000) >",
      " 30  +SAY YU A.ZIP", " 31  +WAITSTRING 60 ( 31 ) >", " 60  +SAY YU B.ZIP",
      " 61  +WAITSTRING 60 ( 61 ) >", "5000 DISC"}},
    {"PromptOnFbbOn",
     [](MacroSettings& s) { s.promptRecognition = s.fbbDos = 1; },
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "6 +WAITSTRING 60 (5000) >", "7 +SAY D",
      "8 +WAITSTRING 60 (8) DOS>", " 30  +SAY YU A.ZIP", " 31  +WAITSTRING 60 ( 31 ) DOS>",
      " 60  +SAY YU B.ZIP", " 61  +WAITSTRING 60 ( 61 ) DOS>", "5000 DISC"}},
    {"PromptOffFbbOn",
     [](MacroSettings& s) { s.fbbDos = 1; },
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "7 +SAY D", "8 DELAY 60 ",
      " 30  +SAY YU A.ZIP", " 31  DELAY 60 ", " 32  +IFYAPPACTIVE 31 ", " 60  +SAY YU B.ZIP",
      " 61  DELAY 60 ", " 62  +IFYAPPACTIVE 61 ", "5000 DISC"}},
    {"Retry",
     [](MacroSettings& s) { s.retryOnError = 1; },
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "8 DELAY 60 ", " 30  +SAY YU A.ZIP",
      " 31  DELAY 60 ", " 32  +IFYAPPACTIVE 31 ", " 33  +IFYAPPERROR 30 ", " 60  +SAY YU B.ZIP",
      " 61  DELAY 60 ", " 62  +IFYAPPACTIVE 61 ", " 63  +IFYAPPERROR 60 ", "5000 DISC"}},
    {"ReconnPromptFbb",
     [](MacroSettings& s) { s.reconnectOnError = s.promptRecognition = s.fbbDos = 1; },
     {":AYAPP 2",
      "2 CONNECT BBSNODE",
      "3 DELAY 20 ",
      "6 +WAITSTRING 60 (5000) >",
      "7 +SAY D",
      "8 +WAITSTRING 60 (8) DOS>",
      " 30  +SAY YU A.ZIP",
      " 31  +WAITSTRING 60 ( 31 ) DOS>",
      " 33  +IFNOTYAPPERROR 42 ",
      " 34  DISC",
      " 35  DELAY 60 ",
      " 36  CONNECT BBSNODE",
      " 37  DELAY 20 ",
      " 38  +WAITSTRING 60 ( 38 ) >",
      " 39  +SAY D",
      " 40  +WAITSTRING 60 ( 40 ) DOS>",
      " 41  +GOTO 30 ",
      " 60  +SAY YU B.ZIP",
      " 61  +WAITSTRING 60 ( 61 ) DOS>",
      " 63  +IFNOTYAPPERROR 72 ",
      " 64  DISC",
      " 65  DELAY 60 ",
      " 66  CONNECT BBSNODE",
      " 67  DELAY 20 ",
      " 68  +WAITSTRING 60 ( 68 ) >",
      " 69  +SAY D",
      " 70  +WAITSTRING 60 ( 70 ) DOS>",
      " 71  +GOTO 60 ",
      "5000 DISC"}},
    {"ReconnNoPromptNoFbb",
     [](MacroSettings& s) { s.reconnectOnError = 1; },
     {":AYAPP 2",
      "2 CONNECT BBSNODE",
      "3 DELAY 20 ",
      "8 DELAY 60 ",
      " 30  +SAY YU A.ZIP",
      " 31  DELAY 60 ",
      " 32  +IFYAPPACTIVE 31 ",
      " 33  +IFNOTYAPPERROR 42 ",
      " 34  DISC",
      " 35  DELAY 60 ",
      " 36  CONNECT BBSNODE",
      " 37  DELAY 20 ",
      " 38  DELAY 60 ",
      " 41  +GOTO 30 ",
      " 60  +SAY YU B.ZIP",
      " 61  DELAY 60 ",
      " 62  +IFYAPPACTIVE 61 ",
      " 63  +IFNOTYAPPERROR 72 ",
      " 64  DISC",
      " 65  DELAY 60 ",
      " 66  CONNECT BBSNODE",
      " 67  DELAY 20 ",
      " 68  DELAY 60 ",
      " 71  +GOTO 60 ",
      "5000 DISC"}},
    {"ReconnNoPromptFbb",
     [](MacroSettings& s) { s.reconnectOnError = s.fbbDos = 1; },
     {":AYAPP 2",
      "2 CONNECT BBSNODE",
      "3 DELAY 20 ",
      "7 +SAY D",
      "8 DELAY 60 ",
      " 30  +SAY YU A.ZIP",
      " 31  DELAY 60 ",
      " 32  +IFYAPPACTIVE 31 ",
      " 33  +IFNOTYAPPERROR 42 ",
      " 34  DISC",
      " 35  DELAY 60 ",
      " 36  CONNECT BBSNODE",
      " 37  DELAY 20 ",
      " 38  DELAY 60 ",
      " 39  +SAY D",
      " 40  DELAY 60 ",
      " 41  +GOTO 30 ",
      " 60  +SAY YU B.ZIP",
      " 61  DELAY 60 ",
      " 62  +IFYAPPACTIVE 61 ",
      " 63  +IFNOTYAPPERROR 72 ",
      " 64  DISC",
      " 65  DELAY 60 ",
      " 66  CONNECT BBSNODE",
      " 67  DELAY 20 ",
      " 68  DELAY 60 ",
      " 69  +SAY D",
      " 70  DELAY 60 ",
      " 71  +GOTO 60 ",
      "5000 DISC"}},
    {"RetryAndReconn",
     [](MacroSettings& s) { s.retryOnError = s.reconnectOnError = s.promptRecognition = 1; },
     {":AYAPP 2",
      "2 CONNECT BBSNODE",
      "3 DELAY 20 ",
      "6 +WAITSTRING 60 (5000) >",
      " 30  +SAY YU A.ZIP",
      " 31  +WAITSTRING 60 ( 31 ) >",
      " 33  +IFYAPPERROR 30 ",
      " 33  +IFNOTYAPPERROR 42 ",
      " 34  DISC",
      " 35  DELAY 60 ",
      " 36  CONNECT BBSNODE",
      " 37  DELAY 20 ",
      " 38  +WAITSTRING 60 ( 38 ) >",
      " 41  +GOTO 30 ",
      " 60  +SAY YU B.ZIP",
      " 61  +WAITSTRING 60 ( 61 ) >",
      " 63  +IFYAPPERROR 60 ",
      " 63  +IFNOTYAPPERROR 72 ",
      " 64  DISC",
      " 65  DELAY 60 ",
      " 66  CONNECT BBSNODE",
      " 67  DELAY 20 ",
      " 68  +WAITSTRING 60 ( 68 ) >",
      " 71  +GOTO 60 ",
      "5000 DISC"}},
    {"ConnPromptFbb",
     [](MacroSettings& s) { s.oneConnPerFile = s.promptRecognition = s.fbbDos = 1; },
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "6 +WAITSTRING 60 (5000) >", "7 +SAY D",
      "8 +WAITSTRING 60 (8) DOS>", " 30  +SAY YU A.ZIP", " 31  +WAITSTRING 60 ( 31 ) DOS>",
      " 42  DISC", " 43  DELAY 60 ", " 44  CONNECT BBSNODE", " 45  DELAY 20 ",
      " 46  +WAITSTRING 60 ( 46 ) >", " 47  +SAY D", " 48  +WAITSTRING 60 ( 48 ) DOS>",
      " 60  +SAY YU B.ZIP", " 61  +WAITSTRING 60 ( 61 ) DOS>", "5000 DISC"}},
    {"ConnNoPromptNoFbb",
     [](MacroSettings& s) { s.oneConnPerFile = 1; },
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "8 DELAY 60 ", " 30  +SAY YU A.ZIP",
      " 31  DELAY 60 ", " 32  +IFYAPPACTIVE 31 ", " 42  DISC", " 43  DELAY 60 ",
      " 44  CONNECT BBSNODE", " 45  DELAY 20 ", " 46  DELAY 60 ", " 60  +SAY YU B.ZIP",
      " 61  DELAY 60 ", " 62  +IFYAPPACTIVE 61 ", "5000 DISC"}},
    {"ConnNoPromptFbb",
     [](MacroSettings& s) { s.oneConnPerFile = s.fbbDos = 1; },
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "7 +SAY D", "8 DELAY 60 ",
      " 30  +SAY YU A.ZIP", " 31  DELAY 60 ", " 32  +IFYAPPACTIVE 31 ", " 42  DISC",
      " 43  DELAY 60 ", " 44  CONNECT BBSNODE", " 45  DELAY 20 ", " 46  DELAY 60 ", " 47  +SAY D",
      " 48  DELAY 60 ", " 60  +SAY YU B.ZIP", " 61  DELAY 60 ", " 62  +IFYAPPACTIVE 61 ",
      "5000 DISC"}},
    {"Password",
     [](MacroSettings& s) { s.sendPassword = s.promptRecognition = 1; },
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ",
      "4 +WAITSTRING 60 (5000) Password:", "5 +PASSWORD", "6 +WAITSTRING 60 (5000) >",
      " 30  +SAY YU A.ZIP", " 31  +WAITSTRING 60 ( 31 ) >", " 60  +SAY YU B.ZIP",
      " 61  +WAITSTRING 60 ( 61 ) >", "5000 DISC"}},
    {"Unproto",
     [](MacroSettings& s) { s.unproto = s.promptRecognition = 1; },
     {":AYAPP 2", "1 UL D", "2 CONNECT BBSNODE", "3 DELAY 20 ", "6 +WAITSTRING 60 (5000) >",
      " 30  +SAY YU A.ZIP", " 31  +WAITSTRING 60 ( 31 ) >", " 60  +SAY YU B.ZIP",
      " 61  +WAITSTRING 60 ( 61 ) >", "5000 DISC", "5001 UL E"}},
    {"BothRemovals",
     [](MacroSettings& s) { s.removeFromCron = s.removeFromMacro = s.promptRecognition = 1; },
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "6 +WAITSTRING 60 (5000) >",
      " 30  +SAY YU A.ZIP", " 31  +WAITSTRING 60 ( 31 ) >", " 60  +SAY YU B.ZIP",
      " 61  +WAITSTRING 60 ( 61 ) >", "5000 DISC", "5002 RUN OSPRIND TSTHOST.CRN AYAPP",
      "5003 RUN OSPRIND TSTHOST.MAC :AYAPP"}},
    // A grayed box (2) counts as off: the block gets its delay lines, as with a clear box.
    {"GrayedPrompt",
     [](MacroSettings& s) { s.promptRecognition = 2; },
     {":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "8 DELAY 60 ", " 30  +SAY YU A.ZIP",
      " 31  DELAY 60 ", " 32  +IFYAPPACTIVE 31 ", " 60  +SAY YU B.ZIP", " 61  DELAY 60 ",
      " 62  +IFYAPPACTIVE 61 ", "5000 DISC"}},
};

INSTANTIATE_TEST_SUITE_P(, MacroOpts, testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Number fields for zero positive and negative.
TEST(MacroBlock, NumberFieldsZeroPositive) {
  struct Case {
    int seconds, delay;
    std::string delayLine, waitLine, itemDelay;
  };
  const Case cases[] = {
      {60, 20, "3 DELAY 20 ", "6 +WAITSTRING 60 (5000) >", " 31  DELAY 60 "},
      {0, 0, "3 DELAY 0 ", "6 +WAITSTRING 0 (5000) >", " 31  DELAY 0 "},
      {-7, -5, "3 DELAY-5 ", "6 +WAITSTRING-7 (5000) >", " 31  DELAY-7 "},
  };
  for (const auto& c : cases) {
    MacroSettings s = twoItemBase();
    s.seconds = c.seconds;
    s.delay = c.delay;
    s.reconnectOnError = 1;
    const Lines off = blockOf(s, {kMark + " A.ZIP"});
    EXPECT_EQ(off[2], c.delayLine);
    EXPECT_EQ(off[3], "8 DELAY" + c.itemDelay.substr(10));
    EXPECT_EQ(off[5], c.itemDelay);
    EXPECT_EQ(off[11], " 37  DELAY" + c.delayLine.substr(7));
    s.promptRecognition = 1;
    EXPECT_EQ(blockOf(s, {kMark + " A.ZIP"})[3], c.waitLine);
  }
}

// Empty prompts still write their whole lines.
TEST(MacroBlock, EmptyPromptsStillWrite) {
  MacroSettings s = twoItemBase();
  s.bbsPrompt = "";
  s.dosPrompt = "   ";
  s.passwordPrompt = "";
  s.promptRecognition = s.fbbDos = s.sendPassword = 1;
  const Lines block = blockOf(s, {kMark + " A.ZIP"});
  EXPECT_EQ(block,
            (Lines{":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "4 +WAITSTRING 60 (5000) ",
                   "5 +PASSWORD", "6 +WAITSTRING 60 (5000) ", "7 +SAY D", "8 +WAITSTRING 60 (8) ",
                   " 30  +SAY YU A.ZIP", " 31  +WAITSTRING 60 ( 31 ) ", "5000 DISC"}));
}

// Texts trimmed or taken as typed.
TEST(MacroBlock, TextsTrimmedOrTakenTyped) {
  MacroSettings s = twoItemBase();
  s.typedName = "ayapp  ";
  s.channel = "2  ";
  s.bbs = "BBSNODE ";
  s.command = "YU ";
  s.bbsPrompt = "> ";
  s.promptRecognition = s.removeFromCron = s.removeFromMacro = 1;
  EXPECT_EQ(
      blockOf(s, {kMark + " A.ZIP"}),
      (Lines{":ayapp 2", "2 CONNECT BBSNODE ", "3 DELAY 20 ", "6 +WAITSTRING 60 (5000) >",
             " 30  +SAY YU  A.ZIP", " 31  +WAITSTRING 60 ( 31 ) >", "5000 DISC",
             "5002 RUN OSPRIND TSTHOST.CRN ayapp  ", "5003 RUN OSPRIND TSTHOST.MAC :ayapp  "}));
  EXPECT_EQ(cronEntry("02:30", s.typedName), "* 02:30 AYAPP");
}

// Leading spaces of the name stay.
TEST(MacroBlock, LeadingSpacesNameStay) {
  MacroSettings s = twoItemBase();
  s.typedName = " x";
  EXPECT_EQ(headerLine(s), ": x 2");
  EXPECT_EQ(macroNameUpper(s.typedName), " X");
}

TEST(MacroBlock, PositionsCountEveryItem) {
  MacroSettings s = twoItemBase();
  s.promptRecognition = 1;
  const Lines block = blockOf(s, {"  OLD1.ZIP", "  OLD2.ZIP", kMark + " NEW.ZIP"});
  EXPECT_EQ(block,
            (Lines{":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ", "6 +WAITSTRING 60 (5000) >",
                   " 90  +SAY YU NEW.ZIP", " 91  +WAITSTRING 60 ( 91 ) >", "5000 DISC"}));
}

// No marked item leaves header opening and closing.
TEST(MacroBlock, NoMarkedItemLeavesHeader) {
  MacroSettings s = twoItemBase();
  s.unproto = s.removeFromMacro = 1;
  EXPECT_EQ(blockOf(s, {"  A.ZIP", "  B.ZIP"}),
            (Lines{":AYAPP 2", "1 UL D", "2 CONNECT BBSNODE", "3 DELAY 20 ", "8 DELAY 60 ",
                   "5000 DISC", "5001 UL E", "5003 RUN OSPRIND TSTHOST.MAC :AYAPP"}));
}

// Next connection group is decided against the lists last item.
TEST(MacroBlock, NextConnectionGroup) {
  MacroSettings s = twoItemBase();
  s.oneConnPerFile = s.promptRecognition = 1;
  const Lines block = blockOf(s, {kMark + " A.ZIP", kMark + " B.ZIP", "  C.ZIP"});
  EXPECT_EQ(block, (Lines{":AYAPP 2", "2 CONNECT BBSNODE", "3 DELAY 20 ",
                          "6 +WAITSTRING 60 (5000) >", " 30  +SAY YU A.ZIP",
                          " 31  +WAITSTRING 60 ( 31 ) >", " 42  DISC", " 43  DELAY 60 ",
                          " 44  CONNECT BBSNODE", " 45  DELAY 20 ", " 46  +WAITSTRING 60 ( 46 ) >",
                          " 60  +SAY YU B.ZIP", " 61  +WAITSTRING 60 ( 61 ) >", " 72  DISC",
                          " 73  DELAY 60 ", " 74  CONNECT BBSNODE", " 75  DELAY 20 ",
                          " 76  +WAITSTRING 60 ( 76 ) >", "5000 DISC"}));
}

// High positions are numbered as whole numbers.
TEST(MacroBlock, HighPositionsNumbered) {
  MacroSettings s = twoItemBase();
  s.oneConnPerFile = s.fbbDos = s.promptRecognition = 1;
  Lines lines;
  writeItemLines(s, kLastNumberablePosition, "X", false,
                 [&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(lines.front(), " 32730  +SAY YU X");
  EXPECT_EQ(lines.back(), " 32748  +WAITSTRING 60 ( 32748 ) DOS>");
}

TEST(TransferItem, MarkAndFileText) {
  struct Case {
    std::string item;
    bool marked;
    std::string fileText;
  };
  const Case cases[] = {
      {kMark + " FILE.ZIP", true, "FILE.ZIP"},
      {kMark + " C:\\UP\\FILE.ZIP 917 remark", true, "C:\\UP\\FILE.ZIP "},
      {kMark + "  FILE.ZIP", true, " "},
      {"  OLD.ZIP", false, "OLD.ZIP"},
      {kMark + " ", true, ""},
      {kMark, true, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isMarkedItem(c.item), c.marked) << c.item;
    EXPECT_EQ(itemFileText(c.item), c.fileText) << c.item;
  }
}

TEST(CronEntry, TimeAndName) {
  EXPECT_EQ(cronEntry("02:30", "ayapp"), "* 02:30 AYAPP");
  EXPECT_EQ(cronEntry("2:30 ", "AYAPP"), "* 2:30  AYAPP");
  EXPECT_EQ(cronEntry("   ", "ayapp "), "AYAPP");
  EXPECT_EQ(cronEntry("", "caf\x82"), "CAF\x90");  // é upper-cased to É
}

// First marked position beyond the numbers.
TEST(ItemLimit, FirstMarkedPosition) {
  std::vector<std::string> items(1200, "  UNMARKED");
  const auto itemAt = [&](int p) -> std::string_view { return items.at(p - 1); };
  EXPECT_EQ(firstUnnumberablePosition(1200, itemAt), 0);
  items[kLastNumberablePosition - 1] = kMark + " LAST.ZIP";
  EXPECT_EQ(firstUnnumberablePosition(1200, itemAt), 0);
  items[1150 - 1] = kMark + " FAR.ZIP";
  items[1199] = kMark + " FARTHER.ZIP";
  EXPECT_EQ(firstUnnumberablePosition(1200, itemAt), 1150);
}

}  // namespace
}  // namespace quelmar
