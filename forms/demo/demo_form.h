// The demo's form: a text box, a check box, a multi-line box whose KeyDown shows the last key
// code and shift state, a button that opens a message box and one that ends the program. The
// terminal's forms_demo and DOS's DEMO.EXE show the same form.
#pragma once

#include <initializer_list>
#include <string>

#include "forms/application.h"
#include "forms/button.h"
#include "forms/checkbox.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/textbox.h"

namespace demo {

class DemoForm : public forms::Form {
 public:
  explicit DemoForm(forms::Application& app) : Form(app) {
    SetCaption("Forms demo");
    NameLabel.SetCaption("Name:");
    NameLabel.Place(2, 1, 8, 1);
    Name.Place(11, 1, 30, 1);
    Name.SetTabIndex(0);
    Check.SetCaption("&Check me");
    Check.Place(2, 3, 20, 1);
    Check.SetTabIndex(1);
    NotesLabel.SetCaption("Notes (keys are shown below):");
    NotesLabel.Place(2, 5, 40, 1);
    Notes.SetMultiLine(true);
    Notes.Place(2, 6, 50, 9);
    Notes.SetTabIndex(2);
    Notes.KeyDown = [this](int& keyCode, int shift) {
      LastKey.SetCaption("KeyDown " + std::to_string(keyCode) + " " + std::to_string(shift));
    };
    LastKey.SetCaption("KeyDown -");
    LastKey.Place(2, 16, 40, 1);
    Message.SetCaption("&Message");
    Message.Place(2, 18, 14, 3);
    Message.SetTabIndex(3);
    Message.Click = [this] { MsgBox("Ciao! \x85 \x82 \xfb\rSecond line"); };
    Quit.SetCaption("E&xit");
    Quit.Place(18, 18, 14, 3);
    Quit.SetTabIndex(4);
    Quit.Click = [this] { End(0); };
    for (forms::Control* control : std::initializer_list<forms::Control*>{
             &NameLabel, &Name, &Check, &NotesLabel, &Notes, &LastKey, &Message, &Quit})
      add(*control);
  }

  // What the test compares: one "name=value" line per control.
  std::string report() const {
    return "Name=" + Name.Text() + "\r\nCheck=" + std::to_string(Check.Value()) +
           "\r\nNotes=" + Notes.Text() + "\r\n" + LastKey.Caption() + "\r\n";
  }

  forms::Label NameLabel{"NameLabel"};
  forms::TextBox Name{"Name"};
  forms::CheckBox Check{"Check"};
  forms::Label NotesLabel{"NotesLabel"};
  forms::TextBox Notes{"Notes"};
  forms::Label LastKey{"LastKey"};
  forms::CommandButton Message{"Message"};
  forms::CommandButton Quit{"Quit"};
};

}  // namespace demo
