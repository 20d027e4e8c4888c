// What the modal boxes share: text lines cut to fit, and a form centred on the screen with a
// double frame and a shadow, whose text lines are labels and whose buttons are command buttons
// on one row. Each box is an ordinary form of the toolkit's own controls, shown modal.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/button.h"
#include "forms/form.h"
#include "forms/label.h"

namespace forms::dialog {

inline constexpr int kMaxTextWidth = 70;
// Where the text begins inside a box's frame.
inline constexpr int kTextLeft = 2;
inline constexpr int kTextTop = 1;

// The text split at CR (an LF right after the CR belongs to it), long lines wrapped at spaces,
// and only the first `maxLines` kept, so the box stays on the screen.
std::vector<std::string> boxLines(std::string_view text, int maxWidth, int maxLines);
// The width of one-row buttons with these captions side by side.
int buttonsWidth(const std::vector<std::string>& captions);

class ModalBox : public Form {
 public:
  // A box of this outer size, centred on the 80 x 25 screen.
  ModalBox(Application& app, int width, int height);

 protected:
  // The lines as labels, one a row from `top`.
  void addLines(const std::vector<std::string>& lines, int top = kTextTop);
  // The buttons on row `top`, centred, in tab order from `firstTab`.
  void addButtons(const std::vector<CommandButton*>& buttons, int top, int firstTab);

 private:
  std::vector<std::unique_ptr<Label>> lines_;
};

}  // namespace forms::dialog
