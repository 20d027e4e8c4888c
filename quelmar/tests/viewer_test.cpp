// The host-file viewer: opening either file over the settings area, switching, Esc, Ctrl+F2
// through the work copy, and the failures that end the program.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dostext/text.h"
#include "form_fixture.h"

namespace {

class Viewer : public FormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(loadForm()); }

  void press(forms::Key key, int shift = forms::ShiftNone) {
    screen.key(key, shift);
    pump();
  }
  void alt(char letter) {
    screen.alt(letter);
    pump();
  }
  void saveKey() { press(forms::Key::F2, forms::ShiftCtrl); }

  std::vector<forms::Control*> settingsGroup() {
    return {&form.UnprotoCheck, &form.ConnCheck,   &form.TxTimeCheck, &form.FbbDosCheck,
            &form.ErrCheck,     &form.RiconnCheck, &form.PromptCheck, &form.CrnCheck,
            &form.MacCheck,     &form.YappTime,    &form.Canale,      &form.Combo1,
            &form.BBS,          &form.BBSPrompt,   &form.DOSPrompt,   &form.Secondi,
            &form.Ritardo,      &form.PassTx,      &form.PPassWord};
  }
  // The controls that stay as they are while the viewer is open.
  std::vector<forms::Control*> untouched() {
    std::vector<forms::Control*> out;
    for (forms::Control* c : form.controls()) {
      bool inGroup = false;
      for (forms::Control* s : settingsGroup()) inGroup = inGroup || s == c;
      if (!inGroup && c != &form.File && c != &form.Tipofile) out.push_back(c);
    }
    return out;
  }
  void expectOpen(bool open) {
    EXPECT_EQ(form.File.Visible(), open);
    EXPECT_EQ(form.Tipofile.Visible(), open);
    for (forms::Control* c : settingsGroup()) EXPECT_EQ(c->Visible(), !open) << c->Name();
    for (forms::Control* c : untouched()) EXPECT_TRUE(c->Visible()) << c->Name();
  }
  std::string focused() const { return form.ActiveControl() ? form.ActiveControl()->Name() : ""; }
};

// Cron file opens over the settings with its title.
TEST_F(Viewer, CronFileOpens) {
  writeFile("TSTHOST.CRN", "A\r\nB\r\nC\r\n");
  writeFile("TSTHOST.MAC", ":X 1\r\n");
  alt('C');
  ASSERT_FALSE(app.ended()) << screenText();
  expectOpen(true);
  EXPECT_EQ(settingsGroup().size(), 19u);
  EXPECT_EQ(untouched().size(), 22u);  // 12 labels, List1, 3 name fields, 6 buttons
  EXPECT_EQ(form.Tipofile.Text(), "File TSTHOST.CRN");
  EXPECT_EQ(form.File.Text(), "A\r\nB\r\nC");
  EXPECT_EQ(focused(), "File");
  // The box's interior starts at screen row 3, column 3 (frame, then the box's own border).
  EXPECT_EQ(screen.row(3).substr(3, 1), "A");
  EXPECT_EQ(screen.row(5).substr(3, 1), "C");
  EXPECT_NE(screen.row(1).find("File TSTHOST.CRN"), std::string::npos);
}

// Esc closes whatever the shift state and drops the edits.
TEST_F(Viewer, EscClosesShiftState) {
  writeFile("TSTHOST.MAC", "LINE1\r\nLINE2\r\n");
  for (int shift : {0, 1, 2}) {  // none, Shift, Ctrl
    SCOPED_TRACE(shift);
    alt('F');
    expectOpen(true);
    EXPECT_EQ(form.Tipofile.Text(), "File TSTHOST.MAC");
    screen.type("EDIT");
    press(forms::Key::Escape, shift);
    expectOpen(false);
    EXPECT_EQ(focused(), "NomeFile");  // the toolkit moves on from the hidden box
    EXPECT_EQ(readFile("TSTHOST.MAC"), "LINE1\r\nLINE2\r\n");
    alt('F');
    EXPECT_EQ(form.File.Text(), "LINE1\r\nLINE2");
    press(forms::Key::Escape);
  }
}

// Saving without edits keeps cr lf files byte for byte.
TEST_F(Viewer, SavingWithoutEditsKeeps) {
  const struct {
    std::string stored;
    std::string text;
    std::string saved;
  } cases[] = {
      {"A\r\nB\r\nC\r\n", "A\r\nB\r\nC", "A\r\nB\r\nC\r\n"},
      {"ONE\r\n", "ONE", "ONE\r\n"},
      {"A\r\n\r\nB\r\n", "A\r\n\r\nB", "A\r\n\r\nB\r\n"},  // an empty line survives
      {"\r\n", "", "\r\n"},
      {"A\r\nB\nC\r\n", "A\r\nB\nC", "A\r\nB\nC\r\n"},  // after a first CR a lone LF is text
      // An LF as the first line end: a Unix text, shown line by line, saved with CR LF.
      {"* 02:30 AYAPP\n* 03:00 OTHER\n", "* 02:30 AYAPP\r\n* 03:00 OTHER",
       "* 02:30 AYAPP\r\n* 03:00 OTHER\r\n"},
      {"A\nB\r\nC\rD", "A\r\nB\r\nC\r\nD", "A\r\nB\r\nC\r\nD\r\n"},
      // Not CR LF lines: read as everywhere, saved with CR LF line ends.
      {"A\rB\r\n", "A\r\nB", "A\r\nB\r\n"},
      {"A\r\nB", "A\r\nB", "A\r\nB\r\n"},
      {"A\r\nB\x1A"
       "JUNK",
       "A\r\nB", "A\r\nB\r\n"},
      {"", "", "\r\n"},  // an empty cron file is valid: it opens empty
      // Headers between stretches of plain lines, a lone CR among them, a Ctrl+Z after them.
      {":H 1\r\nA\r\nB\r\n:H 2\r\nC\r\n", ":H 1\r\nA\r\nB\r\n:H 2\r\nC",
       ":H 1\r\nA\r\nB\r\n:H 2\r\nC\r\n"},
      {"A\r\nB\rC\r\nD\r\n", "A\r\nB\r\nC\r\nD", "A\r\nB\r\nC\r\nD\r\n"},
      {"A\r\nB\r\n\x1A", "A\r\nB", "A\r\nB\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.stored));
    writeFile("TSTHOST.CRN", c.stored);
    alt('C');
    ASSERT_FALSE(app.ended()) << screenText();
    EXPECT_EQ(form.File.Text(), c.text);
    saveKey();
    EXPECT_EQ(readFile("TSTHOST.CRN"), c.saved);
    EXPECT_EQ(focused(), "File");  // the viewer stays open
    expectOpen(true);
  }
  EXPECT_FALSE(fileExists("TSTCRN.BAK"));  // the work copy became the host file
}

// Ctrl f 2 and f 2 write the edits and other f 2 keys do not.
TEST_F(Viewer, CtrlF2AndF2WriteEdits) {
  writeFile("TSTHOST.MAC", "A\r\nB\r\n");
  alt('F');
  screen.type("X\r");  // at the start of the text: "X", a line break, then the old text
  pump();
  ASSERT_EQ(form.File.Text(), "X\r\nA\r\nB");
  for (int shift : {1, 3, 6, 4}) {  // Shift, Ctrl+Shift, Ctrl+Alt, Alt
    press(forms::Key::F2, shift);
    EXPECT_EQ(readFile("TSTHOST.MAC"), "A\r\nB\r\n") << "shift " << shift;
  }
  press(forms::Key::F3, forms::ShiftCtrl);
  EXPECT_EQ(readFile("TSTHOST.MAC"), "A\r\nB\r\n");
  saveKey();
  EXPECT_EQ(readFile("TSTHOST.MAC"), "X\r\nA\r\nB\r\n");
  form.File.SetText("");
  saveKey();
  EXPECT_EQ(readFile("TSTHOST.MAC"), "\r\n");
  // F2 alone, as the Linux console sends Ctrl+F2, saves too
  form.File.SetText("F2");
  press(forms::Key::F2, forms::ShiftNone);
  EXPECT_EQ(readFile("TSTHOST.MAC"), "F2\r\n");
  EXPECT_EQ(focused(), "File");
}

// Switching files drops the edits and saves the file shown.
TEST_F(Viewer, SwitchingFilesDropsEdits) {
  writeFile("TSTHOST.MAC", "MAC\r\n");
  writeFile("TSTHOST.CRN", "CRN\r\n");
  alt('F');
  screen.type("EDIT");
  alt('C');
  EXPECT_EQ(form.Tipofile.Text(), "File TSTHOST.CRN");
  EXPECT_EQ(form.File.Text(), "CRN");
  EXPECT_EQ(focused(), "File");
  screen.type("NEW ");
  saveKey();
  EXPECT_EQ(readFile("TSTHOST.CRN"), "NEW CRN\r\n");
  EXPECT_EQ(readFile("TSTHOST.MAC"), "MAC\r\n");
}

// Exit with edits in the box writes nothing.
TEST_F(Viewer, ExitWritesNothing) {
  writeFile("TSTHOST.MAC", "A\r\n");
  alt('F');
  screen.type("EDIT");
  alt('X');
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 0);
  EXPECT_EQ(readFile("TSTHOST.MAC"), "A\r\n");
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));
}

// A host file of any case is opened and replaced under its own name.
TEST_F(Viewer, HostFileAnyCaseOpened) {
  writeFile("tsthost.mac", "OLD\r\n");
  alt('F');
  screen.type("N");
  saveKey();
  EXPECT_EQ(readFile("tsthost.mac"), "NOLD\r\n");
  EXPECT_FALSE(fileExists("TSTHOST.MAC"));
}

// Texts past thirty two kilobytes open and save.
TEST_F(Viewer, TextsPast32K) {
  std::string big;
  for (int i = 0; i < 5000; ++i) big += "LINE " + std::to_string(i) + " OF THE MACRO FILE\r\n";
  ASSERT_GT(big.size(), 100000u);
  writeFile("TSTHOST.MAC", big);
  alt('F');
  ASSERT_FALSE(app.ended()) << screenText();
  EXPECT_EQ(form.File.Text(), big.substr(0, big.size() - 2));
  saveKey();
  EXPECT_EQ(readFile("TSTHOST.MAC"), big);
}

// A missing file ends the program after the viewer is shown.
TEST_F(Viewer, MissingFileEndsProgram) {
  alt('C');
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 1);
  EXPECT_EQ(screen.row(0).substr(0, 14), "File not found");
  EXPECT_NE(screenText().find("CmdCron_Click"), std::string::npos);
  // the same report is kept for the program to print once the terminal is given back
  EXPECT_EQ(app.fatalReport(), screen.row(0).substr(0, 14) + "\n" +
                                   std::string(dostext::trimTrailingSpaces(screen.row(1))) + "\n");
  expectOpen(true);
  EXPECT_FALSE(fileExists("TSTHOST.CRN"));
}

// A read only host file ends the program and stays as it was.
TEST_F(Viewer, ReadOnlyHostFileEnds) {
  writeFile("TSTHOST.MAC", "A\r\n");
  alt('F');
  screen.type("B");
  std::filesystem::permissions("TSTHOST.MAC", std::filesystem::perms::owner_read);
  saveKey();
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(screen.row(0).substr(0, 22), "Path/File access error");
  EXPECT_EQ(readFile("TSTHOST.MAC"), "A\r\n");
}

// A full disk ends the program but leaves the host file intact.
TEST_F(Viewer, FullDiskEndsProgram) {
  writeFile("TSTHOST.MAC", "A\r\nB\r\n");
  alt('F');
  screen.type("X");
  // The work copy lands on a device that is always full.
  std::filesystem::create_symlink("/dev/full", "TSTMAC.BAK");
  saveKey();
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(screen.row(0).substr(0, 9), "Disk full");
  EXPECT_NE(screenText().find("File_KeyDown"), std::string::npos);
  EXPECT_EQ(readFile("TSTHOST.MAC"), "A\r\nB\r\n");
}

// Show settings sets exactly the nineteen controls.
TEST_F(Viewer, ShowSettingsSetsExactly) {
  int flag = 0;
  call([&] { form.ShowSettings(flag); });
  for (forms::Control* c : settingsGroup()) EXPECT_FALSE(c->Visible()) << c->Name();
  for (forms::Control* c : untouched()) EXPECT_TRUE(c->Visible()) << c->Name();
  EXPECT_FALSE(form.File.Visible());
  flag = 1;
  call([&] { form.ShowSettings(flag); });
  for (forms::Control* c : settingsGroup()) EXPECT_TRUE(c->Visible()) << c->Name();
  EXPECT_FALSE(form.File.Visible());
  EXPECT_FALSE(form.Tipofile.Visible());
}

}  // namespace
