#pragma once

#include "forms/control.h"

namespace forms {

// A command button, three rows high: a frame with the caption centred on the middle row; one
// row high: "[ caption ]". Enter, Space, a mouse click or Alt + access key press it; Enter
// anywhere on the form presses the default button, and Esc the cancel button.
class CommandButton : public Control {
 public:
  using Control::Control;
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  const std::string& Caption() const { return caption_; }
  void SetDefault(bool isDefault) { default_ = isDefault; }
  bool Default() const { return default_; }
  void SetCancel(bool isCancel) { cancel_ = isCancel; }
  bool Cancel() const { return cancel_; }

  std::function<void()> Click;

  void press();  // raises Click

  bool canTakeFocus() const override { return true; }
  char accessKey() const override;
  void activate() override;  // takes the focus and raises Click
  // Enter for the default button, Esc for the cancel button, while visible and enabled.
  bool answersCommand(const Event& event) const override;
  void answerCommand() override { press(); }
  void draw(Canvas& canvas, bool focused) const override;
  Cursor cursor(const Area& area) const override;
  bool handle(const Event& event, const Area& area) override;

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
};

}  // namespace forms
