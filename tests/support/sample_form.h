// A small form on the headless backend, for the toolkit's own tests.
#pragma once

#include <string>

#include "forms/application.h"
#include "forms/button.h"
#include "forms/checkbox.h"
#include "forms/combobox.h"
#include "forms/form.h"
#include "forms/headless.h"
#include "forms/label.h"
#include "forms/listbox.h"
#include "forms/textbox.h"

namespace forms::testing {

// Screen cell of a form-interior position of the full-screen form.
inline int screenCol(int left) { return left + 1; }
inline int screenRow(int top) { return top + 1; }

class SampleForm : public Form {
 public:
  explicit SampleForm(Application& app) : Form(app) {
    SetCaption("Sample");
    Name.SetCaption("Name");
    Name.Place(1, 1, 6, 1);
    Name.SetTabIndex(10);
    Entry.Place(8, 1, 12, 1);
    Entry.SetTabIndex(0);
    Check.SetCaption("&Check me");
    Check.Place(1, 3, 14, 1);
    Check.SetTabIndex(1);
    List.Place(1, 5, 30, 4);
    List.SetTabIndex(2);
    Ok.SetCaption("&Ok");
    Ok.Place(1, 10, 10, 3);
    Ok.SetTabIndex(3);
    add(Name);
    add(Entry);
    add(Check);
    add(List);
    add(Ok);
  }

  Label Name{"Name"};
  TextBox Entry{"Entry"};
  CheckBox Check{"Check"};
  ListBox List{"List"};
  CommandButton Ok{"Ok"};
};

// The application, its backend and the sample form, loaded and shown.
struct SampleFixture {
  HeadlessBackend screen;
  Application app{screen};
  SampleForm form{app};

  SampleFixture() {
    app.load(form);
    app.show(form);
  }
  // Runs the loop over whatever the script holds.
  void run() { app.run(); }
  std::string row(int r) const { return screen.row(r); }
};

}  // namespace forms::testing
