// The input box: a prompt, a field, "OK" and "Cancel"; a nested loop that returns the text.
#include <algorithm>
#include <optional>

#include "dialog_box.h"
#include "forms/dialogs.h"
#include "line_editor.h"
#include "screen_size.h"

namespace forms {

namespace {

constexpr int kBoxWidth = 64;

class InputBox {
 public:
  explicit InputBox(std::string_view prompt)
      : lines_(dialog::boxLines(prompt, kBoxWidth - 6, kScreenRows - 10)) {
    box_ = dialog::centred(kBoxWidth, static_cast<int>(lines_.size()) + 8);
    fieldCol_ = box_.col + dialog::kTextCol;
    fieldRow_ = box_.row + dialog::kTextRow + static_cast<int>(lines_.size()) + 1;
    fieldWidth_ = box_.width - 6;
    buttons_ = dialog::layoutButtons({"OK", "Cancel"}, box_, box_.row + box_.height - 2);
  }

  void draw(Grid& grid) const {
    dialog::drawBox(grid, box_);
    dialog::drawLines(grid, box_, lines_);
    // the field is framed by brackets, so it shows without colour too
    grid.put(fieldCol_ - 1, fieldRow_, "[", Black, White);
    grid.put(fieldCol_ + fieldWidth_, fieldRow_, "]", Black, White);
    field_.draw(grid, fieldCol_, fieldRow_, fieldWidth_, Black,
                focus_ == kField ? LightCyan : LightGray);
    dialog::drawButton(grid, buttons_[0], focus_ == kOk);
    dialog::drawButton(grid, buttons_[1], focus_ == kCancel);
  }

  Cursor cursor() const {
    if (focus_ == kField)
      return Cursor{fieldCol_ + field_.cursorColumn(fieldWidth_), fieldRow_, true};
    return dialog::buttonCursor(buttons_[focus_ == kOk ? 0 : 1]);
  }

  // The answer once the box is closed: the text, or empty when cancelled.
  std::optional<std::string> handle(const Event& event) {
    if (event.type == EventType::Mouse) return handleMouse(event);
    const bool space = event.isTyped() && event.ch == ' ';
    if (event.isKey(KeyEscape)) return std::string();
    if (event.isKey(KeyTab)) {
      focus_ = (focus_ + ((event.shift & ShiftShift) ? 2 : 1)) % 3;
      return std::nullopt;
    }
    if (event.isKey(KeyReturn) || (space && focus_ != kField)) {
      if (focus_ == kCancel) return std::string();
      return field_.text();
    }
    if (focus_ != kField) return std::nullopt;
    if (event.isTyped() && event.ch >= 32)
      field_.insert(event.ch);
    else if (event.isPlainKey(KeyBack))
      field_.backspace();
    else
      field_.handleKey(event);
    return std::nullopt;
  }

 private:
  static constexpr int kField = 0, kOk = 1, kCancel = 2;

  std::optional<std::string> handleMouse(const Event& event) {
    if (event.mouse != MouseAction::Press) return std::nullopt;
    if (buttons_[0].contains(event.col, event.row)) return field_.text();
    if (buttons_[1].contains(event.col, event.row)) return std::string();
    if (event.row == fieldRow_ && event.col >= fieldCol_ && event.col < fieldCol_ + fieldWidth_) {
      focus_ = kField;
      field_.placeAt(event.col - fieldCol_, fieldWidth_);
    }
    return std::nullopt;
  }

  std::vector<std::string> lines_;
  dialog::Box box_;
  std::vector<dialog::Button> buttons_;
  LineEditor field_;
  int fieldCol_ = 0, fieldRow_ = 0, fieldWidth_ = 0;
  int focus_ = kField;
};

}  // namespace

std::string inputBox(Application& app, std::string_view prompt) {
  InputBox box(prompt);
  return dialog::runModal(app, box);
}

}  // namespace forms
