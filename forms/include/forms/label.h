#pragma once

#include "forms/control.h"

namespace forms {

// Left-aligned, no border, fixed size: the caption is cut at the width.
class Label : public Control {
 public:
  using Control::Control;
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  const std::string& Caption() const { return caption_; }
  // Off: an "&" in the caption is shown as it is instead of marking an access letter.
  void SetUseMnemonic(bool useMnemonic) { useMnemonic_ = useMnemonic; }

  void draw(Canvas& canvas, bool focused) const override;
  bool handle(const Event&, const Area&) override { return false; }

 private:
  std::string caption_;
  bool useMnemonic_ = true;
};

}  // namespace forms
