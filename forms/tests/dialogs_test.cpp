// The modal boxes: their answers from the script, their drawing, and that nothing else runs
// while one is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_form.h"

namespace forms::testing {
namespace {

struct Dialogs : ::testing::Test {
  SampleFixture f;
  Form& form = f.form;

  // Leaves the box open on the screen: the script ends inside it, so the last screen
  // presented is the box's.
  template <typename Open>
  void showOnly(Open open) {
    EXPECT_THROW(open(), InputEnded);
  }
  // The screen rows that hold `text`, as found.
  int rowHolding(const std::string& text) const {
    for (int r = 0; r < 25; ++r)
      if (f.row(r).find(text) != std::string::npos) return r;
    return -1;
  }
};

TEST_F(Dialogs, YesNoAnswers) {
  const struct {
    const char* what;
    std::vector<Event> keys;
    Answer answer;
  } cases[] = {
      {"Enter takes Yes, focused at the start", {Event::key(Key::Return)}, Answer::Yes},
      {"Space likewise", {Event::character(' ')}, Answer::Yes},
      {"y", {Event::character('y')}, Answer::Yes},
      {"N", {Event::character('N')}, Answer::No},
      {"Alt+N", {Event::alt('n')}, Answer::No},
      {"Alt+Y", {Event::alt('Y')}, Answer::Yes},
      {"Esc", {Event::key(Key::Escape)}, Answer::No},
      {"Tab then Enter", {Event::key(Key::Tab), Event::key(Key::Return)}, Answer::No},
      {"Tab twice then Space",
       {Event::key(Key::Tab), Event::key(Key::Tab), Event::character(' ')},
       Answer::Yes},
      {"other keys wait",
       {Event::character('x'), Event::key(Key::F2), Event::character('n')},
       Answer::No},
  };
  for (const auto& c : cases) {
    for (const Event& e : c.keys) f.screen.push(e);
    EXPECT_EQ(form.MsgBox("Sovrascrivere?", Buttons::YesNo), c.answer) << c.what;
    EXPECT_EQ(f.screen.pending(), 0u) << c.what;
  }
}

// Ok box closes on ok enter space or esc.
TEST_F(Dialogs, OkBoxClosesOnOkEnter) {
  for (const Event& e : {Event::key(Key::Return), Event::character(' '), Event::key(Key::Escape)}) {
    f.screen.push(e);
    EXPECT_EQ(form.MsgBox("Fatto"), Answer::Ok);
  }
  f.screen.type("xy");
  f.screen.key(Key::Return);
  EXPECT_EQ(form.MsgBox("Fatto"), Answer::Ok);
  EXPECT_EQ(f.screen.pending(), 0u);
}

TEST_F(Dialogs, MouseOnTheButtons) {
  // where the buttons are is read off the screen the box drew
  showOnly([&] { form.MsgBox("Domanda", Buttons::YesNo); });
  const int row = rowHolding("Yes");
  ASSERT_GE(row, 0);
  const int noCol = static_cast<int>(f.row(row).find("No"));
  f.screen.click(0, 0);  // outside: nothing
  f.screen.click(noCol, row);
  EXPECT_EQ(form.MsgBox("Domanda", Buttons::YesNo), Answer::No);
}

// Cr starts a new line and the box is drawn over the form.
TEST_F(Dialogs, CrStartsNewLine) {
  showOnly([&] { form.MsgBox("Prima riga\rSeconda\r\nTerza", Buttons::YesNo); });
  const int first = rowHolding("Prima riga");
  ASSERT_GT(first, 0);
  EXPECT_NE(f.row(first + 1).find("Seconda"), std::string::npos);
  EXPECT_NE(f.row(first + 2).find("Terza"), std::string::npos);
  EXPECT_EQ(f.row(first + 2).find('\n'), std::string::npos);
  const int buttons = rowHolding("Yes");
  EXPECT_NE(f.row(buttons).find("\x10 Yes \x11"), std::string::npos);  // focused
  EXPECT_NE(f.row(buttons).find("[ No ]"), std::string::npos);
  EXPECT_EQ(f.screen.cursor().row, buttons);
  // after the answer the box is gone
  f.screen.key(Key::Return);
  form.MsgBox("Prima riga\rSeconda\r\nTerza", Buttons::YesNo);
  EXPECT_EQ(rowHolding("Prima riga"), -1);
}

TEST_F(Dialogs, InputBoxAnswers) {
  const struct {
    const char* what;
    std::vector<Event> keys;
    const char* answer;
  } cases[] = {
      {"Enter answers with the text",
       {Event::character('a'), Event::character('b'), Event::key(Key::Return)},
       "ab"},
      {"editing keys",
       {Event::character('a'), Event::character('c'), Event::key(Key::Left), Event::character('b'),
        Event::key(Key::End), Event::key(Key::Back), Event::key(Key::Return)},
       "ab"},
      {"Esc answers empty", {Event::character('a'), Event::key(Key::Escape)}, ""},
      {"Cancel answers empty",
       {Event::character('a'), Event::key(Key::Tab), Event::key(Key::Tab), Event::key(Key::Return)},
       ""},
      {"OK button", {Event::character('a'), Event::key(Key::Tab), Event::character(' ')}, "a"},
      {"Shift+Tab to Cancel",
       {Event::character('a'), Event::key(Key::Tab, ShiftShift), Event::character(' ')},
       ""},
      {"nothing typed", {Event::key(Key::Return)}, ""},
      {"cp437 text",
       {Event::character(0x85), Event::character('('), Event::key(Key::Return)},
       "\x85("},
  };
  for (const auto& c : cases) {
    for (const Event& e : c.keys) f.screen.push(e);
    EXPECT_EQ(form.InputBox("Inserisci il nome del file da caricare"), c.answer) << c.what;
    EXPECT_EQ(f.screen.pending(), 0u) << c.what;
  }
}

// Input box shows the prompt the field and the buttons.
TEST_F(Dialogs, InputBoxShowsPromptField) {
  f.screen.type("LISTA");
  showOnly([&] { form.InputBox("Inserisci il nome della directory da cui prelevare i file"); });
  const int prompt = rowHolding("Inserisci il nome della directory da cui prelevare i file");
  ASSERT_GT(prompt, 0);
  const int field = rowHolding("[LISTA");
  EXPECT_EQ(field, prompt + 2);
  EXPECT_EQ(f.screen.cursor().row, field);
  EXPECT_EQ(f.screen.cursor().col, static_cast<int>(f.row(field).find("LISTA")) + 5);
  const int buttons = rowHolding("OK");
  EXPECT_NE(f.row(buttons).find("[ Cancel ]"), std::string::npos);
}

TEST_F(Dialogs, InputBoxMouse) {
  f.screen.type("abc");
  showOnly([&] { form.InputBox("Nome"); });
  const int field = rowHolding("[abc");
  const int fieldCol = static_cast<int>(f.row(field).find("abc"));
  const int buttons = rowHolding("Cancel");
  const int okCol = static_cast<int>(f.row(buttons).find("OK"));
  const int cancelCol = static_cast<int>(f.row(buttons).find("Cancel"));
  f.screen.type("abc");
  f.screen.click(fieldCol + 1, field);
  f.screen.type("X");
  f.screen.click(okCol, buttons);
  EXPECT_EQ(form.InputBox("Nome"), "aXbc");
  f.screen.type("abc");
  f.screen.click(cancelCol, buttons);
  EXPECT_EQ(form.InputBox("Nome"), "");
}

// Modal no other event runs and the procedure waits for the answer.
TEST_F(Dialogs, ModalNoOtherEventRuns) {
  std::vector<std::string> log;
  f.form.Ok.Click = [&] {
    log.push_back("click");
    const Answer a = f.form.MsgBox("Sicuro?", Buttons::YesNo);
    log.push_back(a == Answer::Yes ? "yes" : "no");
  };
  f.form.Check.Click = [&] { log.push_back("check"); };
  f.screen.alt('o');
  f.screen.alt('c');  // goes to the box, which ignores it
  f.screen.click(2, 4);
  f.screen.type("y");
  f.screen.alt('c');  // now the form's again
  f.run();
  EXPECT_EQ(log, (std::vector<std::string>{"click", "yes", "check"}));
}

// A script that ends inside a box throws input ended.
TEST_F(Dialogs, ScriptEndsInsideBox) {
  f.form.Ok.Click = [&] { f.form.MsgBox("Sicuro?", Buttons::YesNo); };
  f.screen.alt('o');
  EXPECT_THROW(f.run(), InputEnded);
  EXPECT_FALSE(f.app.ended());
  EXPECT_TRUE(f.screen.restored());
  f.app.render();  // the box took itself off the screen on the way out
  EXPECT_EQ(rowHolding("Sicuro?"), -1);
}

// The boxes are forms like any other: on any form Enter presses the default button unless a
// button has the focus, and Esc presses the cancel button; a form without them leaves both keys
// to the focused control.
// Default and cancel buttons of any form.
TEST_F(Dialogs, DefaultAndCancelButtons) {
  std::vector<std::string> log;
  f.form.Ok.Click = [&] { log.push_back("ok"); };
  f.form.Entry.KeyPress = [&](int& key) { log.push_back("keypress " + std::to_string(key)); };
  f.screen.key(Key::Return);  // no default button: the text box sees Enter
  f.run();
  f.form.Ok.SetDefault(true);
  f.screen.key(Key::Return);
  f.screen.key(Key::Escape);  // no cancel button yet
  f.run();
  f.form.Ok.SetDefault(false);
  f.form.Ok.SetCancel(true);
  f.screen.key(Key::Escape);
  f.screen.key(Key::Return);
  f.run();
  EXPECT_EQ(log, (std::vector<std::string>{"keypress 13", "ok", "ok", "keypress 13"}));
  EXPECT_EQ(f.form.ActiveControl(), &f.form.Entry);  // pressing them leaves the focus alone
}

// Whichever control has the focus, an Enter or Esc that a button answers raises none of the
// focused control's key events; only a focused button keeps its own Enter.
// The forms buttons answer enter and esc before any key event of the focused control.
TEST_F(Dialogs, FormsButtonsAnswerEnter) {
  CommandButton other{"Other"};
  other.Place(12, 10, 10, 3);
  f.form.add(other);
  std::vector<std::string> log;
  f.form.Ok.Click = [&] { log.push_back("ok"); };
  other.Click = [&] { log.push_back("other"); };
  f.form.Entry.KeyDown = [&](int& key, int) { log.push_back("keydown " + std::to_string(key)); };
  f.form.Entry.KeyPress = [&](int& key) { log.push_back("entry " + std::to_string(key)); };
  f.form.List.KeyPress = [&](int& key) { log.push_back("list " + std::to_string(key)); };
  f.form.Ok.SetDefault(true);
  other.SetCancel(true);
  const struct {
    Control* focus;
    Key key;
    const char* answer;
  } cases[] = {
      {&f.form.Entry, Key::Return, "ok"}, {&f.form.Entry, Key::Escape, "other"},
      {&f.form.List, Key::Return, "ok"},  {&f.form.Check, Key::Escape, "other"},
      {&other, Key::Return, "other"},     {&f.form.Ok, Key::Escape, "other"},
  };
  for (const auto& c : cases) {
    log.clear();
    c.focus->SetFocus();
    f.screen.key(c.key);
    f.run();
    EXPECT_EQ(log, std::vector<std::string>{c.answer}) << c.focus->Name();
  }
  other.SetVisible(false);  // a hidden cancel button answers nothing: Esc reaches the box
  f.form.Entry.SetFocus();
  log.clear();
  f.screen.key(Key::Escape);
  f.run();
  EXPECT_EQ(log, std::vector<std::string>{"keydown 27"});
}

// An ampersand in the text is shown as it is.
TEST_F(Dialogs, AmpersandInTextShown) {
  showOnly([&] { form.MsgBox("Tom & Jerry"); });
  EXPECT_GE(rowHolding("Tom & Jerry"), 0);
}

TEST_F(Dialogs, LongLinesAreWrappedAtSpaces) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "parola" + std::to_string(i) + " ";
  showOnly([&] { form.MsgBox(text); });
  const int first = rowHolding("parola0 ");
  ASSERT_GT(first, 0);
  // 170 characters in lines of at most 70, cut between the words
  EXPECT_NE(f.row(first).find("parola7 "), std::string::npos);
  EXPECT_NE(f.row(first + 1).find(" parola8 "), std::string::npos);
  EXPECT_NE(f.row(first + 2).find(" parola19"), std::string::npos);
}

}  // namespace
}  // namespace forms::testing
