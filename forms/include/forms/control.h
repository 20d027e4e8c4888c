// The base of every control: place and size in cells inside the form's frame, tab index,
// colours, Visible and Enabled, focus, and the access key taken from "&" in a caption.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "forms/canvas.h"
#include "forms/event.h"

namespace forms {

class Form;

// A caption split into the text shown and its access key ('\0' when it has none).
// "&&" shows a single "&".
struct AccessCaption {
  std::string shown;
  char key = '\0';  // upper-case letter
  int keyPos = -1;  // index of the key letter in `shown`
};
AccessCaption parseCaption(std::string_view caption);

class Control {
 public:
  explicit Control(std::string name);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }

  void Place(int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void SetTabIndex(int index) { tabIndex_ = index; }
  int TabIndex() const { return tabIndex_; }
  void SetForeColor(int palette) { foreColor_ = palette; }
  void SetBackColor(int palette) { backColor_ = palette; }
  int ForeColor() const { return foreColor_; }
  int BackColor() const { return backColor_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);  // hiding the focused control moves the focus on
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Moves the focus here (raises GotFocus when the focus was elsewhere). A hidden or disabled
  // control, or one that never takes the focus, gives DosError IllegalFunctionCall at
  // "<name>.SetFocus".
  void SetFocus();
  bool HasFocus() const;

  // Raised when the control receives the focus. Wired to event procedures by the form.
  std::function<void()> GotFocus;

  // --- for the toolkit ---
  virtual bool canTakeFocus() const { return false; }  // labels never do
  bool isTabStop() const { return canTakeFocus() && visible_ && enabled_; }
  virtual char accessKey() const { return '\0'; }
  // What Alt + access key does: a click for buttons and check boxes.
  virtual void activate() {}
  // Draws the control into `canvas`, its own rectangle: (0,0) is its top-left cell.
  virtual void draw(Canvas& canvas, bool focused) const = 0;
  // The cursor while focused, placed in `area`, the control's rectangle.
  virtual Cursor cursor(const Area& area) const;
  // Handles a key or mouse event sent to this control, whose rectangle is `area` (the mouse
  // position is read in it). True when consumed.
  virtual bool handle(const Event& event, const Area& area) = 0;
  // A list that drops over other controls (the combo box's): drawn above every control, and
  // offered mouse events before anything else while open. Its canvas, and the area handle is
  // given while it is open, are the control's rectangle with the whole screen to use.
  virtual bool popupOpen() const { return false; }
  virtual void drawPopup(Canvas&) const {}
  // Whether this control answers an Enter or Esc that the focused control left (the default
  // button Enter, the cancel button Esc); answerCommand is the answer.
  virtual bool answersCommand(const Event&) const { return false; }
  virtual void answerCommand() {}
  // Called when the focus leaves the control.
  virtual void focusLost() {}

  Form* form() const { return form_; }
  void attach(Form* form) { form_ = form; }

 protected:
  // An Enter or Esc that a button of the form answers: as in the form's language, a control
  // that would use the key itself leaves it to that button and raises no KeyDown or KeyPress.
  bool leftToFormButtons(const Event& event) const;

 private:
  std::string name_;
  int left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  int tabIndex_ = 0;
  int foreColor_ = Black;
  int backColor_ = LightGray;
  bool visible_ = true;
  bool enabled_ = true;
  Form* form_ = nullptr;
};

}  // namespace forms
