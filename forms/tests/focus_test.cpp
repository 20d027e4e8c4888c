// Focus: the tab order, Tab and Shift+Tab, hidden and disabled controls, SetFocus, GotFocus,
// access keys and focus by mouse.
#include <gtest/gtest.h>

#include <vector>

#include "dostext/error.h"
#include "sample_form.h"

namespace forms::testing {
namespace {

class Focus : public ::testing::Test {
 protected:
  SampleFixture f;
  SampleForm& form = f.form;

  std::vector<std::string> tabWalk(int steps, int shift = ShiftNone) {
    std::vector<std::string> names;
    for (int i = 0; i < steps; ++i) {
      f.screen.key(Key::Tab, shift);
      f.run();
      names.push_back(form.ActiveControl() ? form.ActiveControl()->Name() : "(none)");
    }
    return names;
  }
};

// Starts at the first tab stop and tab wraps both ways.
TEST_F(Focus, StartsFirstTabStopAndTab) {
  EXPECT_EQ(form.ActiveControl(), &form.Entry);  // tab index 0; the label has 10 but no focus
  EXPECT_EQ(tabWalk(5), (std::vector<std::string>{"Check", "List", "Ok", "Entry", "Check"}));
  EXPECT_EQ(tabWalk(3, ShiftShift), (std::vector<std::string>{"Entry", "Ok", "List"}));
}

// Tab skips hidden and disabled controls.
TEST_F(Focus, TabSkipsHidden) {
  form.Check.SetVisible(false);
  form.List.SetEnabled(false);
  EXPECT_EQ(tabWalk(3), (std::vector<std::string>{"Ok", "Entry", "Ok"}));
  form.Check.SetVisible(true);
  EXPECT_EQ(tabWalk(2), (std::vector<std::string>{"Entry", "Check"}));
}

// Hiding or disabling the focused control moves the focus on.
TEST_F(Focus, HidingOrDisablingFocused) {
  form.Check.SetFocus();
  form.Check.SetVisible(false);
  EXPECT_EQ(form.ActiveControl(), &form.List);
  form.List.SetEnabled(false);
  EXPECT_EQ(form.ActiveControl(), &form.Ok);
  form.Ok.SetVisible(false);
  EXPECT_EQ(form.ActiveControl(), &form.Entry);  // wraps round
  form.Entry.SetVisible(false);
  EXPECT_EQ(form.ActiveControl(), nullptr);  // nothing left that can take it
  f.app.render();
  EXPECT_FALSE(f.screen.cursor().visible);
}

// Set focus raises got focus only when the focus moves.
TEST_F(Focus, SetFocusRaisesGotFocus) {
  int got = 0;
  form.List.GotFocus = [&] { ++got; };
  form.List.SetFocus();
  form.List.SetFocus();
  EXPECT_EQ(got, 1);
  EXPECT_TRUE(form.List.HasFocus());
  EXPECT_FALSE(form.Entry.HasFocus());
  form.Entry.SetFocus();
  form.List.SetFocus();
  EXPECT_EQ(got, 2);
}

TEST_F(Focus, GotFocusMayMoveTheFocusAgain) {
  form.List.GotFocus = [&] { form.Ok.SetFocus(); };
  f.screen.key(Key::Tab);
  f.screen.key(Key::Tab);
  f.run();
  EXPECT_EQ(form.ActiveControl(), &form.Ok);
}

// Set focus on a control that cannot take it is an illegal function call.
TEST_F(Focus, SetFocusOnControlCannot) {
  form.Ok.SetVisible(false);
  form.Check.SetEnabled(false);
  for (Control* control : std::vector<Control*>{&form.Ok, &form.Check, &form.Name}) {
    try {
      control->SetFocus();
      ADD_FAILURE() << control->Name() << ".SetFocus did not throw";
    } catch (const dostext::DosError& error) {
      EXPECT_EQ(error.code(), dostext::DosCode::IllegalFunctionCall);
      EXPECT_EQ(error.place(), control->Name() + ".SetFocus");
    }
  }
  EXPECT_EQ(form.ActiveControl(), &form.Entry);
}

// Alt letter acts on the marked control whatever the case.
TEST_F(Focus, AltLetterActsOnMarked) {
  int clicks = 0;
  form.Ok.Click = [&] { ++clicks; };
  f.screen.alt('c');
  f.run();
  EXPECT_EQ(form.Check.Value(), 1);
  EXPECT_EQ(form.ActiveControl(), &form.Check);
  f.screen.alt('O');
  f.screen.alt('C');
  f.run();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form.Check.Value(), 0);
  EXPECT_EQ(form.ActiveControl(), &form.Check);
}

// Access keys of hidden or disabled controls do nothing.
TEST_F(Focus, HiddenAccessKeys) {
  int clicks = 0;
  form.Ok.Click = [&] { ++clicks; };
  form.Ok.SetVisible(false);
  form.Check.SetEnabled(false);
  f.screen.alt('o');
  f.screen.alt('c');
  f.run();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(form.Check.Value(), 0);
  EXPECT_EQ(form.ActiveControl(), &form.Entry);
}

TEST_F(Focus, AClickGivesTheFocusAndActs) {
  int clicks = 0;
  form.Ok.Click = [&] { ++clicks; };
  f.screen.click(screenCol(3), screenRow(3));  // on the check box's caption
  f.run();
  EXPECT_EQ(form.ActiveControl(), &form.Check);
  EXPECT_EQ(form.Check.Value(), 1);
  f.screen.click(screenCol(5), screenRow(11));  // the middle of the button
  f.run();
  EXPECT_EQ(form.ActiveControl(), &form.Ok);
  EXPECT_EQ(clicks, 1);
  f.screen.click(screenCol(2), screenRow(1));  // the label: nothing
  f.screen.click(0, 0);                        // the frame: nothing
  f.run();
  EXPECT_EQ(form.ActiveControl(), &form.Ok);
}

// Clicks go to the topmost visible control and disabled ones ignore them.
TEST_F(Focus, ClicksGoTopmostVisible) {
  TextBox cover{"Cover"};
  cover.Place(1, 3, 20, 1);  // lies over the check box, later in the form's order
  cover.SetTabIndex(9);
  form.add(cover);
  f.screen.click(screenCol(2), screenRow(3));
  f.run();
  EXPECT_EQ(form.ActiveControl(), &cover);
  EXPECT_EQ(form.Check.Value(), 0);
  cover.SetVisible(false);
  f.screen.click(screenCol(2), screenRow(3));
  f.run();
  EXPECT_EQ(form.Check.Value(), 1);
  cover.SetVisible(true);
  cover.SetEnabled(false);
  f.screen.click(screenCol(2), screenRow(3));
  f.run();
  EXPECT_EQ(form.Check.Value(), 1);
}

}  // namespace
}  // namespace forms::testing
