// Random scripts of keys, clicks, wheel turns and resizes against a form with every kind of
// control and the modal boxes: nothing breaks and the form's invariants hold after each event.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "sample_form.h"

namespace forms::testing {
namespace {

// Builds the form that the scripts below play on. Its handlers change the form while an event is
// still being handled: one opens modal boxes that take their answers from the script, one hides or
// disables other controls, one deletes the selected item. Each script gets its own form, so the
// changes end with it.
class EveryControl : public Form {
 public:
  explicit EveryControl(Application& app) : Form(app) {
    Caption.SetCaption("&Label");
    Caption.Place(1, 0, 10, 1);
    Line.Place(12, 0, 10, 1);
    Line.SetTabIndex(0);
    Check.SetCaption("&Check");
    Check.Place(1, 1, 12, 1);
    Check.SetTabIndex(1);
    Combo.Place(14, 1, 9, 1);
    Combo.SetTabIndex(2);
    for (const char* item : {"YD", "YU", "YGET", "YPUT", "GET"}) Combo.AddItem(item);
    List.Place(1, 3, 40, 5);
    List.SetTabIndex(3);
    for (int i = 0; i < 12; ++i) List.AddItem("item " + std::to_string(i));
    Memo.SetMultiLine(true);
    Memo.Place(42, 0, 30, 8);
    Memo.SetTabIndex(4);
    // CR and CR LF end a line but a lone LF does not, so this is three lines: one, two, and three
    // joined to four by the LF.
    Memo.SetText("one\rtwo\r\nthree\nfour");
    Ask.SetCaption("&Ask");
    Ask.Place(1, 9, 10, 3);
    Ask.SetTabIndex(5);
    Toggle.SetCaption("&Hide");
    Toggle.Place(12, 9, 10, 3);
    Toggle.SetTabIndex(6);
    for (Control* c : std::initializer_list<Control*>{&Caption, &Line, &Check, &Combo, &List, &Memo,
                                                      &Ask, &Toggle})
      add(*c);
    Ask.Click = [this] {
      // If the events run out in either box, InputEnded leaves this handler before AddItem is
      // reached, so the list stays as it was.
      if (MsgBox("Domanda?", Buttons::YesNo) == Answer::Yes) List.AddItem(InputBox("Nome"));
    };
    Toggle.Click = [this] {
      Memo.SetVisible(!Memo.Visible());
      List.SetEnabled(!List.Enabled());
    };
    List.KeyPress = [this](int& key) {
      // A removal leaves ListIndex at -1, so for a second k nothing is selected and the guard
      // keeps RemoveItem from being given -1.
      if ((key == 'k' || key == 'K') && List.ListIndex() >= 0) List.RemoveItem(List.ListIndex());
    };
  }
  Label Caption{"Caption"};
  TextBox Line{"Line"};
  CheckBox Check{"Check"};
  ComboBox Combo{"Combo"};
  ListBox List{"List"};
  TextBox Memo{"Memo"};
  CommandButton Ask{"Ask"};
  CommandButton Toggle{"Toggle"};
};

Event randomEvent(std::mt19937& random) {
  static constexpr Key kKeys[] = {Key::Tab,  Key::Return, Key::Escape,   Key::Back, Key::Delete,
                                  Key::Left, Key::Right,  Key::Up,       Key::Down, Key::Home,
                                  Key::End,  Key::PageUp, Key::PageDown, Key::F4};
  switch (random() % 8) {
    case 0:
    case 1:
    case 2:
      return Event::key(kKeys[random() % std::size(kKeys)], static_cast<int>(random() % 8));
    case 3:
    case 4:
      // The literal's terminating zero is the twelfth choice, so character 0 is sent too.
      return Event::character(static_cast<std::uint8_t>(" aKkYnN(\r\x85\xFB"[random() % 12]));
    case 5:
      return Event::alt("lcahxyn"[random() % 7]);
    case 6:
      // Columns run from -1 to 80 and rows from -1 to 25, one cell beyond 80 by 25 on each side.
      // The cast comes first because the numbers drawn are unsigned and 0 - 1 would wrap.
      return Event::click(static_cast<int>(random() % 82) - 1, static_cast<int>(random() % 27) - 1);
    default:
      return Event::wheel(static_cast<int>(random() % 80), static_cast<int>(random() % 25),
                          random() % 2);
  }
}

// Nothing breaks and the invariants hold.
TEST(RandomScripts, NothingBreaks) {
  // One generator serves all 16 scripts, so script 5 depends on what scripts 0 to 4 drew and
  // cannot be replayed alone.
  std::mt19937 random(4711);
  for (int script = 0; script < 16; ++script) {
    HeadlessBackend screen;
    Application app(screen);
    EveryControl form(app);
    app.load(form);
    app.show(form);
    for (int step = 0; step < 200; ++step) {
      if (random() % 150 == 0)
        screen.resizeTo(60 + static_cast<int>(random() % 40), 20 + static_cast<int>(random() % 10));
      // a few events at a time, so that modal boxes find their answers in the script
      for (int n = 0; n < 4; ++n) screen.push(randomEvent(random));
      try {
        app.run();
      } catch (const InputEnded&) {
        // a box was still open when the events ran out: it is closed, the script goes on
      }
      const Control* focus = form.ActiveControl();
      ASSERT_TRUE(focus == nullptr || focus->isTabStop())
          << "script " << script << " step " << step;
      ASSERT_GE(form.List.ListIndex(), -1);
      // With an empty list only -1 passes, as the index must be below a count of 0.
      ASSERT_LT(form.List.ListIndex(), form.List.ListCount());
      ASSERT_GE(form.List.TopIndex(), 0);
      const Cursor& cursor = screen.cursor();
      if (cursor.visible) {
        ASSERT_TRUE(screen.screen().contains(cursor.col, cursor.row))
            << "script " << script << " step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace forms::testing
