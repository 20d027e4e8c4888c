// Moving through Form1 with the keyboard: the tab order, and the access keys of the check boxes
// and buttons.
#include <string>
#include <vector>

#include "form_fixture.h"

namespace {

// The form is loaded with the default QUELMAR.CFG before each test, and a failed load stops the
// test body from running, so the tests can rely on NomeFile having the focus at the start.
class Keys : public FormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(loadForm()); }
  // With no active control the result is "(none)", so a lost focus shows up as a readable mismatch
  // instead of a null dereference.
  std::string focused() const {
    return form.ActiveControl() ? form.ActiveControl()->Name() : std::string("(none)");
  }
  // The names of the controls that Tab (or Shift+Tab) visits, `count` presses.
  std::vector<std::string> tabWalk(int count, int shift = forms::ShiftNone) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      // Each press is pumped by itself because the focus has to be read after every step; pushing
      // all the presses first would leave only the last stop to record.
      screen.key(forms::Key::Tab, shift);
      pump();
      names.push_back(focused());
    }
    return names;
  }
};

// The list starts with the stop after NomeFile and ends with NomeFile, 29 names in all, so 29
// presses from the start close the circle. The hidden File viewer is not in it.
const std::vector<std::string> kTabOrder = {
    "List1",       "UnprotoCheck", "TxTimeCheck", "ConnCheck", "FbbDosCheck", "ErrCheck",
    "RiconnCheck", "PromptCheck",  "CrnCheck",    "MacCheck",  "BBS",         "Canale",
    "YappTime",    "Combo1",       "Ritardo",     "Secondi",   "BBSPrompt",   "DOSPrompt",
    "PPassWord",   "PassTx",       "NomeMacro",   "NomeLista", "CmdSavecfg",  "CmdCron",
    "CmdFile",     "CmdCreate",    "CmdLoad",     "CmdExit",   "NomeFile",
};

// Tab walks the tab order from nome file and back.
TEST_F(Keys, TabWalksTabOrderNomeFile) {
  ASSERT_EQ(focused(), "NomeFile");
  EXPECT_EQ(tabWalk(29), kTabOrder);
}

TEST_F(Keys, ShiftTabWalksItBackwards) {
  // Skipping the first reversed name leaves out NomeFile, where the walk starts. The remaining 28
  // run from CmdExit down to List1, and NomeFile is added at the end as the 29th stop.
  std::vector<std::string> backwards(kTabOrder.rbegin() + 1, kTabOrder.rend());
  backwards.push_back("NomeFile");
  EXPECT_EQ(tabWalk(29, forms::ShiftShift), backwards);
}

TEST_F(Keys, TheShownViewerComesAfterCmdExit) {
  // Once visible, the viewer becomes a tab stop between CmdExit and NomeFile.
  form.File.SetVisible(true);
  form.CmdExit.SetFocus();
  EXPECT_EQ(tabWalk(2), (std::vector<std::string>{"File", "NomeFile"}));
}

// Alt with the marked letter toggles the check box and focuses it.
TEST_F(Keys, AltMarkedLetterToggles) {
  struct Case {
    char key;
    forms::CheckBox Form1::*box;
  };
  const Case cases[] = {
      {'U', &Form1::UnprotoCheck}, {'O', &Form1::TxTimeCheck}, {'Y', &Form1::ConnCheck},
      {'D', &Form1::FbbDosCheck},  {'E', &Form1::ErrCheck},    {'N', &Form1::RiconnCheck},
      {'P', &Form1::PromptCheck},  {'R', &Form1::CrnCheck},    {'A', &Form1::MacCheck},
      {'W', &Form1::PassTx},
  };
  for (const auto& c : cases) {
    forms::CheckBox& box = form.*c.box;
    const int before = box.Value();
    screen.alt(c.key);
    pump();
    EXPECT_EQ(box.Value(), before == 1 ? 0 : 1) << c.key;
    EXPECT_EQ(form.ActiveControl(), &box) << c.key;
  }
}

// Alt with the marked letter presses the button.
TEST_F(Keys, AltMarkedLetterPresses) {
  struct Case {
    char key;
    forms::CommandButton Form1::*button;
  };
  const Case cases[] = {
      {'S', &Form1::CmdSavecfg}, {'C', &Form1::CmdCron}, {'F', &Form1::CmdFile},
      {'M', &Form1::CmdCreate},  {'L', &Form1::CmdLoad}, {'X', &Form1::CmdExit},
  };
  for (const auto& c : cases) {
    forms::CommandButton& button = form.*c.button;
    int clicks = 0;
    button.Click = [&clicks] { ++clicks; };  // only the routing of the key is looked at here
    screen.alt(c.key);
    pump();
    EXPECT_EQ(clicks, 1) << c.key;
    EXPECT_EQ(form.ActiveControl(), &button) << c.key;
  }
}

// Labels and text boxes have no access key.
TEST_F(Keys, NoKeyOnLabels) {
  for (char key : {'B', 'G', 'I', 'T', 'Q', 'Z'}) {
    screen.alt(key);
    pump();
    EXPECT_EQ(focused(), "NomeFile") << key;
  }
  EXPECT_EQ(form.NomeFile.Text(), "");
}

TEST_F(Keys, SpaceTogglesTheFocusedCheckBox) {
  form.PassTx.SetFocus();
  screen.key(forms::Key::Space);
  pump();
  EXPECT_EQ(form.PassTx.Value(), 1);
  screen.key(forms::Key::Space);
  pump();
  EXPECT_EQ(form.PassTx.Value(), 0);
}

// Exit ends the program with status zero and writes nothing.
TEST_F(Keys, ExitEndsProgramStatus) {
  const std::string before = readFile("QUELMAR.CFG");
  form.BBS.SetText("CHANGED");
  screen.alt('X');
  pump();
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 0);
  EXPECT_FALSE(app.anyFormLoaded());
  EXPECT_EQ(readFile("QUELMAR.CFG"), before);
}

class ExitWithViewer : public FormFixture {
 protected:
  void SetUp() override {
    writeFile("TSTHOST.MAC", ":AYAPP 1\r\n5000 DISC\r\n");
    ASSERT_TRUE(loadForm());
    screen.alt('F');  // the viewer on TSTHOST.MAC
    screen.type("EDITED ");
    pump();
    // These two checks make sure that an edit is really pending in the viewer; without one, an
    // unchanged file would prove nothing.
    ASSERT_TRUE(form.File.Visible());
    ASSERT_NE(form.File.Text().find("EDITED"), std::string::npos);
  }
  void expectEndedAndUnchanged() {
    EXPECT_TRUE(app.ended());
    EXPECT_EQ(app.exitStatus(), 0);
    EXPECT_EQ(readFile("TSTHOST.MAC"), ":AYAPP 1\r\n5000 DISC\r\n");
    EXPECT_EQ(readFile("QUELMAR.CFG"), defaultCfg());
  }
};

// Alt x ends at once and the file is unchanged.
TEST_F(ExitWithViewer, AltXEndsAtOnce) {
  screen.alt('X');
  screen.type("MORE");  // nothing after Exit is handled
  pump();
  expectEndedAndUnchanged();
  EXPECT_EQ(screen.pending(), 4u);
}

// A click on exit does the same.
TEST_F(ExitWithViewer, ClickOnExitDoesSame) {
  screen.click(72, 22);  // the middle of the "Exit" button
  pump();
  expectEndedAndUnchanged();
}

}  // namespace
