#pragma once

#include "forms/control.h"

namespace forms {

// A command button, three rows high: a frame with the caption centred on the middle row.
// Enter, Space, a mouse click or Alt + access key press it.
class CommandButton : public Control {
 public:
  using Control::Control;
  void SetCaption(std::string caption) {
    caption_ = std::move(caption);
    redraw();
  }
  const std::string& Caption() const { return caption_; }

  std::function<void()> Click;

  bool canTakeFocus() const override { return true; }
  char accessKey() const override;
  void activate() override;  // takes the focus and raises Click
  void draw(Grid& grid, int originCol, int originRow, bool focused) const override;
  Cursor cursor(int originCol, int originRow) const override;
  bool handle(const Event& event, int originCol, int originRow) override;

 private:
  std::string caption_;
};

}  // namespace forms
