/*
 * Edits a text of several lines with the cursor as a byte offset, pos_, which TextLines maps to
 * lines and back. Edits and cursor moves change pos_ first and then call followCursor, which
 * brings top_ and left_ to it. Up, Down and paging go through moveToLine and keep goalColumn_,
 * while the other moves and edits set it anew. scrollBy moves top_ alone, so the cursor can be out
 * of view until the next key. The size of the view is not stored, so callers pass it each time.
 */
#include "multi_line_editor.h"

#include <algorithm>

namespace forms {

namespace {
// A deletion can bring a CR and an LF together into one line break; a cursor left between
// them goes on to the start of its line.
std::size_t outsideLineBreak(const TextLines& lines, std::size_t pos) {
  const std::string& text = lines.text();
  // Deleting the X from CR X LF with the cursor before it leaves the cursor between CR and LF; one
  // more byte takes it past the pair.
  const bool inside = pos > 0 && pos < text.size() && text[pos - 1] == '\r' && text[pos] == '\n';
  return inside ? pos + 1 : pos;
}
}  // namespace

void MultiLineEditor::setText(std::string text) {
  lines_.assign(std::move(text));
  pos_ = goalColumn_ = top_ = left_ = 0;
}

void MultiLineEditor::insert(std::string_view bytes, TextView view) {
  lines_.replace(pos_, 0, bytes);
  pos_ += bytes.size();
  followCursor(true, view);
}

void MultiLineEditor::backspace(TextView view) {
  const std::size_t line = lines_.lineOf(pos_);
  if (pos_ > lines_.lineStart(line)) {
    lines_.replace(pos_ - 1, 1, {});
    --pos_;
  } else if (line > 0) {
    // Measured from the end of the line above, the break goes as a whole: in "ab" CR LF "cd" the
    // cursor at 4 and the end at 2 remove two bytes and leave the cursor at 2.
    const std::size_t end = lines_.lineEnd(line - 1);
    lines_.replace(end, pos_ - end, {});  // the line break before the cursor
    pos_ = end;
  }
  pos_ = outsideLineBreak(lines_, pos_);
  followCursor(true, view);
}

bool MultiLineEditor::handleKey(const Event& event, TextView view) {
  TextLines& t = lines_;
  const std::size_t line = t.lineOf(pos_);
  const bool ctrl = (event.shift & ShiftCtrl) != 0;
  const auto page = static_cast<std::size_t>(view.rows);
  switch (event.code) {
    case Key::Left:
      // At a line start, stepping back one byte could land inside a CR LF, so the cursor goes to
      // the end of the line above instead. Right mirrors this.
      if (pos_ > t.lineStart(line))
        --pos_;
      else if (line > 0)
        pos_ = t.lineEnd(line - 1);
      followCursor(true, view);
      return true;
    case Key::Right:
      if (pos_ < t.lineEnd(line))
        ++pos_;
      else if (line + 1 < t.lineCount())
        pos_ = t.lineStart(line + 1);
      followCursor(true, view);
      return true;
    case Key::Home:
      pos_ = ctrl ? 0 : t.lineStart(line);
      followCursor(true, view);
      return true;
    case Key::End:
      pos_ = ctrl ? t.size() : t.lineEnd(line);
      followCursor(true, view);
      return true;
    case Key::Up:
      moveToLine(line == 0 ? 0 : line - 1, view);
      return true;
    case Key::Down:
      moveToLine(line + 1, view);
      return true;
    case Key::PageUp:
      top_ = top_ > page ? top_ - page : 0;
      moveToLine(line > page ? line - page : 0, view);
      return true;
    case Key::PageDown:
      top_ += page;
      // Without this clamp, a page near the end would carry the view beyond the last full screen.
      clampTop(view);
      moveToLine(line + page, view);
      return true;
    case Key::Delete:
      // At the end of a line the whole break is removed and the next line joins on; at the end of
      // the text nothing changes, though the key is still handled.
      if (pos_ < t.lineEnd(line))
        t.replace(pos_, 1, {});
      else if (line + 1 < t.lineCount())
        t.replace(pos_, t.lineStart(line + 1) - pos_, {});
      pos_ = outsideLineBreak(t, pos_);
      followCursor(true, view);
      return true;
    default:
      return false;
  }
}

void MultiLineEditor::moveToLine(std::size_t line, TextView view) {
  // Lets callers pass a line beyond the end, as Down and PageDown do. It relies on lineCount being
  // at least 1.
  line = std::min(line, lines_.lineCount() - 1);
  // goalColumn_ is only read here: from column 20, a 5-byte line puts the cursor at 5, and a
  // longer line after it at 20 again.
  pos_ = lines_.lineStart(line) + std::min(goalColumn_, lines_.lineLength(line));
  followCursor(false, view);
}

long MultiLineEditor::scrollRange(TextView view) const {
  const std::size_t count = lines_.lineCount();
  const auto rows = static_cast<std::size_t>(view.rows);
  return count > rows ? static_cast<long>(count - rows) : 0;
}

void MultiLineEditor::clampTop(TextView view) {
  top_ = std::min(top_, static_cast<std::size_t>(scrollRange(view)));
}

// Brings the view to the cursor; a horizontal move also sets the column Up and Down aim for.
void MultiLineEditor::followCursor(bool setGoal, TextView view) {
  const std::size_t line = lines_.lineOf(pos_);
  const std::size_t column = pos_ - lines_.lineStart(line);
  if (setGoal) goalColumn_ = column;
  const auto rows = static_cast<std::size_t>(view.rows);
  const auto cols = static_cast<std::size_t>(view.cols);
  if (line < top_) top_ = line;
  if (line >= top_ + rows) top_ = line - rows + 1;
  // With 20 columns, going back to column 3 resets left_ to 0, while going back to column 50 makes
  // 50 the first column shown.
  if (column < left_) left_ = column < cols ? 0 : column;  // back to the line start when it fits
  // A cursor at the end of a line needs a cell of its own, so with 20 columns, column 20 already
  // scrolls left_ to 1.
  if (column >= left_ + cols) left_ = column - cols + 1;
}

void MultiLineEditor::scrollBy(long lines, TextView view) {
  // Compared before subtracting, since top_ is unsigned: from 2, scrolling by -5 stops at 0.
  if (lines < 0)
    top_ = top_ > static_cast<std::size_t>(-lines) ? top_ - static_cast<std::size_t>(-lines) : 0;
  else
    top_ += static_cast<std::size_t>(lines);
  clampTop(view);
}

// col and row must not be negative, as the casts would make them huge. A click below the text
// lands on the last line, and one right of a line on its end.
void MultiLineEditor::placeAt(int col, int row, TextView view) {
  const std::size_t line = std::min(top_ + static_cast<std::size_t>(row), lines_.lineCount() - 1);
  const std::size_t column = left_ + static_cast<std::size_t>(col);
  pos_ = lines_.lineStart(line) + std::min(column, lines_.lineLength(line));
  followCursor(true, view);
}

void MultiLineEditor::draw(Canvas& canvas, std::uint8_t fg, std::uint8_t bg) const {
  canvas.fill(0, 0, canvas.width(), canvas.height(), ' ', fg, bg);
  for (int r = 0; r < canvas.height(); ++r) {
    const std::size_t line = top_ + static_cast<std::size_t>(r);
    if (line >= lines_.lineCount()) break;
    const std::size_t start = lines_.lineStart(line);
    const std::size_t length = lines_.lineLength(line);
    // A line that ends left of the view leaves its row blank; the check also keeps length - left_
    // from wrapping below.
    if (length <= left_) continue;
    const std::size_t shown = std::min(length - left_, static_cast<std::size_t>(canvas.width()));
    canvas.put(0, r, std::string_view(lines_.text()).substr(start + left_, shown), fg, bg);
  }
}

Cursor MultiLineEditor::cursor(const Area& area) const {
  const std::size_t line = lines_.lineOf(pos_);
  const std::size_t column = pos_ - lines_.lineStart(line);
  const bool shown = line >= top_ && line < top_ + static_cast<std::size_t>(area.height()) &&
                     column >= left_ && column < left_ + static_cast<std::size_t>(area.width());
  if (!shown) return Cursor{};  // scrolled away with the scroll bar or the wheel
  return area.cursorAt(static_cast<int>(column - left_), static_cast<int>(line - top_));
}

}  // namespace forms
