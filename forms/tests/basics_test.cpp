#include <gtest/gtest.h>

#include "sample_form.h"

namespace forms::testing {
namespace {

// Sample form focus tab click and message box.
TEST(Basics, SampleFormFocusTabClick) {
  SampleFixture f;
  int clicks = 0;
  Answer answer = Answer::Ok;
  f.form.Ok.Click = [&] {
    ++clicks;
    answer = f.form.MsgBox("Sure?", Buttons::YesNo);
  };
  f.form.List.AddItem("one");
  f.form.List.AddItem("two");
  EXPECT_EQ(f.form.ActiveControl(), &f.form.Entry);
  f.screen.type("abc");
  f.screen.key(Key::Tab);
  f.screen.key(Key::Space);
  f.screen.key(Key::Tab, ShiftShift);
  f.screen.key(Key::Tab);
  f.screen.key(Key::Tab);
  f.screen.key(Key::Down);
  f.screen.key(Key::Down);
  f.screen.key(Key::Tab);
  f.screen.key(Key::Return);
  f.screen.type("n");
  f.run();
  EXPECT_EQ(f.form.Entry.Text(), "abc");
  EXPECT_EQ(f.form.Check.Value(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(answer, Answer::No);
  EXPECT_EQ(f.form.ActiveControl(), &f.form.Ok);
  EXPECT_EQ(f.row(0).substr(36, 8), " Sample ");
  EXPECT_EQ(f.row(2).substr(2, 4), "Name");
  EXPECT_EQ(f.row(2).substr(9, 3), "abc");
  EXPECT_EQ(f.row(4).substr(2, 12), "[X] Check me");
  EXPECT_EQ(f.form.List.ListIndex(), 1);
  EXPECT_EQ(f.row(7).substr(2, 4), "two ");
}

}  // namespace
}  // namespace forms::testing
