#pragma once

#include <memory>

#include "forms/control.h"

namespace forms {

struct TextView;

// A one-line text box with a border (drawn as a field: black on white over its width), or a
// multi-line box with a frame and a vertical scroll bar. In a multi-line text a CR or a
// CR LF pair is one line break; Enter inserts CR LF; a lone LF is no line break.
class TextBox : public Control {
 public:
  explicit TextBox(std::string name);
  ~TextBox() override;

  const std::string& Text() const;
  void SetText(std::string text);  // the cursor goes to the start

  void SetMultiLine(bool multiLine);  // set before the form is shown
  bool MultiLine() const { return multiLine_; }

  // KeyPress: the character code by reference; 0 drops the key. Raised for printable
  // characters, Enter (13) and Backspace (8).
  std::function<void(int& keyAscii)> KeyPress;
  // KeyDown: key code and shift state (1 Shift, 2 Ctrl, 4 Alt), before the box's own handling;
  // 0 drops the key. Not raised for a typed sign or accented letter, which has no key code.
  std::function<void(int& keyCode, int shift)> KeyDown;

  bool canTakeFocus() const override { return true; }
  void draw(Canvas& canvas, bool focused) const override;
  Cursor cursor(const Area& area) const override;
  bool handle(const Event& event, const Area& area) override;
  // A one-line box shows its text from the start again once the focus has left it.
  void focusLost() override;

 private:
  bool mouseSingle(const Event& event, const Area& area);
  bool mouseMulti(const Event& event, const Area& area);
  void typeCode(int ascii);  // what a key with this character code does after KeyPress
  TextView view() const;     // the multi-line box's text inside its frame

  struct Editor;
  std::unique_ptr<Editor> editor_;
  bool multiLine_ = false;
};

}  // namespace forms
