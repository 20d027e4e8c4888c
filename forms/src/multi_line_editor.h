// The editing of a multi-line text: the text and its lines, the cursor, the column Up and Down
// aim for, and the first line and column in view. Used by the multi-line text box, which
// draws the frame and the scroll bar around it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "forms/canvas.h"
#include "forms/event.h"
#include "text_lines.h"

namespace forms {

// The rows and columns of text in view.
struct TextView {
  int rows = 1;
  int cols = 1;
};

class MultiLineEditor {
 public:
  const std::string& text() const { return lines_.text(); }
  void setText(std::string text);  // the cursor and the view go to the start

  // Inserts at the cursor and moves the cursor past what was inserted.
  void insert(std::string_view bytes, TextView view);
  void backspace(TextView view);
  // Cursor movement, paging and Delete; false for any other key.
  bool handleKey(const Event& event, TextView view);
  // Moves the view only; negative is up.
  void scrollBy(long lines, TextView view);
  // A click on a cell of the text in view, (col,row) from its top-left.
  void placeAt(int col, int row, TextView view);

  // The first line in view, and how far it can go.
  std::size_t top() const { return top_; }
  long scrollRange(TextView view) const;

  // The text in view over all of `canvas`, one line a row.
  void draw(Canvas& canvas, std::uint8_t fg, std::uint8_t bg) const;
  // The cursor in `area`, the text in view; hidden when scrolled away.
  Cursor cursor(const Area& area) const;

 private:
  void moveToLine(std::size_t line, TextView view);
  void followCursor(bool setGoal, TextView view);
  void clampTop(TextView view);

  TextLines lines_;
  std::size_t pos_ = 0;         // cursor, a byte offset never inside a CR LF pair
  std::size_t goalColumn_ = 0;  // the column Up and Down aim for
  std::size_t top_ = 0;         // first line shown
  std::size_t left_ = 0;        // first column shown
};

}  // namespace forms
