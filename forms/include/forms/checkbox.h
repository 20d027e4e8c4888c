#pragma once

#include "forms/control.h"

namespace forms {

// Drawn "[ ] caption", "[X] caption" (1) or "[-] caption" (2, grayed).
// Space, a click or Alt + access key toggle it: 1 becomes 0, anything else 1.
class CheckBox : public Control {
 public:
  using Control::Control;
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  const std::string& Caption() const { return caption_; }

  int Value() const { return value_; }
  // Raises Click at once, inside this call, when the value changes; an equal value raises nothing.
  void SetValue(int value);

  std::function<void()> Click;

  bool canTakeFocus() const override { return true; }
  char accessKey() const override;
  void activate() override;  // takes the focus and toggles
  void draw(Canvas& canvas, bool focused) const override;
  Cursor cursor(const Area& area) const override;
  bool handle(const Event& event, const Area& area) override;

 private:
  void toggle();  // the operator's toggle: 1 becomes 0, anything else 1
  std::string caption_;
  int value_ = 0;
};

}  // namespace forms
