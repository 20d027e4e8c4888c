// The editing of a one-line field: text, cursor and horizontal scroll. Used by the one-line
// text box, the combo box's field and the input box.
#pragma once

#include <cstdint>
#include <string>

#include "forms/canvas.h"
#include "forms/event.h"

namespace forms {

class LineEditor {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text);  // the cursor goes to the start
  int position() const { return pos_; }
  void setPosition(int pos);

  void insert(std::uint8_t ch);
  void backspace();
  // Cursor movement and Delete; false for any other key.
  bool handleKey(const Event& event);

  // The field is `width` cells wide: the view follows the cursor so that it stays visible.
  void draw(Canvas& canvas, int col, int row, int width, std::uint8_t fg, std::uint8_t bg) const;
  int cursorColumn(int width) const;  // cell of the cursor inside the field
  void placeAt(int cell, int width);  // a click on that cell of the field

 private:
  void follow(int width) const;
  std::string text_;
  int pos_ = 0;
  mutable int scroll_ = 0;  // first text byte shown; a property of the view, kept with it
};

}  // namespace forms
