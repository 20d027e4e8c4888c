#pragma once

#include "forms/control.h"

namespace forms {

// Left-aligned, no border, fixed size: the caption is cut at the width.
class Label : public Control {
 public:
  using Control::Control;
  void SetCaption(std::string caption) {
    caption_ = std::move(caption);
    redraw();
  }
  const std::string& Caption() const { return caption_; }

  void draw(Grid& grid, int originCol, int originRow, bool focused) const override;
  bool handle(const Event&, int, int) override { return false; }

 private:
  std::string caption_;
};

}  // namespace forms
