/*
 * Lays out modal boxes: breaks a message into lines, sizes and centres the form, then places
 * labels and a row of buttons on it. A caller measures with boxLines and buttonsWidth, builds the
 * box from the result, and adds lines and buttons. buttonsWidth and addButtons use the same width
 * per button, so the measured row is the row that gets placed.
 */
#include "dialog_box.h"

#include <algorithm>

#include "screen_size.h"

namespace forms::dialog {

namespace {
// Adds at least one line, so an empty paragraph stays as a blank row.
void wrapInto(std::vector<std::string>& out, std::string_view line, int maxWidth) {
  const auto width = static_cast<std::size_t>(std::max(maxWidth, 1));
  while (line.size() > width) {
    // The search includes position `width`, so a word that just fits is kept: "hello world" at
    // width 5 gives "hello" and "world".
    std::size_t cut = line.rfind(' ', width);
    // A word too long for the line is cut at the width. A space at 0 is no use as a cut, as it
    // would give an empty line.
    if (cut == std::string_view::npos || cut == 0) cut = width;
    out.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  out.emplace_back(line);
}

constexpr int kButtonGap = 3;
// "[ caption ]"
int buttonWidth(const std::string& caption) {
  return static_cast<int>(parseCaption(caption).shown.size()) + 4;
}
}  // namespace

std::vector<std::string> boxLines(std::string_view text, int maxWidth, int maxLines) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t cr = text.find('\r', start);
    wrapInto(out,
             text.substr(start, cr == std::string_view::npos ? std::string_view::npos : cr - start),
             maxWidth);
    if (cr == std::string_view::npos) break;
    start = cr + 1;
    // Text that ends in a line break yields one more, empty line.
    if (start < text.size() && text[start] == '\n') ++start;
  }
  if (static_cast<int>(out.size()) > maxLines) out.resize(static_cast<std::size_t>(maxLines));
  return out;
}

int buttonsWidth(const std::vector<std::string>& captions) {
  int width = 0;
  for (const std::string& caption : captions) width += buttonWidth(caption);
  // "OK" and "Cancel" take 6 + 3 + 10 = 19 columns.
  return width + kButtonGap * (static_cast<int>(captions.size()) - 1);
}

ModalBox::ModalBox(Application& app, int width, int height) : Form(app) {
  // Limited before centring, so left and top cannot become negative.
  width = std::min(width, kScreenCols);
  height = std::min(height, kScreenRows);
  Place((kScreenCols - width) / 2, (kScreenRows - height) / 2, width, height);
  SetBorderStyle(BorderStyle::FixedDialog);
  SetForeColor(Black);
  SetBackColor(White);
}

void ModalBox::addLines(const std::vector<std::string>& lines, int top) {
  for (const std::string& text : lines) {
    auto line = std::make_unique<Label>("Line" + std::to_string(lines_.size() + 1));
    line->SetUseMnemonic(false);  // a message's "&" is shown as it is
    line->SetCaption(text);
    line->Place(kTextLeft, top++, Width() - 2 - 2 * kTextLeft, 1);
    line->SetForeColor(Black);
    line->SetBackColor(White);
    add(*line);
    // The form keeps a bare pointer to the label; lines_ owns it. Moving the unique_ptr leaves the
    // label where it is, so the pointer stays valid.
    lines_.push_back(std::move(line));
  }
}

void ModalBox::addButtons(const std::vector<CommandButton*>& buttons, int top, int firstTab) {
  std::vector<std::string> captions;
  for (const CommandButton* button : buttons) captions.push_back(button->Caption());
  // In a box 40 wide, a 19-column row starts at (40 - 19) / 2 - 1 = 9.
  int left = (Width() - buttonsWidth(captions)) / 2 - 1;  // inside the frame
  for (CommandButton* button : buttons) {
    const int width = buttonWidth(button->Caption());
    button->Place(left, top, width, 1);
    button->SetTabIndex(firstTab++);
    add(*button);
    left += width + kButtonGap;
  }
}

}  // namespace forms::dialog
