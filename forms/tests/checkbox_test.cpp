// The check box: its Click rule (raised inside the setter, nested Clicks included), the
// operator's toggle, and how it is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dostext/error.h"
#include "sample_form.h"

namespace forms::testing {
namespace {

// Two boxes that exclude each other, as a retry and a reconnect option do.
class InterlockForm : public Form {
 public:
  explicit InterlockForm(Application& app) : Form(app) {
    Retry.SetCaption("&Retry");
    Retry.Place(1, 1, 20, 1);
    Retry.SetTabIndex(0);
    Reconnect.SetCaption("Reco&nnect");
    Reconnect.Place(1, 2, 20, 1);
    Reconnect.SetTabIndex(1);
    add(Retry);
    add(Reconnect);
    Retry.Click = [this] {
      log.push_back("Retry=" + std::to_string(Retry.Value()));
      if (Retry.Value() == 1 && Reconnect.Value() == 1) Reconnect.SetValue(0);
    };
    Reconnect.Click = [this] {
      log.push_back("Reconnect=" + std::to_string(Reconnect.Value()));
      if (Reconnect.Value() == 1 && Retry.Value() == 1) Retry.SetValue(0);
    };
  }
  CheckBox Retry{"Retry"};
  CheckBox Reconnect{"Reconnect"};
  std::vector<std::string> log;
};

struct Interlock : ::testing::Test {
  HeadlessBackend screen;
  Application app{screen};
  InterlockForm form{app};
  Interlock() {
    app.load(form);
    app.show(form);
  }
};

// Click runs inside the setter and nested clicks keep the new choice.
TEST_F(Interlock, ClickRunsInsideSetter) {
  form.Reconnect.SetValue(1);
  form.log.clear();
  form.Retry.SetValue(1);
  EXPECT_EQ(form.log, (std::vector<std::string>{"Retry=1", "Reconnect=0"}));
  EXPECT_EQ(form.Retry.Value(), 1);
  EXPECT_EQ(form.Reconnect.Value(), 0);
}

TEST_F(Interlock, AnEqualValueRaisesNothing) {
  form.Retry.SetValue(0);
  EXPECT_TRUE(form.log.empty());
  form.Retry.SetValue(2);
  form.Retry.SetValue(2);
  EXPECT_EQ(form.log, (std::vector<std::string>{"Retry=2"}));
}

// The operators toggle goes through the same rule.
TEST_F(Interlock, OperatorsToggleGoes) {
  screen.key(Key::Tab);    // to Reconnect
  screen.key(Key::Space);  // Reconnect on
  screen.alt('r');         // Retry on, Reconnect off by the rule
  screen.key(Key::Space);  // Retry off: Reconnect stays off
  screen.click(2, 3);      // Reconnect on again
  app.run();
  EXPECT_EQ(form.log, (std::vector<std::string>{"Reconnect=1", "Retry=1", "Reconnect=0", "Retry=0",
                                                "Reconnect=1"}));
  EXPECT_EQ(form.Retry.Value(), 0);
  EXPECT_EQ(form.Reconnect.Value(), 1);
  EXPECT_EQ(form.ActiveControl(), &form.Reconnect);
}

// Toggle turns one to zero and anything else to one.
TEST_F(Interlock, ToggleTurnsOneZero) {
  const struct {
    int before;
    int after;
  } cases[] = {{0, 1}, {1, 0}, {2, 1}};
  for (const auto& c : cases) {
    form.Retry.SetValue(c.before);
    screen.key(Key::Space);
    app.run();
    EXPECT_EQ(form.Retry.Value(), c.after) << "from " << c.before;
  }
}

// A value outside zero to two is refused.
TEST_F(Interlock, ValueOutsideZeroTwo) {
  EXPECT_THROW(form.Retry.SetValue(3), dostext::DosError);
  EXPECT_THROW(form.Retry.SetValue(-1), dostext::DosError);
  EXPECT_EQ(form.Retry.Value(), 0);
  EXPECT_TRUE(form.log.empty());
}

// Draws the box the caption and the cursor in the brackets.
TEST_F(Interlock, DrawsBoxCaptionAndCursor) {
  form.Reconnect.SetValue(2);
  form.Retry.SetValue(1);
  app.render();
  EXPECT_EQ(screen.row(2).substr(2, 20), "[X] Retry           ");
  EXPECT_EQ(screen.row(3).substr(2, 20), "[-] Reconnect       ");
  // Retry has the focus: its caption is inverted and marked, the access letter still marked
  EXPECT_EQ(screen.screen().at(2 + 4, 2), (Cell{'R', LightGray, Black, MarkFocus | MarkAccessKey}));
  EXPECT_EQ(screen.screen().at(2 + 5, 2), (Cell{'e', LightGray, Black, MarkFocus}));
  EXPECT_EQ(screen.screen().at(2 + 9, 2), (Cell{' ', Black, LightGray}));  // past the caption
  EXPECT_EQ(screen.screen().at(2 + 4 + 4, 3), (Cell{'n', Blue, LightGray, MarkAccessKey}));
  EXPECT_EQ(screen.screen().at(2 + 5, 3), (Cell{'e', Black, LightGray}));
  EXPECT_EQ(screen.cursor(), (Cursor{3, 2, true}));
}

// A caption wider than the box is cut.
TEST_F(Interlock, CaptionWiderThanBoxCut) {
  form.Retry.SetCaption("A very long caption");
  form.Retry.Place(1, 1, 10, 1);
  app.render();
  EXPECT_EQ(screen.row(2).substr(2, 12), "[ ] A very  ");
}

}  // namespace
}  // namespace forms::testing
