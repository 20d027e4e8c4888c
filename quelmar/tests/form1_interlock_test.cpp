// The check-box rules of Form1: retry and reconnect exclude each other, FBB DOS mode sets the
// transfer command. Driven through the keys, through the program setting the values, and
// through the start-up.
#include "form_fixture.h"

namespace {

class Interlock : public FormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(loadForm()); }
  // Alt + the access key, through the event loop.
  void altKey(char letter) {
    screen.alt(letter);
    pump();
  }
};

// Checking one box clears the other both ways.
TEST_F(Interlock, CheckingOneBoxClears) {
  altKey('N');
  EXPECT_EQ(form.RiconnCheck.Value(), 1);
  altKey('E');
  EXPECT_EQ(form.ErrCheck.Value(), 1);
  EXPECT_EQ(form.RiconnCheck.Value(), 0);
  altKey('N');
  EXPECT_EQ(form.RiconnCheck.Value(), 1);
  EXPECT_EQ(form.ErrCheck.Value(), 0);
  EXPECT_FALSE(app.ended());
}

// Unchecking leaves the other alone.
TEST_F(Interlock, UncheckingLeavesOther) {
  altKey('E');
  EXPECT_EQ(form.ErrCheck.Value(), 1);
  EXPECT_EQ(form.RiconnCheck.Value(), 0);
  altKey('E');
  EXPECT_EQ(form.ErrCheck.Value(), 0);
  EXPECT_EQ(form.RiconnCheck.Value(), 0);
}

// Program set values run the rule nested inside the statement.
TEST_F(Interlock, ProgramSetValuesRunRule) {
  int errClicks = 0;
  int riconnClicks = 0;
  form.ErrCheck.Click = [&] {
    ++errClicks;
    form.ErrCheck_Click();
  };
  form.RiconnCheck.Click = [&] {
    ++riconnClicks;
    form.RiconnCheck_Click();
  };
  form.ErrCheck.SetValue(1);
  form.RiconnCheck.SetValue(1);  // clears ErrCheck, whose nested Click must not undo this
  EXPECT_EQ(form.RiconnCheck.Value(), 1);
  EXPECT_EQ(form.ErrCheck.Value(), 0);
  EXPECT_EQ(errClicks, 2);
  EXPECT_EQ(riconnClicks, 1);
  form.RiconnCheck.SetValue(1);  // no change, no Click
  EXPECT_EQ(riconnClicks, 1);
  form.ErrCheck.SetValue(1);
  EXPECT_EQ(form.ErrCheck.Value(), 1);
  EXPECT_EQ(form.RiconnCheck.Value(), 0);
}

TEST_F(Interlock, AGrayedBoxIsNotChecked) {
  form.RiconnCheck.SetValue(2);
  form.ErrCheck.SetValue(1);
  EXPECT_EQ(form.RiconnCheck.Value(), 2);
  EXPECT_EQ(form.ErrCheck.Value(), 1);
}

// Fbb dos mode sets yget only when checked.
TEST_F(Interlock, FbbDosModeSetsYget) {
  form.Combo1.SetText("YU");
  altKey('D');
  EXPECT_EQ(form.FbbDosCheck.Value(), 1);
  EXPECT_EQ(form.Combo1.Text(), "YGET");
  altKey('D');
  EXPECT_EQ(form.FbbDosCheck.Value(), 0);
  EXPECT_EQ(form.Combo1.Text(), "YGET");
  form.Combo1.SetFocus();
  screen.key(forms::Key::End);
  for (int i = 0; i < 4; ++i) screen.key(forms::Key::Back);
  screen.type("GET");
  pump();
  EXPECT_EQ(form.Combo1.Text(), "GET");
  altKey('D');
  EXPECT_EQ(form.Combo1.Text(), "YGET");
}

class InterlockAtStart : public FormFixture {};

// The box loaded last wins and the stored command prevails.
TEST_F(InterlockAtStart, BoxLoadedLastWins) {
  CfgSettings s = defaultSettings();
  s.values[CfgErrCheck] = 1;
  s.values[CfgRiconnCheck] = 1;
  s.values[CfgFbbDosCheck] = 1;
  s.texts[CfgCombo1] = "YPUT";
  ASSERT_TRUE(loadForm(cfgBytes(s)));
  EXPECT_EQ(form.ErrCheck.Value(), 0);
  EXPECT_EQ(form.RiconnCheck.Value(), 1);
  EXPECT_EQ(form.FbbDosCheck.Value(), 1);
  EXPECT_EQ(form.Combo1.Text(), "YPUT");
}

// A checked fbb dos box gives yget before line 13 is read.
TEST_F(InterlockAtStart, FbbDosBeforeLine13) {
  CfgSettings s = defaultSettings();
  s.values[CfgFbbDosCheck] = 1;
  // Line 13 is missing: the load ends there, with "YGET" already in the combo box.
  std::string bytes = cfgBytes(s);
  std::size_t cut = 0;
  for (int line = 0; line < 12; ++line) cut = bytes.find("\r\n", cut) + 2;
  screen.key(forms::Key::Return);  // the key that the error report waits for
  EXPECT_FALSE(loadForm(bytes.substr(0, cut)));
  EXPECT_EQ(form.Combo1.Text(), "YGET");
  EXPECT_EQ(form.Canale.Text(), "1");
}

}  // namespace
