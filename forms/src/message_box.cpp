// The OK box and the Yes/No box: a nested loop that returns the answer.
#include <algorithm>
#include <optional>

#include "dialog_box.h"
#include "dostext/text.h"
#include "forms/dialogs.h"
#include "screen_size.h"

namespace forms {

namespace {

class MessageBox {
 public:
  MessageBox(std::string_view text, Buttons buttons)
      : lines_(dialog::boxLines(text, dialog::kMaxTextWidth, kScreenRows - 7)),
        yesNo_(buttons == Buttons::YesNo) {
    const std::vector<std::string> captions =
        yesNo_ ? std::vector<std::string>{"&Yes", "&No"} : std::vector<std::string>{"OK"};
    int textWidth = dialog::buttonsWidth(captions);
    for (const std::string& line : lines_)
      textWidth = std::max(textWidth, static_cast<int>(line.size()));
    box_ = dialog::centred(std::max(textWidth + 6, 24), static_cast<int>(lines_.size()) + 6);
    buttons_ = dialog::layoutButtons(captions, box_, box_.row + box_.height - 2);
  }

  void draw(Grid& grid) const {
    dialog::drawBox(grid, box_);
    dialog::drawLines(grid, box_, lines_);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      dialog::drawButton(grid, buttons_[i], i == focus_);
  }

  Cursor cursor() const { return dialog::buttonCursor(buttons_[focus_]); }

  std::optional<Answer> handle(const Event& event) {
    if (event.type == EventType::Mouse) {
      if (event.mouse != MouseAction::Press) return std::nullopt;
      for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].contains(event.col, event.row)) return answerOf(i);
      return std::nullopt;
    }
    if (event.isKey(KeyReturn) || (event.isTyped() && event.ch == ' ')) return answerOf(focus_);
    if (!yesNo_) return event.isKey(KeyEscape) ? std::optional<Answer>(Answer::Ok) : std::nullopt;
    if (event.isKey(KeyEscape)) return Answer::No;
    if (event.type == EventType::Char) {
      const char letter = dostext::upperAscii(static_cast<char>(event.ch));
      if (letter == 'Y') return Answer::Yes;
      if (letter == 'N') return Answer::No;
    }
    if (event.isKey(KeyTab) || event.isKey(KeyLeft) || event.isKey(KeyRight)) focus_ = 1 - focus_;
    return std::nullopt;
  }

 private:
  Answer answerOf(std::size_t button) const {
    if (!yesNo_) return Answer::Ok;
    return button == 0 ? Answer::Yes : Answer::No;
  }

  std::vector<std::string> lines_;
  bool yesNo_;
  dialog::Box box_;
  std::vector<dialog::Button> buttons_;
  std::size_t focus_ = 0;  // Yes when the box opens
};

}  // namespace

Answer messageBox(Application& app, std::string_view text, Buttons buttons) {
  MessageBox box(text, buttons);
  return dialog::runModal(app, box);
}

}  // namespace forms
