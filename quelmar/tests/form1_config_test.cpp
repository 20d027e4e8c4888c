// QUELMAR.CFG through the form: what Form1_Load puts into the controls, what "&Save Config"
// writes, round trips through a restart, and the failures that end the program.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "form_fixture.h"

namespace {

// A later start of QUELMAR in the same folder: a form of its own, loaded from QUELMAR.CFG.
struct Restart {
  // Members are built in declaration order, so the screen exists before the application that takes
  // it, and the application before the form. Reordering them would hand out references to objects
  // not yet constructed.
  forms::HeadlessBackend screen;
  forms::Application app{screen};
  Form1 form{app};
  bool loaded = false;
  Restart() {
    // A form that failed to load is not shown and loaded stays false, so a test checks that flag
    // before it reads any control.
    loaded = app.load(form);
    if (loaded) app.show(form);
  }
};

const std::string kAllClear =
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

class Config : public FormFixture {
 protected:
  // Saves through the access key and the event loop. Keys queued before the call are handled
  // first, in the same pump, so their effect is already in the controls when the file is written.
  void save() {
    screen.alt('S');
    pump();
  }
  // Types `text` into `box` in place of what it held (through the keys, as the operator does).
  void retype(forms::Control& box, std::string_view text) {
    // Keys go to the control with the focus, so it is set first. End puts the cursor behind the
    // old text and 40 Backspaces clear it; an older text of more than 40 characters would leave
    // its beginning in front of the new one.
    box.SetFocus();
    screen.key(forms::Key::End);
    for (int i = 0; i < 40; ++i) screen.key(forms::Key::Back);
    screen.type(text);
    pump();
  }
};

// Load sets every control from its line.
TEST_F(Config, LoadSetsEveryControlLine) {
  CfgSettings s;
  s.values = {1, 0, 1, 0, 1, 0, 1, 0, 1, 2};
  s.texts = {"02:30", "3", "YPUT", "IK0BBS", "=>", "C:\\>", "Pass?", "MIAMACRO", "45", "15"};
  ASSERT_TRUE(loadForm(cfgBytes(s)));
  EXPECT_EQ(form.UnprotoCheck.Value(), 1);
  EXPECT_EQ(form.ConnCheck.Value(), 0);  // line 2 is ConnCheck, line 3 TxTimeCheck
  EXPECT_EQ(form.TxTimeCheck.Value(), 1);
  EXPECT_EQ(form.FbbDosCheck.Value(), 0);
  EXPECT_EQ(form.ErrCheck.Value(), 1);
  EXPECT_EQ(form.RiconnCheck.Value(), 0);
  EXPECT_EQ(form.PromptCheck.Value(), 1);
  EXPECT_EQ(form.CrnCheck.Value(), 0);
  EXPECT_EQ(form.MacCheck.Value(), 1);
  EXPECT_EQ(form.PassTx.Value(), 2);
  EXPECT_EQ(form.YappTime.Text(), "02:30");
  EXPECT_EQ(form.Canale.Text(), "3");
  EXPECT_EQ(form.Combo1.Text(), "YPUT");
  EXPECT_EQ(form.BBS.Text(), "IK0BBS");
  EXPECT_EQ(form.BBSPrompt.Text(), "=>");
  EXPECT_EQ(form.DOSPrompt.Text(), "C:\\>");
  EXPECT_EQ(form.PPassWord.Text(), "Pass?");
  EXPECT_EQ(form.NomeMacro.Text(), "MIAMACRO");
  EXPECT_EQ(form.Secondi.Text(), "45");
  EXPECT_EQ(form.Ritardo.Text(), "15");
  // not part of the file
  EXPECT_EQ(form.NomeFile.Text(), "");
  EXPECT_EQ(form.NomeLista.Text(), "LISTA.LST");
  EXPECT_EQ(form.List1.ListCount(), 0);
}

// All clear and empty saves as seventy bytes.
TEST_F(Config, AllClearAndEmptySaves) {
  ASSERT_TRUE(loadForm(kAllClear));
  std::filesystem::remove("QUELMAR.CFG");
  save();
  ASSERT_FALSE(app.ended());
  EXPECT_EQ(readFile("QUELMAR.CFG").size(), 70u);
  EXPECT_EQ(readFile("QUELMAR.CFG"), kAllClear);
}

// Only pass tx checked writes line ten as one.
TEST_F(Config, OnlyPassTxCheckedWrites) {
  ASSERT_TRUE(loadForm(kAllClear));
  screen.alt('W');
  save();
  std::string expected = kAllClear;
  expected.replace(9 * 5, 5, " 1 \r\n");
  EXPECT_EQ(readFile("QUELMAR.CFG"), expected);
}

// Save writes the controls in the files line order.
TEST_F(Config, SaveWritesControls) {
  ASSERT_TRUE(loadForm(kAllClear));
  for (char key : {'Y', 'E', 'R'}) screen.alt(key);  // ConnCheck, ErrCheck, CrnCheck
  pump();
  retype(form.YappTime, "02:30");
  retype(form.Canale, "2");
  retype(form.Combo1, "YU");
  retype(form.BBS, "BBSNODE");
  retype(form.BBSPrompt, ">");
  retype(form.DOSPrompt, "D>");
  retype(form.PPassWord, "Password");
  retype(form.NomeMacro, "AYAPP");
  retype(form.Secondi, "60");
  retype(form.Ritardo, "20");
  retype(form.NomeFile, "NOT.SAVED");
  retype(form.NomeLista, "NOT.SAVED");
  save();
  EXPECT_EQ(readFile("QUELMAR.CFG"),
            " 0 \r\n 1 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n"
            "02:30\r\n2\r\nYU\r\nBBSNODE\r\n>\r\nD>\r\nPassword\r\nAYAPP\r\n60\r\n20\r\n");
}

// Bbs and macro name are upper cased in the file but not in the controls.
TEST_F(Config, BbsAndMacroNameUpper) {
  ASSERT_TRUE(loadForm());
  retype(form.BBS, "iw0bbs-\x82");  // é becomes É
  retype(form.NomeMacro, "ayapp mi");
  retype(form.Secondi, "sixty");  // other texts keep their case
  save();
  EXPECT_EQ(form.BBS.Text(), "iw0bbs-\x82");
  EXPECT_EQ(form.NomeMacro.Text(), "ayapp mi");
  CfgSettings s = defaultSettings();
  s.texts[CfgBBS] = "IW0BBS-\x90";
  s.texts[CfgNomeMacro] = "AYAPP MI";
  s.texts[CfgSecondi] = "sixty";
  EXPECT_EQ(readFile("QUELMAR.CFG"), cfgBytes(s));
  Restart next;
  ASSERT_TRUE(next.loaded);
  EXPECT_EQ(next.form.BBS.Text(), "IW0BBS-\x90");
  EXPECT_EQ(next.form.NomeMacro.Text(), "AYAPP MI");
}

// Lower case in a hand written file is upper cased on reading.
TEST_F(Config, LowerCaseInHandWritten) {
  CfgSettings s = defaultSettings();
  s.texts[CfgBBS] = "iw0bbs";
  s.texts[CfgNomeMacro] = "ayapp";
  s.texts[CfgBBSPrompt] = "bbs>";
  ASSERT_TRUE(loadForm(cfgBytes(s)));
  EXPECT_EQ(form.BBS.Text(), "IW0BBS");
  EXPECT_EQ(form.NomeMacro.Text(), "AYAPP");
  EXPECT_EQ(form.BBSPrompt.Text(), "bbs>");
}

// Texts come back unchanged through save and restart.
TEST_F(Config, TextsComeBackUnchanged) {
  CfgSettings s = defaultSettings();
  s.values = {1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
  s.texts = {"  02:30 ", " 1,2 ", "\"YU\"", " A, \"B\" ", "  >  ", "\"", ",", " M ", "6,0", "2 0"};
  ASSERT_TRUE(loadForm(cfgBytes(s)));
  std::filesystem::remove("QUELMAR.CFG");
  save();
  EXPECT_EQ(readFile("QUELMAR.CFG"), cfgBytes(s));
  Restart next;
  ASSERT_TRUE(next.loaded);
  EXPECT_EQ(next.form.YappTime.Text(), "  02:30 ");
  EXPECT_EQ(next.form.Canale.Text(), " 1,2 ");
  EXPECT_EQ(next.form.Combo1.Text(), "\"YU\"");
  EXPECT_EQ(next.form.BBS.Text(), " A, \"B\" ");
  EXPECT_EQ(next.form.BBSPrompt.Text(), "  >  ");
  EXPECT_EQ(next.form.DOSPrompt.Text(), "\"");
  EXPECT_EQ(next.form.PPassWord.Text(), ",");
  EXPECT_EQ(next.form.NomeMacro.Text(), " M ");
  EXPECT_EQ(next.form.Secondi.Text(), "6,0");
  EXPECT_EQ(next.form.Ritardo.Text(), "2 0");
  EXPECT_EQ(next.form.RiconnCheck.Value(), 1);
  EXPECT_EQ(next.form.FbbDosCheck.Value(), 1);
  EXPECT_EQ(next.form.PassTx.Value(), 1);
}

// A command that is none of the items is saved and restored.
TEST_F(Config, CommandNoneItemsSaved) {
  ASSERT_TRUE(loadForm());
  retype(form.Combo1, "YSEND");
  save();
  Restart next;
  ASSERT_TRUE(next.loaded);
  EXPECT_EQ(next.form.Combo1.Text(), "YSEND");
  ASSERT_EQ(next.form.Combo1.ListCount(), 5);
  const char* commands[] = {"YD", "YU", "YGET", "YPUT", "GET"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(next.form.Combo1.List(i), commands[i]);
}

TEST_F(Config, HandWrittenNumberLines) {
  struct Case {
    std::string line10;  // PassTx's line, without its CR LF
    int value;
  };
  // Halves round to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. A result
  // outside 0 to 2, such as -1, 3 or 70000, gives 0, as do empty and non-numeric lines. 1.49999999
  // gives 2 because its nearest single-precision value is 1.5, which then rounds to even.
  const Case cases[] = {
      {"1", 1},    {"   1", 1}, {" 1 ", 1}, {"1.5", 2}, {"2.5", 2}, {"0.5", 0},   {" 2 ", 2},
      {"1.49", 1}, {"", 0},     {"x", 0},   {"-1 ", 0}, {" 3 ", 0}, {"70000", 0}, {"1.49999999", 2},
  };
  for (const auto& c : cases) {
    std::string bytes = cfgBytes(defaultSettings());
    bytes.replace(9 * 5, 3, c.line10);
    writeFile("QUELMAR.CFG", bytes);
    Restart next;
    ASSERT_TRUE(next.loaded) << c.line10;
    EXPECT_EQ(next.form.PassTx.Value(), c.value) << c.line10;
    EXPECT_EQ(next.form.YappTime.Text(), "") << c.line10;  // and line 11 is the next line
    EXPECT_EQ(next.form.Canale.Text(), "1") << c.line10;
  }
}

// A QUELMAR.CFG written with a Unix editor: LF line ends; saving writes CR LF again.
// A file with unix line ends loads and saves as dos.
TEST_F(Config, FileUnixLineEndsLoads) {
  CfgSettings s;
  s.values = {1, 0, 1, 0, 0, 1, 1, 0, 1, 0};
  s.texts = {"02:30", "3", "YPUT", "IK0BBS", "=>", "C:\\>", "Pass?", "MIAMACRO", "45", "15"};
  const std::string dos = cfgBytes(s);
  std::string unixText;
  for (char c : dos)
    if (c != '\r') unixText += c;
  ASSERT_TRUE(loadForm(unixText));
  EXPECT_EQ(form.UnprotoCheck.Value(), 1);
  EXPECT_EQ(form.TxTimeCheck.Value(), 1);
  EXPECT_EQ(form.RiconnCheck.Value(), 1);
  EXPECT_EQ(form.MacCheck.Value(), 1);
  EXPECT_EQ(form.PassTx.Value(), 0);
  EXPECT_EQ(form.YappTime.Text(), "02:30");
  EXPECT_EQ(form.DOSPrompt.Text(), "C:\\>");
  EXPECT_EQ(form.Ritardo.Text(), "15");
  save();
  EXPECT_EQ(readFile("QUELMAR.CFG"), dos);
}

TEST_F(Config, ATwentyFirstLineIsIgnored) {
  ASSERT_TRUE(loadForm(defaultCfg() + "EXTRA\r\n 1 \r\n"));
  EXPECT_EQ(form.Ritardo.Text(), "20");
  EXPECT_FALSE(app.ended());
}

// Any case of the name is read and kept on saving.
TEST_F(Config, AnyCaseNameReadAndKept) {
  writeFile("quelmar.cfg", defaultCfg());
  ASSERT_TRUE(loadFormAsIs());
  EXPECT_EQ(form.BBS.Text(), "IW0BBS");
  retype(form.BBS, "OTHER");
  save();
  EXPECT_FALSE(fileExists("QUELMAR.CFG"));
  CfgSettings s = defaultSettings();
  s.texts[CfgBBS] = "OTHER";
  EXPECT_EQ(readFile("quelmar.cfg"), cfgBytes(s));
}

// The fatal report: the form is gone, the message and the place are shown, then the prompt.
void expectReport(const forms::HeadlessBackend& screen, const std::string& message,
                  const std::string& place) {
  // The message must start the first row, while the place may stand anywhere in the second.
  EXPECT_EQ(screen.row(0).substr(0, message.size()), message);
  EXPECT_NE(screen.row(1).find(place), std::string::npos) << screen.row(1);
  bool prompt = false;
  // The prompt may be on any of the 25 rows but has to begin in the first column.
  for (int r = 0; r < 25; ++r)
    prompt = prompt || screen.row(r).find("Press any key to return to system") == 0;
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(screen.restored());
}

// A missing file ends the program before the form is shown.
TEST_F(Config, MissingFileEndsProgram) {
  screen.key(forms::Key::Return);
  EXPECT_FALSE(loadFormAsIs());
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 1);
  expectReport(screen, "File not found", "Form1_Load");
  EXPECT_EQ(screen.pending(), 0u);  // the key was taken by the report
  EXPECT_FALSE(fileExists("QUELMAR.CFG"));
}

// A short file ends the program at the first missing line.
TEST_F(Config, ShortFileEndsProgram) {
  struct Case {
    int lines;
    std::string place;
  };
  const Case cases[] = {{0, "QUELMAR.CFG line 1"},
                        {4, "QUELMAR.CFG line 5"},
                        {10, "QUELMAR.CFG line 11"},
                        {19, "QUELMAR.CFG line 20"}};
  for (const auto& c : cases) {
    std::string bytes = defaultCfg();
    std::size_t cut = 0;
    for (int line = 0; line < c.lines; ++line) cut = bytes.find("\r\n", cut) + 2;
    writeFile("QUELMAR.CFG", bytes.substr(0, cut));
    Restart next;
    EXPECT_FALSE(next.loaded) << c.lines;
    EXPECT_EQ(next.app.exitStatus(), 1);
    expectReport(next.screen, "Input past end of file", "Form1_Load: " + c.place);
    EXPECT_EQ(readFile("QUELMAR.CFG"), bytes.substr(0, cut));  // nothing written
  }
}

// A last line without its line end is still read.
TEST_F(Config, LastLineWithoutLineEnd) {
  std::string bytes = defaultCfg();
  bytes.resize(bytes.size() - 2);
  ASSERT_TRUE(loadForm(bytes));
  EXPECT_EQ(form.Ritardo.Text(), "20");
}

// A save that cannot create the file ends with the error met.
TEST_F(Config, SaveCannotCreateFileEnds) {
  ASSERT_TRUE(loadForm());
  std::filesystem::remove("QUELMAR.CFG");
  std::filesystem::create_directory("QUELMAR.CFG");
  screen.alt('S');
  screen.key(forms::Key::Return);  // for the report
  pump();
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 1);
  expectReport(screen, "Path/File access error", "CmdSavecfg_Click");
}

TEST_F(Config, AReadOnlyFileCannotBeSaved) {
  ASSERT_TRUE(loadForm());
  // On POSIX a rename over a file asks for write permission on the folder, not on the file, so the
  // refusal can't be left to the rename of a finished work copy.
  ASSERT_EQ(chmod("QUELMAR.CFG", 0444), 0);
  call([&] { form.CmdSavecfg_Click(); });
  EXPECT_EQ(app.exitStatus(), 1);
  expectReport(screen, "Path/File access error", "CmdSavecfg_Click");
  EXPECT_EQ(readFile("QUELMAR.CFG"), defaultCfg());
}

// The settings are written to the work copy QUELMAR.BAK first: a disk that fills up while
// they are written leaves QUELMAR.CFG whole, so the next start still works.
// A full disk ends with disk full and keeps the old settings.
TEST_F(Config, FullDisk) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_TRUE(loadForm());
  std::filesystem::create_symlink("/dev/full", "QUELMAR.BAK");
  form.BBS.SetText("iw0abc");
  call([&] { form.CmdSavecfg_Click(); });
  EXPECT_EQ(app.exitStatus(), 1);
  expectReport(screen, "Disk full", "CmdSavecfg_Click");
  EXPECT_EQ(readFile("QUELMAR.CFG"), defaultCfg());
  Restart next;
  EXPECT_TRUE(next.loaded);
}

// A save replaces the file whole and leaves no work copy.
TEST_F(Config, SaveReplacesFileWhole) {
  ASSERT_TRUE(loadForm());
  ASSERT_EQ(chmod("QUELMAR.CFG", 0640), 0);
  form.BBS.SetText("iw0abc");
  call([&] { form.CmdSavecfg_Click(); });
  EXPECT_FALSE(app.ended());
  EXPECT_FALSE(std::filesystem::exists("QUELMAR.BAK"));
  EXPECT_NE(readFile("QUELMAR.CFG").find("\r\nIW0ABC\r\n"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat("QUELMAR.CFG", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // the operator's permissions stay
}

TEST_F(Config, SavingChangesNothingOnTheForm) {
  ASSERT_TRUE(loadForm());
  // Draws the form first, so that the two grids compared are both complete pictures of it.
  app.render();
  const forms::Grid before = screen.screen();
  // Calls the handler directly, because Alt+S would also move the focus to the button and could
  // change the screen by itself.
  call([&] { form.CmdSavecfg_Click(); });
  app.render();
  EXPECT_FALSE(app.ended());
  EXPECT_EQ(screen.screen(), before);
  EXPECT_EQ(readFile("QUELMAR.CFG"), defaultCfg());
}

}  // namespace
