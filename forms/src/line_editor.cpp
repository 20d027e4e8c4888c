/*
 * Edits one line of bytes around a cursor, pos_, that stays between 0 and the text size. Edits and
 * keys change only the text and pos_; the scroll is settled later by follow, which draw,
 * cursorColumn and placeAt call first with the width of the field.
 */
#include "line_editor.h"

#include <algorithm>

namespace forms {

void LineEditor::setText(std::string text) {
  text_ = std::move(text);
  pos_ = 0;
  scroll_ = 0;
}

void LineEditor::setPosition(int pos) { pos_ = std::clamp(pos, 0, static_cast<int>(text_.size())); }

void LineEditor::insert(std::uint8_t ch) {
  text_.insert(text_.begin() + pos_, static_cast<char>(ch));
  ++pos_;
}

void LineEditor::backspace() {
  if (pos_ == 0) return;
  text_.erase(static_cast<std::size_t>(pos_ - 1), 1);
  --pos_;
}

namespace {
bool isWordByte(char c) { return c != ' '; }
}  // namespace

bool LineEditor::handleKey(const Event& event) {
  if (event.type != EventType::Key) return false;  // typed characters are inserted instead
  const int size = static_cast<int>(text_.size());
  const bool ctrl = (event.shift & ShiftCtrl) != 0;
  switch (event.code) {
    case Key::Left:
      // In "ab cd" the cursor at 5 goes to 3 and then to 0: spaces are skipped first, then the
      // word.
      if (ctrl) {  // to the start of the word before
        while (pos_ > 0 && !isWordByte(text_[pos_ - 1])) --pos_;
        while (pos_ > 0 && isWordByte(text_[pos_ - 1])) --pos_;
      } else if (pos_ > 0) {
        --pos_;
      }
      // The key counts as handled even when the cursor is already at the edge and cannot move.
      return true;
    case Key::Right:
      // The other way round from Left: the rest of the word goes first, then the spaces, so the
      // cursor lands on the next word.
      if (ctrl) {
        while (pos_ < size && isWordByte(text_[pos_])) ++pos_;
        while (pos_ < size && !isWordByte(text_[pos_])) ++pos_;
      } else if (pos_ < size) {
        ++pos_;
      }
      return true;
    case Key::Home:
      pos_ = 0;
      return true;
    case Key::End:
      pos_ = size;
      return true;
    case Key::Delete:
      if (pos_ < size) text_.erase(static_cast<std::size_t>(pos_), 1);
      return true;
    default:
      return false;
  }
}

void LineEditor::follow(int width) const {
  if (width <= 0) return;
  scroll_ = std::clamp(scroll_, 0, static_cast<int>(text_.size()));
  if (pos_ < scroll_) scroll_ = pos_;
  // The cursor may stand one past the last byte and needs a cell there too. With width 10 and pos_
  // 12, scroll_ becomes 3 and the cursor sits in the last cell, 9.
  if (pos_ >= scroll_ + width) scroll_ = pos_ - width + 1;
}

void LineEditor::draw(Canvas& canvas, int col, int row, int width, std::uint8_t fg,
                      std::uint8_t bg) const {
  follow(width);
  canvas.fill(col, row, width, 1, ' ', fg, bg);
  const auto from = static_cast<std::size_t>(scroll_);
  canvas.put(col, row,
             std::string_view(text_).substr(from, static_cast<std::size_t>(std::max(width, 0))), fg,
             bg);
}

int LineEditor::cursorColumn(int width) const {
  follow(width);
  return pos_ - scroll_;
}

void LineEditor::placeAt(int cell, int width) {
  follow(width);
  // The clamp in setPosition puts a click beyond the text at its end.
  setPosition(scroll_ + cell);
}

}  // namespace forms
