// "Create &Macro" through the headless form: the copy pass of TSTHOST.MAC and the cron pass of
// TSTHOST.CRN with scripted answers, the refusals before any file is opened, and what the
// failures leave on disk.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "form_fixture.h"

namespace {

const std::string kMark = "\xFB";  // "√"

// The block of the default settings (prompt recognition on, channel 1, IW0BBS, YU, ">", S 60,
// R 20) for FILE1.ZIP marked at position 1, position 2 unmarked, FILE3.ZIP marked at 3.
const std::string kNewBlock =
    ":AYAPP 1\r\n"
    "2 CONNECT IW0BBS\r\n"
    "3 DELAY 20 \r\n"
    "6 +WAITSTRING 60 (5000) >\r\n"
    " 30  +SAY YU FILE1.ZIP\r\n"
    " 31  +WAITSTRING 60 ( 31 ) >\r\n"
    " 90  +SAY YU FILE3.ZIP\r\n"
    " 91  +WAITSTRING 60 ( 91 ) >\r\n"
    "5000 DISC\r\n";

class CreateMacro : public FormFixture {
 protected:
  void load(const CfgSettings& settings = defaultSettings()) {
    ASSERT_TRUE(loadForm(cfgBytes(settings)));
    form.List1.AddItem(kMark + " FILE1.ZIP");
    form.List1.AddItem("  FILE2.ZIP");
    form.List1.AddItem(kMark + " FILE3.ZIP");
  }
  static CfgSettings timed(const std::string& time = "02:30") {
    CfgSettings s = defaultSettings();
    s.values[CfgTxTimeCheck] = 1;
    s.texts[CfgYappTime] = time;
    return s;
  }
  // Y or N for each question, Enter for an OK box, pushed before the run that reads them.
  void answers(const std::string& keys) {
    for (char key : keys) {
      if (key == '\r')
        screen.key(forms::Key::Return);
      else
        screen.type(std::string(1, key));
    }
  }
  // Runs the procedure; every scripted answer must have been asked for.
  void create() {
    call([&] { form.CmdCreate_Click(); });
    EXPECT_EQ(screen.pending(), 0u) << "fewer questions than answers";
  }
  // Runs the procedure with no answer scripted: it stops at its first box, which stays on the
  // screen. Returns that screen. The run is cut short, so a test does this last.
  std::string firstBox() {
    EXPECT_THROW(call([&] { form.CmdCreate_Click(); }), forms::InputEnded);
    return screenText();
  }
};

// Keeps other lines and appends the block.
TEST_F(CreateMacro, KeepsOtherLines) {
  const std::string before =
      "; stazione IW0ABC\r\n\r\n:OTHER 2\r\n1 UL D\r\n2 CONNECT X\r\n5000 DISC\r\n";
  writeFile("TSTHOST.MAC", before);
  load();
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"), before + kNewBlock);
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));
  EXPECT_FALSE(fileExists("TSTHOST.CRN"));
  EXPECT_FALSE(app.ended());
}

TEST_F(CreateMacro, EmptyOrUnendedHostFile) {
  writeFile("TSTHOST.MAC", "");
  load();
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"), kNewBlock);

  // After a first CR LF: a lone LF is text, a bare CR ends a line, the last has no line end.
  writeFile("TSTHOST.MAC", ":OTHER 1\r\n2 X\n3 Y\r5000 DISC");
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"), ":OTHER 1\r\n2 X\n3 Y\r\n5000 DISC\r\n" + kNewBlock);
}

// Written by a Linux editor: LF line ends, so the lines are lines and only AYAPP's block goes.
// Unix host file is read as lines.
TEST_F(CreateMacro, UnixHostFileReadLines) {
  writeFile("TSTHOST.MAC", ":AYAPP 1\n1 UL D\n:OTHER 2\n1 X\n");
  writeFile("TSTHOST.CRN", "* 02:30 AYAPP\n* 03:00 OTHER\n");
  load(timed("01:00"));
  answers("yy");
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"), ":OTHER 2\r\n1 X\r\n" + kNewBlock);
  EXPECT_EQ(readFile("TSTHOST.CRN"), "* 01:00 AYAPP\r\n* 03:00 OTHER\r\n");
}

// Replaced block goes and the new one comes last.
TEST_F(CreateMacro, ReplacedBlockGoes) {
  writeFile("TSTHOST.MAC",
            "; top\r\n:FIRST 1\r\n5000 DISC\r\n:ayapp 3\r\n2 CONNECT OLD\r\n5000 DISC\r\n"
            ":LAST 1\r\n5000 DISC\r\n");
  load();
  answers("y");
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"),
            "; top\r\n:FIRST 1\r\n5000 DISC\r\n:LAST 1\r\n5000 DISC\r\n" + kNewBlock);
}

// Question names the macro as typed.
TEST_F(CreateMacro, QuestionNamesMacroTyped) {
  writeFile("TSTHOST.MAC", ":AYAPP 1\r\n5000 DISC\r\n");
  load();
  form.NomeMacro.SetText("ayApp ");
  const std::string box = firstBox();
  EXPECT_NE(box.find("La macro ayApp  \x82 gia presente nel file TSTHOST.MAC."), std::string::npos)
      << box;
  EXPECT_NE(box.find("Bisogna sostituirla ?"), std::string::npos) << box;
}

// No keeps the host file and drops the work copy.
TEST_F(CreateMacro, NoKeepsHostFile) {
  const std::string before = ":AYAPP 1\r\n5000 DISC\r\n";
  writeFile("TSTHOST.MAC", before);
  load();
  answers("n\r");  // No, then OK on "La macro non é stata creata"
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"), before);
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));

  answers("n");
  EXPECT_NE(firstBox().find("La macro non \x82 stata creata"), std::string::npos);
}

// Every block of the name asks and a no to any keeps the file.
TEST_F(CreateMacro, EveryBlockNameAsks) {
  const std::string before =
      ":AYAPP 1\r\n5000 DISC\r\n:OTHER 1\r\n5000 DISC\r\n:Ayapp 2\r\n5000 DISC\r\n";
  writeFile("TSTHOST.MAC", before);
  load();
  answers("yn\r");
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"), before);
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));

  answers("yy");
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"), ":OTHER 1\r\n5000 DISC\r\n" + kNewBlock);
}

// Header test is exact in length.
TEST_F(CreateMacro, HeaderTestExactInLength) {
  writeFile("TSTHOST.MAC",
            ":AYAPP 2\r\n2 CONNECT A\r\n5000 DISC\r\n:AYAPP2 1\r\n2 CONNECT B\r\n5000 DISC\r\n"
            ":AYAP 1\r\n5000 DISC\r\n");
  load();
  answers("y");  // one question only: for :AYAPP 2
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"),
            ":AYAPP2 1\r\n2 CONNECT B\r\n5000 DISC\r\n:AYAP 1\r\n5000 DISC\r\n" + kNewBlock);
}

// Short name and items as the block needs them.
TEST_F(CreateMacro, ShortNameAndItemsBlock) {
  CfgSettings s = defaultSettings();
  s.values[CfgMacCheck] = 1;
  writeFile("TSTHOST.MAC", ":AYAPP 9\r\n5000 DISC\r\n");
  ASSERT_TRUE(loadForm(cfgBytes(s)));
  form.NomeMacro.SetText("ayapp  ");  // typed by the operator: the start-up upper-cases it
  form.List1.AddItem("  OLD.ZIP");
  form.List1.AddItem(kMark + " C:\\UP\\NEW.ZIP 917 remark");
  answers("y");
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"),
            ":ayapp 1\r\n2 CONNECT IW0BBS\r\n3 DELAY 20 \r\n6 +WAITSTRING 60 (5000) >\r\n"
            " 60  +SAY YU C:\\UP\\NEW.ZIP \r\n 61  +WAITSTRING 60 ( 61 ) >\r\n5000 DISC\r\n"
            "5003 RUN OSPRIND TSTHOST.MAC :ayapp  \r\n");
}

// No marked item writes the frame of the block.
TEST_F(CreateMacro, NoMarkedItemWritesFrame) {
  writeFile("TSTHOST.MAC", "");
  ASSERT_TRUE(loadForm());
  form.List1.AddItem("  A.ZIP");
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"),
            ":AYAPP 1\r\n2 CONNECT IW0BBS\r\n3 DELAY 20 \r\n6 +WAITSTRING 60 (5000) >\r\n"
            "5000 DISC\r\n");
}

// Shared station with lower case names.
TEST_F(CreateMacro, SharedStationLowerCase) {
  writeFile("tsthost.mac", "; low\r\n");
  writeFile("tsthost.crn", "* 01:00 AYAPP\r\n");
  load(timed());
  answers("y");
  create();
  EXPECT_EQ(readFile("tsthost.mac"), "; low\r\n" + kNewBlock);
  EXPECT_EQ(readFile("tsthost.crn"), "* 02:30 AYAPP\r\n");
  EXPECT_FALSE(fileExists("TSTHOST.MAC"));
  EXPECT_FALSE(fileExists("TSTHOST.CRN"));
}

// Empty list is refused before any file.
TEST_F(CreateMacro, EmptyListRefused) {
  ASSERT_TRUE(loadForm(cfgBytes(timed())));
  form.PromptCheck.SetFocus();
  answers("\r");
  create();
  EXPECT_TRUE(form.NomeFile.HasFocus());
  EXPECT_FALSE(app.ended());
  EXPECT_FALSE(fileExists("TSTHOST.MAC"));
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));
  EXPECT_NE(firstBox().find("Lista vuota : macro non creata"), std::string::npos);
}

// Alt+M through the event loop, as the operator presses it: a name typed into the file box,
// Enter (the marked item is added and the box keeps the focus), then Alt+M at once.
class CreateFromBox : public CreateMacro {
 protected:
  // The block of the default settings for the one item "√ A.ZIP".
  const std::string kAZipBlock =
      ":AYAPP 1\r\n2 CONNECT IW0BBS\r\n3 DELAY 20 \r\n6 +WAITSTRING 60 (5000) >\r\n"
      " 30  +SAY YU A.ZIP\r\n 31  +WAITSTRING 60 ( 31 ) >\r\n5000 DISC\r\n";
  const std::string kOlder = "; top\r\n:AYAPP 1\r\n2 CONNECT OLD\r\n5000 DISC\r\n";
  const std::string kQuestion = "La macro AYAPP \x82 gia presente nel file TSTHOST.MAC.";
  const std::string kNotCreated = "La macro non \x82 stata creata";

  void SetUp() override { ASSERT_TRUE(loadForm()); }
  // A.ZIP added from the file box, which then has the focus again, and Alt+M.
  void enterThenAltM() {
    form.List1.Clear();
    form.NomeFile.SetFocus();
    screen.type("A.ZIP\r");
    screen.alt('m');
  }
  bool shows(const std::string& text) const {
    return screenText().find(text) != std::string::npos;
  }
};

// The question comes and waits for its answer.
TEST_F(CreateFromBox, QuestionWaits) {
  writeFile("TSTHOST.MAC", kOlder);
  enterThenAltM();
  EXPECT_THROW(pump(), forms::InputEnded);  // nothing is left to answer it: it is still open
  EXPECT_TRUE(shows(kQuestion)) << screenText();
  EXPECT_TRUE(shows("Bisogna sostituirla ?")) << screenText();
  EXPECT_TRUE(fileExists("TSTMAC.BAK"));  // the copy pass waits at the older header
  ASSERT_EQ(form.List1.ListCount(), 1);
  EXPECT_EQ(form.List1.List(0), kMark + " A.ZIP");

  // No: the OK box comes and waits as well
  enterThenAltM();
  screen.type("n");
  EXPECT_THROW(pump(), forms::InputEnded);
  EXPECT_TRUE(shows(kNotCreated)) << screenText();
  EXPECT_FALSE(shows(kQuestion));
}

// Each answer key of the question and the ok box.
TEST_F(CreateFromBox, AnswerKeys) {
  const struct {
    const char* what;
    std::vector<forms::Event> keys;  // after Alt+M
    bool replaced;
  } cases[] = {
      {"y", {forms::Event::character('y')}, true},
      {"Enter on Yes", {forms::Event::key(forms::Key::Return)}, true},
      {"Alt+Y", {forms::Event::alt('y')}, true},
      {"n, Enter on OK",
       {forms::Event::character('N'), forms::Event::key(forms::Key::Return)},
       false},
      {"Esc, Esc on OK",
       {forms::Event::key(forms::Key::Escape), forms::Event::key(forms::Key::Escape)},
       false},
      {"Tab to No, Enter, Space on OK",
       {forms::Event::key(forms::Key::Tab), forms::Event::key(forms::Key::Return),
        forms::Event::character(' ')},
       false},
      {"Alt+N, Enter on OK",
       {forms::Event::alt('n'), forms::Event::key(forms::Key::Return)},
       false},
      {"other Alt letters wait: Alt+M, Alt+X, Alt+S, then y",
       {forms::Event::alt('m'), forms::Event::alt('x'), forms::Event::alt('s'),
        forms::Event::character('y')},
       true},
  };
  for (const auto& c : cases) {
    writeFile("TSTHOST.MAC", kOlder);
    enterThenAltM();
    for (const forms::Event& key : c.keys) screen.push(key);
    pump();
    EXPECT_FALSE(app.ended()) << c.what;
    EXPECT_EQ(readFile("TSTHOST.MAC"), c.replaced ? "; top\r\n" + kAZipBlock : kOlder) << c.what;
    EXPECT_FALSE(fileExists("TSTMAC.BAK")) << c.what;
    EXPECT_FALSE(shows(kQuestion) || shows(kNotCreated)) << c.what;
    EXPECT_TRUE(form.CmdCreate.HasFocus()) << c.what;  // the access key went to the button
  }
}

// A station folder whose TSTHOST.MAC is still empty (as the station template's is): the first
// Alt+M writes the block with no question and no message, the second finds that block and asks.
// An empty macro file asks only the second time.
TEST_F(CreateFromBox, AsksSecondTime) {
  writeFile("TSTHOST.MAC", "");
  enterThenAltM();
  pump();
  EXPECT_EQ(readFile("TSTHOST.MAC"), kAZipBlock);
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));
  EXPECT_FALSE(shows(kQuestion));
  EXPECT_TRUE(form.CmdCreate.HasFocus());

  screen.alt('m');
  EXPECT_THROW(pump(), forms::InputEnded);
  EXPECT_TRUE(shows(kQuestion)) << screenText();
}

class CreateNumbers : public CreateMacro {
 protected:
  // A value of `box` beyond a signed 16-bit number: refused with a box naming the field, the
  // focus on the field, no file opened (TSTHOST.MAC is missing, which would be an error).
  void expectRefused(forms::TextBox& box, const std::string& text, const std::string& label) {
    load();
    box.SetText(text);
    answers("\r");
    create();
    EXPECT_TRUE(box.HasFocus());
    EXPECT_FALSE(app.ended());
    EXPECT_FALSE(fileExists("TSTHOST.MAC"));
    EXPECT_FALSE(fileExists("TSTMAC.BAK"));
    const std::string shown = firstBox();
    EXPECT_NE(shown.find("Il valore di \"" + label + "\" \x82 fuori dai limiti"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("(da -32768 a 32767) : macro non creata"), std::string::npos) << shown;
  }
};

TEST_F(CreateNumbers, ResponseTimeOutOfRange) {
  expectRefused(form.Secondi, "32767.5", "Tempo medio di risp.");
}

TEST_F(CreateNumbers, DelayOutOfRange) {
  expectRefused(form.Ritardo, "-40000", "Ritardo di connesione");
}

// Out of range number under the open viewer is refused without ending the program.
TEST_F(CreateMacro, NumberUnderViewer) {
  const std::string before = ":OTHER 1\r\n5000 DISC\r\n";
  writeFile("TSTHOST.MAC", before);
  load();
  call([&] { form.CmdFile_Click(); });
  ASSERT_FALSE(form.Secondi.Visible());
  form.Secondi.SetText("40000");
  answers("\r");
  create();
  EXPECT_FALSE(app.ended()) << screenText();
  EXPECT_TRUE(form.File.HasFocus());
  EXPECT_EQ(readFile("TSTHOST.MAC"), before);
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));
}

// Numbers are read and rounded from their texts.
TEST_F(CreateMacro, NumbersReadAndRounded) {
  writeFile("TSTHOST.MAC", "");
  ASSERT_TRUE(loadForm());
  form.Secondi.SetText("1 2.5x");
  form.Ritardo.SetText("-3.5");
  form.List1.AddItem(kMark + " A.ZIP");
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"),
            ":AYAPP 1\r\n2 CONNECT IW0BBS\r\n3 DELAY-4 \r\n6 +WAITSTRING 12 (5000) >\r\n"
            " 30  +SAY YU A.ZIP\r\n 31  +WAITSTRING 12 ( 31 ) >\r\n5000 DISC\r\n");
}

// Marked item beyond the numbers is refused.
TEST_F(CreateMacro, MarkedItemBeyondNumbers) {
  writeFile("TSTHOST.MAC", "; keep\r\n");
  ASSERT_TRUE(loadForm());
  for (int p = 1; p <= 1091; ++p) form.List1.AddItem(kMark + " F.ZIP");
  form.List1.AddItem("  SKIPPED.ZIP");  // unmarked items past the limit write nothing
  create();
  const std::string written = readFile("TSTHOST.MAC");
  EXPECT_NE(written.find(
                "\r\n 32730  +SAY YU F.ZIP\r\n 32731  +WAITSTRING 60 ( 32731 ) >\r\n5000 DISC\r\n"),
            std::string::npos);

  writeFile("TSTHOST.MAC", "; keep\r\n");
  form.List1.AddItem(kMark + " FAR.ZIP");
  answers("\r");
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"), "; keep\r\n");
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));
  EXPECT_FALSE(app.ended());
  EXPECT_NE(firstBox().find("Lista troppo lunga per una sola macro : macro non creata"),
            std::string::npos);
}

// Missing macro file ends the program and changes nothing.
TEST_F(CreateMacro, MissingMacroFileEnds) {
  load();
  create();
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 1);
  EXPECT_NE(screenText().find("File not found"), std::string::npos);
  EXPECT_NE(screenText().find("CmdCreate_Click: open TSTHOST.MAC"), std::string::npos);
  EXPECT_FALSE(fileExists("TSTHOST.MAC"));
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));
}

// Read only macro file leaves the whole new content in the work copy.
TEST_F(CreateMacro, ReadOnlyMacroFileLeaves) {
  writeFile("TSTHOST.MAC", "; ro\r\n");
  ASSERT_EQ(::chmod("TSTHOST.MAC", 0444), 0);
  load();
  create();
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 1);
  EXPECT_NE(screenText().find("Path/File access error"), std::string::npos);
  EXPECT_EQ(readFile("TSTHOST.MAC"), "; ro\r\n");
  EXPECT_EQ(readFile("TSTMAC.BAK"), "; ro\r\n" + kNewBlock);
}

// Full disk while writing the work copy leaves the host file.
TEST_F(CreateMacro, FullDiskWhileWritingWork) {
  writeFile("TSTHOST.MAC", "; full\r\n");
  ASSERT_EQ(::symlink("/dev/full", "TSTMAC.BAK"), 0);
  load();
  create();
  EXPECT_EQ(app.exitStatus(), 1);
  EXPECT_NE(screenText().find("Disk full"), std::string::npos);
  EXPECT_EQ(readFile("TSTHOST.MAC"), "; full\r\n");
}

// Only a checked box (1) runs the cron pass; a grayed one (2, from a hand-written QUELMAR.CFG)
// counts as off.
// Cron pass runs only when the timed box is checked.
TEST_F(CreateMacro, CronPassRunsOnlyTimedBox) {
  writeFile("TSTHOST.MAC", "");
  writeFile("TSTHOST.CRN", "");
  CfgSettings s = timed();
  s.values[CfgTxTimeCheck] = 2;
  load(s);
  ASSERT_EQ(form.TxTimeCheck.Value(), 2);
  create();
  EXPECT_EQ(readFile("TSTHOST.CRN"), "");
  form.TxTimeCheck.SetValue(1);
  answers("y");  // the block of the first run is replaced
  create();
  EXPECT_EQ(readFile("TSTHOST.CRN"), "* 02:30 AYAPP\r\n");
}

TEST_F(CreateMacro, CronEntryReplacedInPlace) {
  writeFile("TSTHOST.MAC", "");
  writeFile("TSTHOST.CRN", "* 00:10 BEACON\r\n* 01:00 AYAPP\r\n* 03:00 OTHER\r\n");
  load(timed());
  answers("y");
  create();
  EXPECT_EQ(readFile("TSTHOST.CRN"), "* 00:10 BEACON\r\n* 02:30 AYAPP\r\n* 03:00 OTHER\r\n");
  EXPECT_EQ(readFile("TSTHOST.MAC"), kNewBlock);
  EXPECT_FALSE(fileExists("TSTCRN.BAK"));
}

// Cron question shows the whole line.
TEST_F(CreateMacro, CronQuestionShowsWhole) {
  writeFile("TSTHOST.MAC", "");
  writeFile("TSTHOST.CRN", "* 01:00 ayapp x\r\n");
  load(timed());
  const std::string box = firstBox();
  EXPECT_NE(box.find("Il comando AYAPP \x82 presente nel file TSTHOST.CRN."), std::string::npos)
      << box;
  EXPECT_NE(box.find("Bisogna sostituirlo ?       [* 01:00 ayapp x]"), std::string::npos) << box;
}

// Only lines with a word that is the name ask; the entry is written once, in place of the
// first line answered Yes, and later lines answered Yes go.
TEST_F(CreateMacro, CronQuestionCases) {
  const struct {
    const char* name;
    std::string macroName;
    std::string before;
    std::string answers;
    std::string after;
  } cases[] = {
      {"name inside another word asks nothing", "yapp", "* 01:00 AYAPP\r\n* 05:00 XYAPPX\r\n", "",
       "* 01:00 AYAPP\r\n* 05:00 XYAPPX\r\n* 02:30 YAPP\r\n"},
      {"two entries answered Yes: one new entry", "AYAPP",
       "* 01:00 AYAPP\r\n* 03:00 OTHER\r\n* 05:00 ayapp\r\n", "yy",
       "* 02:30 AYAPP\r\n* 03:00 OTHER\r\n"},
      {"later entries of the macro go", "AYAPP", "; top\r\nAYAPP\r\n* 04:00 AYAPP\r\nAYAPP x\r\n",
       "yyy", "; top\r\n* 02:30 AYAPP\r\n"},
      {"a word among others", "AYAPP", "* 01:00 AYAPP now\r\n", "y", "* 02:30 AYAPP\r\n"},
      {"No after a Yes keeps the file", "AYAPP", "* 01:00 AYAPP\r\n* 04:00 AYAPP\r\n", "yn",
       "* 01:00 AYAPP\r\n* 04:00 AYAPP\r\n"},
      {"accented name", "CITT\x85", "* 01:00 citta\r\n", "y", "* 02:30 CITTA\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("TSTHOST.MAC", "");
    writeFile("TSTHOST.CRN", c.before);
    CfgSettings s = timed();
    s.texts[CfgNomeMacro] = c.macroName;
    load(s);
    answers(c.answers);
    create();
    ASSERT_FALSE(app.ended()) << screenText();
    EXPECT_EQ(readFile("TSTHOST.CRN"), c.after);
  }
}

// A name the host cannot read as one: refused before any file is opened (there is no
// TSTHOST.MAC, which would be an error), the focus on the name.
// Empty name or name with a space is refused.
TEST_F(CreateMacro, EmptyNameOrNameSpace) {
  for (const char* name : {"", "   ", "my mac", " AYAPP", "A B  "}) {
    SCOPED_TRACE(testing::PrintToString(std::string(name)));
    load(timed());
    form.NomeMacro.SetText(name);
    form.PromptCheck.SetFocus();
    answers("\r");
    create();
    EXPECT_FALSE(app.ended()) << screenText();
    EXPECT_TRUE(form.NomeMacro.HasFocus());
    EXPECT_FALSE(fileExists("TSTMAC.BAK"));
    EXPECT_FALSE(fileExists("TSTCRN.BAK"));
  }
  form.NomeMacro.SetText("my mac");
  const std::string box = firstBox();
  EXPECT_NE(box.find("Il nome della macro non pu\x95 essere vuoto n\x82 contenere spazi : macro"),
            std::string::npos)
      << box;
  EXPECT_NE(box.find("non creata"), std::string::npos) << box;
}

// Cron entry appended when no line names the macro.
TEST_F(CreateMacro, CronEntryAppendedNoLine) {
  writeFile("TSTHOST.MAC", "");
  writeFile("TSTHOST.CRN", "* 00:10 BEACON\r\n\r\n");
  load(timed());
  create();
  EXPECT_EQ(readFile("TSTHOST.CRN"), "* 00:10 BEACON\r\n\r\n* 02:30 AYAPP\r\n");
}

// Cron no keeps the cron file after the macro file is new.
TEST_F(CreateMacro, CronNoKeepsCronFile) {
  const std::string cron = "* 00:10 BEACON\r\n* 01:00 AYAPP\r\n* 03:00 OTHER\r\n";
  writeFile("TSTHOST.MAC", "; m\r\n");
  writeFile("TSTHOST.CRN", cron);
  load(timed());
  answers("n");
  create();
  EXPECT_EQ(readFile("TSTHOST.MAC"), "; m\r\n" + kNewBlock);
  EXPECT_EQ(readFile("TSTHOST.CRN"), cron);
  EXPECT_EQ(readFile("TSTCRN.BAK"), "* 00:10 BEACON\r\n");
  EXPECT_FALSE(app.ended());
}

// Missing cron file ends the program after the macro file.
TEST_F(CreateMacro, MissingCronFileEnds) {
  writeFile("TSTHOST.MAC", "");
  load(timed());
  create();
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 1);
  EXPECT_NE(screenText().find("File not found"), std::string::npos);
  EXPECT_NE(screenText().find("CmdCreate_Click: open TSTHOST.CRN"), std::string::npos);
  EXPECT_EQ(readFile("TSTHOST.MAC"), kNewBlock);
  EXPECT_FALSE(fileExists("TSTHOST.CRN"));
  EXPECT_FALSE(fileExists("TSTCRN.BAK"));
}

// Read only cron file leaves the whole new content in the work copy.
TEST_F(CreateMacro, ReadOnlyCronFileLeaves) {
  writeFile("TSTHOST.MAC", "");
  writeFile("TSTHOST.CRN", "* 00:10 BEACON\r\n");
  ASSERT_EQ(::chmod("TSTHOST.CRN", 0444), 0);
  load(timed());
  create();
  EXPECT_EQ(app.exitStatus(), 1);
  EXPECT_NE(screenText().find("Path/File access error"), std::string::npos);
  EXPECT_EQ(readFile("TSTHOST.MAC"), kNewBlock);
  EXPECT_EQ(readFile("TSTHOST.CRN"), "* 00:10 BEACON\r\n");
  EXPECT_EQ(readFile("TSTCRN.BAK"), "* 00:10 BEACON\r\n* 02:30 AYAPP\r\n");
}

}  // namespace
