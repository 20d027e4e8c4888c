// Bad input: host files and list files with NUL bytes, bytes 0x80-0xFF, lone CRs and LFs,
// Unix line ends, lines of a megabyte, no line end at all, only a Ctrl-Z; QUELMAR.CFG files
// that are short, long, binary or hold huge numbers. Nothing may crash or trip a sanitizer, and what comes out
// must follow the line rules (written out on their own in reference_rules.h).
#include <random>

#include "form_faults.h"

namespace {

using namespace faults;
using namespace std::string_literals;

const std::string kMegaLine(1024 * 1024, 'M');

struct BadText {
  const char* name;
  std::string bytes;
};
void PrintTo(const BadText& text, std::ostream* out) { *out << text.name; }

std::string allHighBytes() {
  std::string text = ":AYAPP 1\r\n";
  for (int b = 0x80; b <= 0xFF; ++b) text += static_cast<char>(b);
  return text + "\r\n:\x82LTRA 1\r\n\xFB \xE0\r\n";
}

const std::vector<BadText>& badTexts() {
  static const std::vector<BadText> texts = {
      {"Nul", "; a\0b\r\n:AYAPP 1\r\n\0\r\n:OTHER\0 1\r\n2 X\0\r\n\0"s},
      {"HighBytes", allHighBytes()},
      {"LoneCrAndLf", ":OTHER 1\n2 A\r3 B\n\r:AYAPP 1\r\r\n\n\r4 C\n"},
      {"LoneLfAfterCr", ":OTHER 1\r\n2 A\n:AYAPP 1\n3 B\r\n:AYAPP 2\r4 C\n"},
      {"UnixText", ":AYAPP 1\n1 UL D\n:OTHER 2\n1 X\n* 02:30 AYAPP\n* 03:00 OTHER\n"},
      {"MegabyteLines", ":OTHER 1\r\n" + kMegaLine + "\r\n:AYAPP 1\r\n" + kMegaLine + "\r\n:LAST\r\n" + kMegaLine},
      {"NoLineEnd", ":AYAPP 1 2 CONNECT X 5000 DISC"},
      {"OnlyCtrlZ", "\x1A"},
      {"CtrlZInside", ":OTHER 1\r\n2 X\r\n\x1A:AYAPP 1\r\n"},
      {"Empty", ""},
      {"CrOnly", "\r\r\r"},
  };
  return texts;
}

class BadHost : public ::testing::TestWithParam<BadText> {};

// Osprind keeps what the rules keep.
TEST_P(BadHost, Osprind) {
  const std::string& bytes = GetParam().bytes;
  const std::vector<std::string> lines = referenceLines(bytes);
  ScratchDir dir("bad-osprind");
  writeBytes(dir / "TSTHOST.MAC", bytes);
  writeBytes(dir / "TSTHOST.CRN", bytes);

  RunResult run = runOsprind(dir.path(), {"TSTHOST.MAC", ":ayapp"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out, kBanner);
  EXPECT_EQ(readBytes(dir / "TSTHOST.MAC"), joinCrLf(keptMacroLines(lines, "AYAPP")));

  run = runOsprind(dir.path(), {"tsthost.crn", "AYAPP"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(readBytes(dir / "TSTHOST.CRN"),  // found whatever the case of the argument
            joinCrLf(keptCronLines(lines, "AYAPP")));
  EXPECT_FALSE(faults::exists(dir / "File.Tmp"));
}

INSTANTIATE_TEST_SUITE_P(, BadHost, ::testing::ValuesIn(badTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

// QUELMAR on the same texts: as TSTHOST.MAC and TSTHOST.CRN of "Create &Macro" (for a macro
// name that none of them holds, so that nothing is asked), in the viewer, and as a list file.
class BadForm : public FaultForm, public ::testing::WithParamInterface<BadText> {
 protected:
  void SetUp() override {
    CfgSettings s = defaultSettings();
    s.values[CfgTxTimeCheck] = 1;
    s.texts[CfgYappTime] = "02:30";
    s.texts[CfgNomeMacro] = "NEWMAC";
    ASSERT_TRUE(loadForm(cfgBytes(s)));
    form.List1.AddItem("\xFB FILE1.ZIP");
  }
};

// Create macro copies every line as read.
TEST_P(BadForm, Create) {
  const std::string& bytes = GetParam().bytes;
  writeBytes("TSTHOST.MAC", "");
  writeBytes("TSTHOST.CRN", "");
  call([&] { form.CmdCreate_Click(); });
  ASSERT_FALSE(app.ended());
  const std::string block = readBytes("TSTHOST.MAC").value_or("");
  const std::string entry = readBytes("TSTHOST.CRN").value_or("");
  ASSERT_EQ(entry, "* 02:30 NEWMAC\r\n");

  writeBytes("TSTHOST.MAC", bytes);
  writeBytes("TSTHOST.CRN", bytes);
  call([&] { form.CmdCreate_Click(); });
  ASSERT_FALSE(app.ended());
  EXPECT_EQ(screen.pending(), 0u);
  const std::string copied = joinCrLf(referenceLines(bytes));
  EXPECT_EQ(readBytes("TSTHOST.MAC"), copied + block);
  EXPECT_EQ(readBytes("TSTHOST.CRN"), copied + entry);
}

// Opened and saved without edits, a file comes back as its lines with CR LF line ends; the
// viewer takes texts of any length, megabyte lines included.
// Viewer shows and saves the lines.
TEST_P(BadForm, Viewer) {
  const std::string& bytes = GetParam().bytes;
  const std::vector<std::string> lines = referenceLines(bytes);
  writeBytes("TSTHOST.MAC", bytes);
  call([&] { form.CmdFile_Click(); });
  ASSERT_FALSE(app.ended()) << screenText();
  const std::string shown = joinCrLf(lines);
  EXPECT_EQ(form.File.Text(), shown.substr(0, shown.empty() ? 0 : shown.size() - 2));
  screen.key(forms::Key::F2, forms::ShiftCtrl);
  pump();
  ASSERT_FALSE(app.ended()) << screenText();
  EXPECT_EQ(readBytes("TSTHOST.MAC"), lines.empty() ? "\r\n" : shown);
}

// Load file takes each line or shows the message.
TEST_P(BadForm, Load) {
  const std::string& bytes = GetParam().bytes;
  const std::vector<std::string> lines = referenceLines(bytes);
  writeBytes("work/BAD.LST", bytes);
  screen.type("BAD.LST\r\\UP\\\r");
  bool tooLong = false;
  for (const auto& line : lines) tooLong = tooLong || line.size() + 6 > 32767;
  if (tooLong) screen.key(forms::Key::Return);  // OK on the message
  call([&] { form.CmdLoad_Click(); });
  ASSERT_FALSE(app.ended());
  EXPECT_EQ(screen.pending(), 0u) << "the message was " << (tooLong ? "not shown" : "shown");
  std::size_t expectedItems = 1;
  for (const auto& line : lines) {
    if (line.size() + 6 > 32767) break;
    ASSERT_LT(expectedItems, static_cast<std::size_t>(form.List1.ListCount()));
    EXPECT_EQ(form.List1.List(static_cast<int>(expectedItems)), "  \\UP\\" + line);
    ++expectedItems;
  }
  EXPECT_EQ(static_cast<std::size_t>(form.List1.ListCount()), expectedItems);
}

INSTANTIATE_TEST_SUITE_P(, BadForm, ::testing::ValuesIn(badTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

// QUELMAR.CFG
class BadConfig : public FaultForm {
 protected:
  // Every check-box value is 0, 1 or 2, and retry and reconnect are not both on.
  void expectSaneValues() {
    for (const forms::CheckBox* box :
         {&form.UnprotoCheck, &form.ConnCheck, &form.TxTimeCheck, &form.FbbDosCheck, &form.ErrCheck,
          &form.RiconnCheck, &form.PromptCheck, &form.CrnCheck, &form.MacCheck, &form.PassTx})
      EXPECT_TRUE(box->Value() >= 0 && box->Value() <= 2) << box->Name() << " " << box->Value();
    EXPECT_FALSE(form.ErrCheck.Value() == 1 && form.RiconnCheck.Value() == 1);
  }
};

// Short or empty file ends with input past end.
TEST_F(BadConfig, ShortOrEmptyFile) {
  for (const std::string& cfg : {std::string(""), std::string(" 1 \r\n 0 \r\n 1 \r\n"),
                                defaultCfg().substr(0, defaultCfg().size() - 4), std::string("\x1A"),
                                std::string(" 1 \r\n\x1A 1 \r\n")}) {
    forms::HeadlessBackend headless;
    forms::Application application(headless);
    Form1 fresh(application);
    writeBytes("QUELMAR.CFG", cfg);
    EXPECT_FALSE(application.load(fresh));
    EXPECT_EQ(application.exitStatus(), 1);
    EXPECT_EQ(headless.row(0).rfind("Input past end of file", 0), 0u) << headless.row(0);
  }
}

// Long file reads its twenty lines.
TEST_F(BadConfig, LongFileReadsTwenty) {
  CfgSettings s = defaultSettings();
  s.values[CfgPassTx] = 1;
  ASSERT_TRUE(loadForm(cfgBytes(s) + kMegaLine + "\r\n" + std::string(50000, '\r')));
  EXPECT_EQ(form.PassTx.Value(), 1);
  EXPECT_EQ(form.Ritardo.Text(), "20");
}

TEST_F(BadConfig, HugeAndOddNumbers) {
  const std::string cfg = std::string("99999999999999999999999999999999999999999999999999\r\n") +
                          std::string(400, '9') + "\r\n" + "-1\r\n" + "1.5\r\n" + "2.5\r\n" + "0.5\r\n" +
                          "3\r\n" + "1e40\r\n" + "0.0000000000000000000000000000000000000000000000001\r\n" +
                          "abc\r\n" + kMegaLine + "\r\n\r\nYU\r\nbbs\r\n\r\n\r\n\r\nmac\r\n1e9\r\n-99999999\r\n";
  ASSERT_TRUE(loadForm(cfg));
  EXPECT_EQ(form.UnprotoCheck.Value(), 0);
  EXPECT_EQ(form.ConnCheck.Value(), 0);
  EXPECT_EQ(form.TxTimeCheck.Value(), 0);
  EXPECT_EQ(form.FbbDosCheck.Value(), 2);
  EXPECT_EQ(form.ErrCheck.Value(), 2);
  EXPECT_EQ(form.RiconnCheck.Value(), 0);
  EXPECT_EQ(form.PromptCheck.Value(), 0);
  EXPECT_EQ(form.CrnCheck.Value(), 1);  // no exponents: "1e40" is the number 1
  EXPECT_EQ(form.MacCheck.Value(), 0);
  EXPECT_EQ(form.PassTx.Value(), 0);
  expectSaneValues();
  EXPECT_EQ(form.YappTime.Text(), kMegaLine);
  EXPECT_EQ(form.BBS.Text(), "BBS");
  EXPECT_EQ(form.NomeMacro.Text(), "MAC");

  // Numbers the host cannot take are refused by "Create &Macro" without touching a file.
  form.List1.AddItem("\xFB A.ZIP");
  screen.key(forms::Key::Return);
  call([&] { form.CmdCreate_Click(); });
  EXPECT_FALSE(app.ended());
  EXPECT_FALSE(faults::exists("TSTHOST.MAC"));
}

// Binary files load or end with input past end.
TEST_F(BadConfig, BinaryFilesLoad) {
  std::mt19937 random(testSeed());
  int loaded = 0;
  for (int round = 0; round < 300; ++round) {
    std::string cfg(std::uniform_int_distribution<int>(0, 400)(random), '\0');
    // Mostly random bytes, with CRs often enough that twenty lines can come together.
    for (char& c : cfg) {
      const int pick = std::uniform_int_distribution<int>(0, 9)(random);
      c = pick == 0 ? '\r' : pick == 1 ? ' ' : static_cast<char>(random());
    }
    writeBytes("QUELMAR.CFG", cfg);
    forms::HeadlessBackend headless;
    forms::Application application(headless);
    Form1 fresh(application);
    if (application.load(fresh)) {
      ++loaded;
      for (const forms::CheckBox* box : {&fresh.UnprotoCheck, &fresh.ErrCheck, &fresh.RiconnCheck, &fresh.PassTx})
        EXPECT_TRUE(box->Value() >= 0 && box->Value() <= 2);
      EXPECT_FALSE(fresh.ErrCheck.Value() == 1 && fresh.RiconnCheck.Value() == 1);
      EXPECT_EQ(fresh.BBS.Text().find('\r'), std::string::npos);
      EXPECT_EQ(fresh.NomeMacro.Text().find('\0'), std::string::npos);
      application.show(fresh);
      // What was loaded saves and loads back as the same values and texts.
      application.dispatch([&] { fresh.CmdSavecfg_Click(); });
      forms::HeadlessBackend again;
      forms::Application reloaded(again);
      Form1 second(reloaded);
      ASSERT_TRUE(reloaded.load(second)) << again.row(0);
      EXPECT_EQ(second.PassTx.Value(), fresh.PassTx.Value());
      EXPECT_EQ(second.Ritardo.Text(), fresh.Ritardo.Text());
      EXPECT_EQ(second.Combo1.Text(), fresh.Combo1.Text());
    } else {
      EXPECT_EQ(application.exitStatus(), 1);
      EXPECT_EQ(headless.row(0).rfind("Input past end of file", 0), 0u) << headless.row(0);
    }
  }
  std::printf("binary QUELMAR.CFG: %d of 300 loaded\n", loaded);
  EXPECT_GT(loaded, 0);
}

}  // namespace
