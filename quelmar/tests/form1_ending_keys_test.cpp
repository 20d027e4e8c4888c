// The keys that end QUELMAR besides "E&xit": Ctrl+C ends it as Exit does, from the form and from
// inside a question; on a terminal too small for the form, Esc, Ctrl+C, Alt+X and q end it with
// status 1 and every other key is ignored.
#include <string>

#include "form_fixture.h"

namespace {

class EndingKeys : public FormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(loadForm()); }
};

// Ctrl c ends the program as exit does and saves nothing.
TEST_F(EndingKeys, CtrlCEndsProgramExitDoes) {
  screen.type("NAME");  // into NomeFile
  screen.key(forms::Key::C, forms::ShiftCtrl);
  screen.type("more");
  pump();
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 0);
  EXPECT_FALSE(app.anyFormLoaded());
  EXPECT_EQ(form.NomeFile.Text(), "NAME");
  EXPECT_EQ(readFile("QUELMAR.CFG"), defaultCfg());
}

// Ctrl c inside a question ends the program too.
TEST_F(EndingKeys, CtrlCInsideQuestionEnds) {
  writeFile("TSTHOST.MAC", "");
  screen.key(forms::Key::C, forms::ShiftCtrl);  // the answer to "Lista vuota : macro non creata"
  call([&] { form.CmdCreate_Click(); });
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 0);
  EXPECT_EQ(readFile("TSTHOST.MAC"), "");
}

// On a too small terminal only the ending keys work.
TEST_F(EndingKeys, OnTooSmallTerminal) {
  struct Case {
    const char* name;
    forms::Event key;
  };
  const Case endings[] = {
      {"Esc", forms::Event::key(forms::Key::Escape)},
      {"Ctrl+C", forms::Event::key(forms::Key::C, forms::ShiftCtrl)},
      {"Alt+X", forms::Event::alt('x')},
      {"q", forms::Event::character('q')},
      {"Q", forms::Event::character('Q')},
  };
  for (const Case& c : endings) {
    forms::HeadlessBackend small;
    forms::Application smallApp(small);
    Form1 smallForm(smallApp);
    ASSERT_TRUE(smallApp.load(smallForm));
    smallApp.show(smallForm);
    small.resizeTo(80, 23);
    small.type("x");  // not an ending key: ignored
    small.key(forms::Key::Tab);
    while (small.pending() > 0) smallApp.step(0);
    EXPECT_FALSE(smallApp.ended()) << c.name;
    EXPECT_EQ(small.row(0).substr(0, 33), "Ingrandire il terminale a 80 x 24") << c.name;
    EXPECT_EQ(smallForm.ActiveControl(), &smallForm.NomeFile) << c.name;
    small.push(c.key);
    smallApp.step(0);
    EXPECT_TRUE(smallApp.ended()) << c.name;
    EXPECT_EQ(smallApp.exitStatus(), 1) << c.name;
  }
}

// A terminal too small during a question ends on an ending key.
TEST_F(EndingKeys, TerminalTooSmallDuring) {
  writeFile("TSTHOST.MAC", "");
  screen.resizeTo(79, 25);
  screen.type("y");  // ignored: the box cannot be seen
  screen.alt('x');
  call([&] { form.CmdCreate_Click(); });
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 1);
}

}  // namespace
