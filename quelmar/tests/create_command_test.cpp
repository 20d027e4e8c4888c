// `quelmar create`: the same settings and list give the same host files as the form's button;
// the answers, the dry run, the refusals and the file errors give their status and output and
// leave the station as it was wherever nothing may be written.
#include "create_command.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "command_text.h"
#include "form_fixture.h"
#include "string_output.h"

namespace {

const std::string kMark = "\xFB";  // "√"
const std::string kOldMac =
    "; stazione\r\n:AYAPP 1\r\n2 CONNECT OLD\r\n5000 DISC\r\n:OTHER 2\r\n5000 DISC\r\n";
const std::string kOtherMac = "; stazione\r\n:OTHER 2\r\n5000 DISC\r\n";
const std::string kOldCron = "* 01:00 AYAPP\r\n* 03:00 OTHER\r\n";

// The block of the default settings for A.ZIP and B.ZIP.
const std::string kNewBlock =
    ":AYAPP 1\r\n"
    "2 CONNECT IW0BBS\r\n"
    "3 DELAY 20 \r\n"
    "6 +WAITSTRING 60 (5000) >\r\n"
    " 30  +SAY YU A.ZIP\r\n"
    " 31  +WAITSTRING 60 ( 31 ) >\r\n"
    " 60  +SAY YU B.ZIP\r\n"
    " 61  +WAITSTRING 60 ( 61 ) >\r\n"
    "5000 DISC\r\n";

struct Result {
  int status;
  std::string out;
  std::string err;
};

class CreateCommand : public FormFixture {
 protected:
  CreateCommand() {
    // the rehearsal's temporary folders go here, where a test can see that none is left
    const char* old = std::getenv("TMPDIR");
    if (old) oldTmp_ = old;
    std::filesystem::create_directory(dir() / "tmp");
    setenv("TMPDIR", (dir() / "tmp").c_str(), 1);
  }
  ~CreateCommand() override {
    if (oldTmp_)
      setenv("TMPDIR", oldTmp_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

  // A station folder with QUELMAR.CFG, the two host files and a list file of the work folder.
  void station(const std::string& mac = kOldMac, const std::string& cron = kOldCron,
               const CfgSettings& settings = defaultSettings()) {
    writeFile("QUELMAR.CFG", cfgBytes(settings));
    writeFile("TSTHOST.MAC", mac);
    writeFile("TSTHOST.CRN", cron);
    writeFile("work/WEEKLY.LST", "B.ZIP\r\nC.ZIP\r\n");
  }

  static Result command(const std::vector<std::string>& args,
                        dostext::Charset console = dostext::Charset::Utf8) {
    StringOutput out(console), err(console);
    const int status = runCreateCommand(args, quelmar::linuxHelp(), out, err);
    return {status, out.str(), err.str()};
  }

  // Every file under the current folder with its bytes, the rehearsal's folder included.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
      all[entry.path().string()] = entry.is_regular_file() ? readFile(entry.path()) : "<dir>";
    return all;
  }

  // Runs the command and checks that it wrote no file at all (and, unless it is a dry run,
  // nothing on standard output).
  Result writesNothing(const std::vector<std::string>& args, bool dryRun = false) {
    const auto before = files();
    Result result = command(args);
    EXPECT_EQ(files(), before) << result.err;
    if (!dryRun) {
      EXPECT_EQ(result.out, "");
    }
    return result;
  }

 private:
  std::optional<std::string> oldTmp_;
};

// ---- the form and the command write the same files ----

struct ParityCase {
  const char* name;
  std::function<void(CfgSettings&)> settings;
  std::vector<std::string> options;    // for the command
  std::function<void(Form1&)> onForm;  // the same, done on the form
};

const ParityCase kParityCases[] = {
    {"AllOff", [](CfgSettings& s) { s.values[CfgPromptCheck] = 0; }, {}, {}},
    {"PromptOnFbbOff", [](CfgSettings&) {}, {}, {}},
    {"PromptOnFbbOn", [](CfgSettings& s) { s.values[CfgFbbDosCheck] = 1; }, {}, {}},
    {"PromptOffFbbOn",
     [](CfgSettings& s) {
       s.values[CfgPromptCheck] = 0;
       s.values[CfgFbbDosCheck] = 1;
     },
     {},
     {}},
    {"Retry", [](CfgSettings& s) { s.values[CfgErrCheck] = 1; }, {}, {}},
    {"ReconnPromptFbb",
     [](CfgSettings& s) { s.values[CfgRiconnCheck] = s.values[CfgFbbDosCheck] = 1; },
     {},
     {}},
    {"ReconnNoPromptNoFbb",
     [](CfgSettings& s) {
       s.values[CfgRiconnCheck] = 1;
       s.values[CfgPromptCheck] = 0;
     },
     {},
     {}},
    {"ReconnNoPromptFbb",
     [](CfgSettings& s) {
       s.values[CfgRiconnCheck] = s.values[CfgFbbDosCheck] = 1;
       s.values[CfgPromptCheck] = 0;
     },
     {},
     {}},
    {"ConnPromptFbb",
     [](CfgSettings& s) { s.values[CfgConnCheck] = s.values[CfgFbbDosCheck] = 1; },
     {},
     {}},
    {"ConnNoPromptNoFbb",
     [](CfgSettings& s) {
       s.values[CfgConnCheck] = 1;
       s.values[CfgPromptCheck] = 0;
     },
     {},
     {}},
    {"Password", [](CfgSettings& s) { s.values[CfgPassTx] = 1; }, {}, {}},
    {"Unproto", [](CfgSettings& s) { s.values[CfgUnprotoCheck] = 1; }, {}, {}},
    {"GrayedPrompt", [](CfgSettings& s) { s.values[CfgPromptCheck] = 2; }, {}, {}},
    {"BothRemovalsInCfg",
     [](CfgSettings& s) { s.values[CfgCrnCheck] = s.values[CfgMacCheck] = 1; },
     {},
     {}},
    {"BothRemovalsByOnce",
     [](CfgSettings&) {},
     {"--once"},
     [](Form1& f) {
       f.CrnCheck.SetValue(1);
       f.MacCheck.SetValue(1);
     }},
    {"TimedInCfg",
     [](CfgSettings& s) {
       s.values[CfgTxTimeCheck] = 1;
       s.texts[CfgYappTime] = "04:15";
     },
     {},
     {}},
    {"TimedByAt",
     [](CfgSettings&) {},
     {"--at", "02:30"},
     [](Form1& f) {
       f.YappTime.SetText("02:30");
       f.TxTimeCheck.SetValue(1);
     }},
    {"MacroByOption",
     [](CfgSettings& s) {
       s.values[CfgTxTimeCheck] = 1;
       s.texts[CfgYappTime] = "04:15";
     },
     {"--macro", "other"},
     [](Form1& f) { f.NomeMacro.SetText("other"); }},
};

void PrintTo(const ParityCase& c, std::ostream* os) { *os << c.name; }

class Parity : public CreateCommand, public testing::WithParamInterface<ParityCase> {
 protected:
  // The station in `folder`; the function runs there.
  void inStation(const std::string& folder, const std::function<void()>& run) {
    std::filesystem::create_directory(folder);
    std::filesystem::current_path(folder);
    CfgSettings settings = defaultSettings();
    GetParam().settings(settings);
    station(kOldMac, kOldCron, settings);
    run();
    std::filesystem::current_path("..");
  }
};

// Command writes what the button writes.
TEST_P(Parity, AsButton) {
  const ParityCase& c = GetParam();
  inStation("form", [&] {
    forms::HeadlessBackend keys;
    forms::Application formApp(keys);
    Form1 operatorForm(formApp);
    ASSERT_TRUE(formApp.load(operatorForm));
    formApp.show(operatorForm);
    if (c.onForm) c.onForm(operatorForm);
    for (const char* item : {" A.ZIP", " C:\\UP\\B.ZIP", " C:\\UP\\C.ZIP", " D.ZIP"})
      operatorForm.List1.AddItem(kMark + item);
    // Yes to every question: the older block, and the older entry of a timed transfer
    keys.type(operatorForm.TxTimeCheck.Value() == 1 ? "yy" : "y");
    formApp.dispatch([&] { operatorForm.CmdCreate_Click(); });
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_FALSE(formApp.ended());
  });
  inStation("cmd", [&] {
    std::vector<std::string> args = c.options;
    for (const char* arg :
         {"--yes", "A.ZIP", "--list", "weekly.lst", "--prefix", "C:\\UP\\", "D.ZIP"})
      args.emplace_back(arg);
    const Result result = command(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile("QUELMAR.CFG"), [] {
      CfgSettings s = defaultSettings();
      GetParam().settings(s);
      return cfgBytes(s);
    }());
  });
  const std::string mac = readFile("form/TSTHOST.MAC");
  EXPECT_NE(mac, kOldMac);
  EXPECT_EQ(readFile("cmd/TSTHOST.MAC"), mac);
  EXPECT_EQ(readFile("cmd/TSTHOST.CRN"), readFile("form/TSTHOST.CRN"));
  EXPECT_EQ(fileExists("cmd/TSTMAC.BAK"), fileExists("form/TSTMAC.BAK"));
  EXPECT_EQ(fileExists("cmd/TSTCRN.BAK"), fileExists("form/TSTCRN.BAK"));
}

INSTANTIATE_TEST_SUITE_P(, Parity, testing::ValuesIn(kParityCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- answers ----

// Yes replaces the block and the entry and says what it wrote.
TEST_F(CreateCommand, YesReplacesBoth) {
  station();
  const Result result = command({"--yes", "--at", "02:30", "A.ZIP", "B.ZIP"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "TSTHOST.MAC: macro AYAPP, 2 files\nTSTHOST.CRN: * 02:30 AYAPP\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(readFile("TSTHOST.MAC"), "; stazione\r\n:OTHER 2\r\n5000 DISC\r\n" + kNewBlock);
  EXPECT_EQ(readFile("TSTHOST.CRN"), "* 02:30 AYAPP\r\n* 03:00 OTHER\r\n");
  EXPECT_EQ(readFile("QUELMAR.CFG"), defaultCfg());
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));
  EXPECT_FALSE(fileExists("TSTCRN.BAK"));
  EXPECT_TRUE(std::filesystem::is_empty("tmp"));
}

// Without a question no answer is needed.
TEST_F(CreateCommand, NoQuestionNoAnswer) {
  station(kOtherMac, "* 03:00 OTHER\r\n");
  const Result result = command({"--at", "02:30", "A.ZIP"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "TSTHOST.MAC: macro AYAPP, 1 file\nTSTHOST.CRN: * 02:30 AYAPP\n");
  EXPECT_EQ(readFile("TSTHOST.CRN"), "* 03:00 OTHER\r\n* 02:30 AYAPP\r\n");
}

// No to the older block writes nothing.
TEST_F(CreateCommand, NoToOlderBlock) {
  station();
  const Result result = writesNothing({"--no", "A.ZIP"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "La macro non \xC3\xA9 stata creata\n");
}

// No to the older entry writes the macro and keeps the cron file.
TEST_F(CreateCommand, NoToOlderEntry) {
  station(kOtherMac);
  const Result result = command({"--no", "--at", "02:30", "A.ZIP"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "TSTHOST.MAC: macro AYAPP, 1 file\n");
  EXPECT_NE(readFile("TSTHOST.MAC"), kOtherMac);
  EXPECT_EQ(readFile("TSTHOST.CRN"), kOldCron);
}

// A question without an answer writes nothing and is shown in one line.
TEST_F(CreateCommand, QuestionWithoutAnswer) {
  struct Case {
    std::string mac;
    std::string question;
  };
  const Case cases[] = {
      {kOldMac,
       "La macro AYAPP \xC3\xA9 gia presente nel file TSTHOST.MAC. Bisogna sostituirla ?\n"},
      // the cron question comes after TSTHOST.MAC would have been rewritten: still nothing
      {kOtherMac,
       "Il comando AYAPP \xC3\xA9 presente nel file TSTHOST.CRN. Bisogna sostituirlo ?       "
       "[* 01:00 AYAPP]\n"},
  };
  for (const Case& c : cases) {
    station(c.mac);
    const Result result = writesNothing({"--at", "02:30", "A.ZIP"});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, c.question);
  }
}

// On a code page 437 console the words and the lines are code page 437.
TEST_F(CreateCommand, OnCodePage437Console) {
  station();
  const Result question = writesNothing({"A.ZIP"});
  const Result asked = command({"A.ZIP"}, dostext::Charset::Cp437);
  EXPECT_EQ(asked.status, question.status);
  EXPECT_EQ(asked.err,
            "La macro AYAPP \x82 gia presente nel file TSTHOST.MAC. Bisogna sostituirla ?\n");
  const Result run = command({"--macro", "PROVA\x82", "A.ZIP\t"}, dostext::Charset::Cp437);
  EXPECT_EQ(run.status, 1) << "a control character cannot be typed into the file box";
  const Result made = command({"--macro", "PROVA\x82", "A.ZIP"}, dostext::Charset::Cp437);
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "TSTHOST.MAC: macro PROVA\x82, 1 file\n");
  EXPECT_NE(readFile("TSTHOST.MAC").find(":PROVA\x82 1\r\n"), std::string::npos);
}

// A form text is one line that acts on no console.
TEST(ConsoleLine, OneInertLine) {
  const std::string text = "A\x82\rB\tC\x07\x1A\x1B[2J\x01";
  EXPECT_EQ(quelmar::consoleLine(StringOutput(dostext::Charset::Cp437), text),
            "A\x82 B?C???[2J\x01");
  EXPECT_EQ(quelmar::consoleLine(StringOutput(), text), quelmar::utf8LineFromCp437(text));
}

TEST(ReportFileError, Note) {
  // The error's note follows the report's line on a line of its own; the status is the number.
  StringOutput err;
  const dostext::DosError error(dostext::DosCode::PathNotFound,
                                "CmdCreate_Click: replace TSTHOST.MAC", dostext::Failure::Replace,
                                "TSTMAC.BAK holds the new TSTHOST.MAC");
  EXPECT_EQ(quelmar::reportFileError(err, error), 3);
  EXPECT_EQ(err.str(),
            "Error 3: Path not found in CmdCreate_Click: replace TSTHOST.MAC\n"
            "TSTMAC.BAK holds the new TSTHOST.MAC\n");
}

// ---- dry run ----

// Dry run prints what a run writes and writes nothing.
TEST_F(CreateCommand, DryRunPrintsWhatRun) {
  station();
  const Result dry = writesNothing({"--dry-run", "--yes", "--at", "02:30", "A.ZIP", "B.ZIP"}, true);
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, kNewBlock + "* 02:30 AYAPP\r\n");

  EXPECT_EQ(command({"--yes", "--at", "02:30", "A.ZIP", "B.ZIP"}).status, 0);
  const std::string mac = readFile("TSTHOST.MAC");
  EXPECT_EQ(mac.substr(mac.size() - kNewBlock.size()), kNewBlock);
  EXPECT_NE(readFile("TSTHOST.CRN").find("* 02:30 AYAPP\r\n"), std::string::npos);
}

// Dry run is in code page 437 and has no entry without a timed transfer.
TEST_F(CreateCommand, DryRunInCodePage437) {
  station(kOtherMac);
  const Result dry = writesNothing({"--dry-run", "--macro", "PROVA\xC3\xA9", "A.ZIP"}, true);
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out.substr(0, 11), ":PROVA\x82 1\r\n");
  EXPECT_EQ(dry.out.substr(dry.out.size() - 11), "5000 DISC\r\n");
  EXPECT_EQ(dry.out.find('*'), std::string::npos);
}

// Dry run still needs the answers.
TEST_F(CreateCommand, DryRunNeedsAnswers) {
  station();
  const Result dry = writesNothing({"--dry-run", "A.ZIP"});
  EXPECT_EQ(dry.status, 3);
  EXPECT_NE(dry.err.find("Bisogna sostituirla ?"), std::string::npos);
}

// ---- refusals and file errors ----

// The forms refusals are one line and write nothing.
TEST_F(CreateCommand, FormsRefusalsOneLine) {
  struct Case {
    const char* name;
    std::function<void(CfgSettings&)> settings;
    std::vector<std::string> args;
    std::string message;
  };
  std::vector<std::string> tooLong(1092, "F.ZIP");
  tooLong.insert(tooLong.begin(), "--yes");
  const Case cases[] = {
      {"number out of range",
       [](CfgSettings& s) { s.texts[CfgSecondi] = "40000"; },
       {"--yes", "A.ZIP"},
       "Il valore di \"Tempo medio di risp.\" \xC3\xA9 fuori dai limiti (da -32768 a 32767) : "
       "macro non creata\n"},
      {"empty list", [](CfgSettings&) {}, {"--yes"}, "Lista vuota : macro non creata\n"},
      {"list too long", [](CfgSettings&) {}, tooLong,
       "Lista troppo lunga per una sola macro : macro non creata (i file da inviare devono "
       "stare entro la posizione 1091)\n"},
      {"a name the host cannot read",
       [](CfgSettings&) {},
       {"--yes", "--macro", "my mac", "A.ZIP"},
       "Il nome della macro non pu\xC3\xB2 essere vuoto n\xC3\xA9 contenere spazi : macro non "
       "creata\n"},
      {"no such list file",
       [](CfgSettings&) {},
       {"--yes", "A.ZIP", "--list", "NONE.LST"},
       "File non trovato o file troppo lungo\n"},
  };
  for (const Case& c : cases) {
    CfgSettings settings = defaultSettings();
    c.settings(settings);
    station(kOldMac, kOldCron, settings);
    const Result result = writesNothing(c.args);
    EXPECT_EQ(result.status, 2) << c.name;
    EXPECT_EQ(result.err, c.message) << c.name;
  }
}

// Missing config is the start ups file error.
TEST_F(CreateCommand, MissingConfigStartUps) {
  station();
  std::filesystem::remove("QUELMAR.CFG");
  const Result result = writesNothing({"--yes", "A.ZIP"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "Error 2: File not found in Form1_Load: QUELMAR.CFG\n");
}

// The rehearsal reads only the block headers of TSTHOST.MAC: it must find the same headers as
// the run in the station, under the same line rules, wherever they lie.
// The rehearsal asks about the blocks the station run asks about.
TEST_F(CreateCommand, RehearsalAsksTheSame) {
  std::string plain;
  while (plain.size() < 300 * 1024) plain += " 30  +SAY YU FILE1.ZIP\r\n";
  struct Case {
    const char* name;
    std::string mac;
    bool asks;
  };
  const Case cases[] = {
      {"deep in the file", "; stazione\r\n:OTHER 2\r\n" + plain + ":ayapp 1\r\n" + plain, true},
      {"a DOS text's lone LF ends no line", "; stazione\r\n:OTHER\n:AYAPP 1\r\n5000 DISC\r\n",
       false},
      {"a Unix text's LF ends a line", "; stazione\n:OTHER\n:AYAPP 1\n", true},
  };
  for (const Case& c : cases) {
    station(c.mac, "* 03:00 OTHER\r\n");
    if (c.asks) {
      EXPECT_EQ(writesNothing({"A.ZIP"}).status, 3) << c.name;
      continue;
    }
    const Result result = command({"A.ZIP"});
    EXPECT_EQ(result.status, 0) << c.name << ": " << result.err;
    EXPECT_EQ(readFile("TSTHOST.MAC").substr(0, c.mac.size()), c.mac) << c.name;
  }
}

// Read only macro file is found by the rehearsal.
TEST_F(CreateCommand, ReadOnlyMacroFileFound) {
  station(kOtherMac);
  ASSERT_EQ(chmod("TSTHOST.MAC", 0444), 0);
  const Result result = writesNothing({"--yes", "--at", "02:30", "A.ZIP"});
  EXPECT_EQ(result.status, 5);
  EXPECT_EQ(result.err,
            "Error 5: Path/File access error in CmdCreate_Click: replace TSTHOST.MAC\n");
}

// Missing cron file stops the run before the macro file is written.
TEST_F(CreateCommand, MissingCronFileStops) {
  station(kOtherMac);
  std::filesystem::remove("TSTHOST.CRN");
  const Result result = writesNothing({"--yes", "--at", "02:30", "A.ZIP"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "Error 2: File not found in CmdCreate_Click: open TSTHOST.CRN\n");
}

// ---- the command line ----

// Bad command lines give usage and write nothing.
TEST_F(CreateCommand, BadCommandLines) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus", "A.ZIP"},
      {"--yes", "--no", "A.ZIP"},
      {"--at", "25:00", "A.ZIP"},
      {"--at", "2:30", "A.ZIP"},
      {"A.ZIP", "--macro"},
      {"--once=1", "A.ZIP"},
      {"--list", "", "A.ZIP"},
      {"--prefix", "C:\\UP\\", "A.ZIP"},         // a prefix without a list file
      {"--macro", "A\tB", "A.ZIP"},              // a control character
      {"--macro", "EURO\xE2\x82\xAC", "A.ZIP"},  // not in code page 437
      {"A\xFF.ZIP"},                             // not UTF-8
  };
  station();
  for (const auto& args : cases) {
    const Result result = writesNothing(args);
    EXPECT_EQ(result.status, 1) << args[0];
    EXPECT_NE(result.err.find("Usage: quelmar create [OPTION]... [FILE]..."), std::string::npos)
        << args[0];
  }
}

// Option values may be attached and double dash ends the options.
TEST_F(CreateCommand, AttachedValues) {
  station(kOtherMac, "");
  const Result dry = writesNothing({"--dry-run", "--at=02:30", "--macro=W", "--", "--yes"}, true);
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find(" 30  +SAY YU --yes\r\n"), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("* 02:30 W\r\n"), std::string::npos) << dry.out;
}

// Help documents every option.
TEST_F(CreateCommand, HelpTellsEveryOption) {
  const Result result = command({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  for (const char* option : {"--list NAME", "--prefix DIR", "--macro NAME", "--at HH:MM", "--once",
                             "--yes", "--no", "--dry-run", "Exit status"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

}  // namespace
