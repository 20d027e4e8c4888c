// A form of fixed size with a caption in its top frame line and a fixed single-line frame.
// It holds its controls in the order they were added (the form's order) and the focus.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"
#include "forms/dialogs.h"

namespace forms {

class Application;

enum class BorderStyle {
  FixedSingle,  // a single-line frame with the caption in its top line
  FixedDialog,  // a double-line frame with a shadow: the modal boxes
};

class Form {
 public:
  explicit Form(Application& app);
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  const std::string& Caption() const { return caption_; }
  void Place(int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBorderStyle(BorderStyle style) { borderStyle_ = style; }
  void SetForeColor(int palette) { foreColor_ = palette; }
  void SetBackColor(int palette) { backColor_ = palette; }
  int ForeColor() const { return foreColor_; }
  int BackColor() const { return backColor_; }

  // Raised by Application::load before the form is shown.
  std::function<void()> Load;

  // Registers a control; the order of the calls is the form's order (later ones lie above).
  void add(Control& control);
  const std::vector<Control*>& controls() const { return controls_; }

  Control* ActiveControl() const { return active_; }

  // Modal boxes of the form's language; the calling procedure waits for the answer.
  Answer MsgBox(std::string_view text, Buttons buttons = Buttons::Ok);
  std::string InputBox(std::string_view prompt);

  // Ends the program at once with `status`: unwinds the running procedure; the loop returns it.
  [[noreturn]] void End(int status = 0);
  // Takes the form off the screen and out of the loaded forms (Application::unload).
  void Unload();

  Application& app() const { return app_; }

  // --- for the toolkit ---
  void setFocusTo(Control* control);  // raises GotFocus when the focus changes
  void focusFirst();                  // first tab stop in tab order
  void focusNext(bool backwards);     // Tab and Shift+Tab, wrapping, skipping non-stops
  void controlHidden(Control& control);
  void draw(Grid& grid) const;
  Cursor cursor() const;
  // Keys in three phases: the form's own (access keys, Tab), then the focused control, then an
  // Enter or Esc left over goes round the controls for the default or the cancel button to
  // answer. Mouse events go to the control under the pointer.
  bool handle(const Event& event);
  // The control that answers this Enter or Esc when the focused control leaves it; null when
  // none does.
  Control* commandAnswerer(const Event& event) const;
  // The control's rectangle inside the form's frame, on the screen `screen`; the open popup's
  // rectangle may use the whole screen.
  template <class A>
  A controlArea(const A& screen, const Control& control) const {
    return screen.part(left_ + 1, top_ + 1, width_ - 2, height_ - 2)
        .part(control.Left(), control.Top(), control.Width(), control.Height());
  }
  template <class A>
  A popupArea(const A& screen, const Control& control) const {
    return screen.overlay(left_ + 1 + control.Left(), top_ + 1 + control.Top(), control.Width(),
                          control.Height());
  }

 protected:
  // Sees every key before the form's own handling; true when it took the key.
  virtual bool keyPreview(const Event&) { return false; }

 private:
  std::vector<Control*> tabOrder() const;  // by tab index; equal indexes in the form's order
  Control* nextStop(const Control* from, bool backwards) const;
  Control* accessKeyTarget(char key) const;
  Control* controlAt(const Event& mouse) const;  // the visible control on top under the mouse

  Application& app_;
  std::string caption_;
  int left_ = 0, top_ = 0, width_ = 80, height_ = 25;
  BorderStyle borderStyle_ = BorderStyle::FixedSingle;
  int foreColor_ = Black;
  int backColor_ = LightGray;
  std::vector<Control*> controls_;
  Control* active_ = nullptr;
};

}  // namespace forms
