#include "forms/textbox.h"

#include <algorithm>

#include "draw.h"
#include "line_editor.h"
#include "text_lines.h"

namespace forms {

// One editor per box; the one-line and the multi-line kinds edit differently.
struct TextBox::Editor {
  LineEditor line;
  TextLines lines;
  std::size_t pos = 0;         // cursor, a byte offset never inside a CR LF pair
  std::size_t goalColumn = 0;  // the column Up and Down aim for
  std::size_t top = 0;         // first line shown
  std::size_t left = 0;        // first column shown
};

TextBox::TextBox(std::string name)
    : Control(std::move(name)), editor_(std::make_unique<Editor>()) {}
TextBox::~TextBox() = default;

const std::string& TextBox::Text() const {
  return multiLine_ ? editor_->lines.text() : editor_->line.text();
}

void TextBox::SetText(std::string text) {
  if (multiLine_) {
    editor_->lines.assign(std::move(text));
    editor_->pos = editor_->goalColumn = editor_->top = editor_->left = 0;
  } else {
    editor_->line.setText(std::move(text));
  }
}

void TextBox::SetMultiLine(bool multiLine) {
  if (multiLine == multiLine_) return;
  std::string text = Text();
  multiLine_ = multiLine;
  editor_->line.setText({});
  editor_->lines.assign({});
  SetText(std::move(text));
}

namespace {
// A deletion can bring a CR and an LF together into one line break; a cursor left between
// them goes on to the start of its line.
std::size_t outsideLineBreak(const TextLines& lines, std::size_t pos) {
  const std::string& text = lines.text();
  const bool inside = pos > 0 && pos < text.size() && text[pos - 1] == '\r' && text[pos] == '\n';
  return inside ? pos + 1 : pos;
}
}  // namespace

bool TextBox::handle(const Event& event, const Area& area) {
  if (!Enabled()) return false;
  if (event.type == EventType::Mouse)
    return multiLine_ ? mouseMulti(event, area) : mouseSingle(event, area);
  if (event.type != EventType::Key && event.type != EventType::Char) return false;
  if (leftToFormButtons(event)) return false;
  if (KeyDown)
    if (const std::optional<KeyDownCode> down = keyDownCode(event)) {
      int code = down->keyCode;
      KeyDown(code, down->shift);
      // the procedure may have dropped the key, or taken the box away
      if (code == 0 || !HasFocus()) return true;
    }
  int ascii = keyAscii(event);
  if (ascii != 0) {
    if (KeyPress) KeyPress(ascii);
    if (ascii != 0) typeCode(ascii);
    return true;
  }
  if (event.type != EventType::Key) return false;
  return multiLine_ ? editMulti(event) : editor_->line.handleKey(event);
}

void TextBox::focusLost() {
  if (multiLine_) return;
  editor_->line.setPosition(0);
}

void TextBox::typeCode(int ascii) {
  Editor& e = *editor_;
  if (!multiLine_) {
    if (ascii == 8)
      e.line.backspace();
    else if (ascii >= 32 && ascii <= 255)
      e.line.insert(static_cast<std::uint8_t>(ascii));
    return;  // Enter inserts nothing in a one-line box
  }
  if (ascii == 8) {
    backspaceMulti();
  } else if (ascii == 13) {
    insertMulti("\r\n");
  } else if (ascii >= 32 && ascii <= 255) {
    const char ch = static_cast<char>(ascii);
    insertMulti(std::string_view(&ch, 1));
  }
}

void TextBox::insertMulti(std::string_view bytes) {
  Editor& e = *editor_;
  e.lines.replace(e.pos, 0, bytes);
  e.pos += bytes.size();
  followCursor(true);
}

void TextBox::backspaceMulti() {
  Editor& e = *editor_;
  const std::size_t line = e.lines.lineOf(e.pos);
  if (e.pos > e.lines.lineStart(line)) {
    e.lines.replace(e.pos - 1, 1, {});
    --e.pos;
  } else if (line > 0) {
    const std::size_t end = e.lines.lineEnd(line - 1);
    e.lines.replace(end, e.pos - end, {});  // the line break before the cursor
    e.pos = end;
  }
  e.pos = outsideLineBreak(e.lines, e.pos);
  followCursor(true);
}

bool TextBox::editMulti(const Event& event) {
  Editor& e = *editor_;
  TextLines& t = e.lines;
  const std::size_t line = t.lineOf(e.pos);
  const bool ctrl = (event.shift & ShiftCtrl) != 0;
  const auto page = static_cast<std::size_t>(textRows());
  switch (event.code) {
    case Key::Left:
      if (e.pos > t.lineStart(line))
        --e.pos;
      else if (line > 0)
        e.pos = t.lineEnd(line - 1);
      followCursor(true);
      return true;
    case Key::Right:
      if (e.pos < t.lineEnd(line))
        ++e.pos;
      else if (line + 1 < t.lineCount())
        e.pos = t.lineStart(line + 1);
      followCursor(true);
      return true;
    case Key::Home:
      e.pos = ctrl ? 0 : t.lineStart(line);
      followCursor(true);
      return true;
    case Key::End:
      e.pos = ctrl ? t.size() : t.lineEnd(line);
      followCursor(true);
      return true;
    case Key::Up:
      moveToLine(line == 0 ? 0 : line - 1);
      return true;
    case forms::Key::Down:
      moveToLine(line + 1);
      return true;
    case Key::PageUp:
      e.top = e.top > page ? e.top - page : 0;
      moveToLine(line > page ? line - page : 0);
      return true;
    case Key::PageDown:
      e.top += page;
      clampTop();
      moveToLine(line + page);
      return true;
    case Key::Delete:
      if (e.pos < t.lineEnd(line))
        t.replace(e.pos, 1, {});
      else if (line + 1 < t.lineCount())
        t.replace(e.pos, t.lineStart(line + 1) - e.pos, {});
      e.pos = outsideLineBreak(t, e.pos);
      followCursor(true);
      return true;
    default:
      return false;
  }
}

void TextBox::moveToLine(std::size_t line) {
  Editor& e = *editor_;
  line = std::min(line, e.lines.lineCount() - 1);
  e.pos = e.lines.lineStart(line) + std::min(e.goalColumn, e.lines.lineLength(line));
  followCursor(false);
}

int TextBox::textRows() const { return std::max(1, Height() - 2); }
int TextBox::textCols() const { return std::max(1, Width() - 2); }

void TextBox::clampTop() {
  Editor& e = *editor_;
  const std::size_t rows = static_cast<std::size_t>(textRows());
  const std::size_t count = e.lines.lineCount();
  const std::size_t maxTop = count > rows ? count - rows : 0;
  e.top = std::min(e.top, maxTop);
}

// Brings the view to the cursor; a horizontal move also sets the column Up and Down aim for.
void TextBox::followCursor(bool setGoal) {
  Editor& e = *editor_;
  const std::size_t line = e.lines.lineOf(e.pos);
  const std::size_t column = e.pos - e.lines.lineStart(line);
  if (setGoal) e.goalColumn = column;
  const auto rows = static_cast<std::size_t>(textRows());
  const auto cols = static_cast<std::size_t>(textCols());
  if (line < e.top) e.top = line;
  if (line >= e.top + rows) e.top = line - rows + 1;
  if (column < e.left) e.left = column < cols ? 0 : column;  // back to the line start when it fits
  if (column >= e.left + cols) e.left = column - cols + 1;
}

void TextBox::scrollBy(long lines) {
  Editor& e = *editor_;
  if (lines < 0)
    e.top = e.top > static_cast<std::size_t>(-lines) ? e.top - static_cast<std::size_t>(-lines) : 0;
  else
    e.top += static_cast<std::size_t>(lines);
  clampTop();
}

bool TextBox::mouseSingle(const Event& event, const Area& area) {
  if (event.mouse != MouseAction::Press) return false;
  editor_->line.placeAt(area.pointer(event).col, Width());
  return true;
}

bool TextBox::mouseMulti(const Event& event, const Area& area) {
  Editor& e = *editor_;
  if (event.mouse != MouseAction::Press) {
    scrollBy(event.mouse == MouseAction::WheelUp ? -3 : 3);
    return true;
  }
  const auto [c, r] = area.pointer(event);
  const int rows = textRows();
  if (c == Width() - 1 && r >= 1 && r <= rows) {
    const std::size_t count = e.lines.lineCount();
    const long range = count > static_cast<std::size_t>(rows) ? static_cast<long>(count) - rows : 0;
    const draw::BarPart part = draw::scrollBarPart(r - 1, rows, static_cast<long>(e.top), range);
    if (const int step = draw::scrollBarStep(part, rows); step != 0) scrollBy(step);
    return true;
  }
  if (c < 1 || r < 1 || c > textCols() || r > rows) return true;  // the frame
  const std::size_t line =
      std::min(e.top + static_cast<std::size_t>(r - 1), e.lines.lineCount() - 1);
  const std::size_t column = e.left + static_cast<std::size_t>(c - 1);
  e.pos = e.lines.lineStart(line) + std::min(column, e.lines.lineLength(line));
  followCursor(true);
  return true;
}

void TextBox::draw(Canvas& canvas, bool focused) const {
  const std::uint8_t textFg = Enabled() ? Black : draw::kDisabledColor;
  if (!multiLine_) {
    // the focused field is inverted, as the focused button's caption
    if (focused) {
      editor_->line.draw(canvas, 0, 0, Width(), White, Black);
      canvas.mark(0, 0, Width(), MarkFocus);
    } else {
      editor_->line.draw(canvas, 0, 0, Width(), textFg, White);
    }
    return;
  }
  const Editor& e = *editor_;
  const auto frameBg = static_cast<std::uint8_t>(BackColor());
  const auto frameFg = static_cast<std::uint8_t>(ForeColor());
  draw::frame(canvas, 0, 0, Width(), Height(), focused ? draw::kDouble : draw::kSingle, frameFg,
              frameBg);
  // where double lines cannot be shown (the terminal's line-drawing set) the frame is bold
  if (focused) draw::markFrame(canvas, 0, 0, Width(), Height(), MarkFocusFrame);
  const int rows = textRows();
  const int cols = textCols();
  canvas.fill(1, 1, cols, rows, ' ', textFg, White);
  for (int r = 0; r < rows; ++r) {
    const std::size_t line = e.top + static_cast<std::size_t>(r);
    if (line >= e.lines.lineCount()) break;
    const std::size_t start = e.lines.lineStart(line);
    const std::size_t length = e.lines.lineLength(line);
    if (length <= e.left) continue;
    const std::size_t shown = std::min(length - e.left, static_cast<std::size_t>(cols));
    canvas.put(1, 1 + r, std::string_view(e.lines.text()).substr(start + e.left, shown), textFg,
               White);
  }
  const std::size_t count = e.lines.lineCount();
  const long range = count > static_cast<std::size_t>(rows) ? static_cast<long>(count) - rows : 0;
  draw::scrollBar(canvas, Width() - 1, 1, rows, static_cast<long>(e.top), range, frameFg, frameBg);
}

Cursor TextBox::cursor(const Area& area) const {
  if (!multiLine_) return area.cursorAt(editor_->line.cursorColumn(Width()), 0);
  const Editor& e = *editor_;
  const std::size_t line = e.lines.lineOf(e.pos);
  const std::size_t column = e.pos - e.lines.lineStart(line);
  const bool shown = line >= e.top && line < e.top + static_cast<std::size_t>(textRows()) &&
                     column >= e.left && column < e.left + static_cast<std::size_t>(textCols());
  if (!shown) return Cursor{};  // scrolled away with the scroll bar or the wheel
  return area.cursorAt(1 + static_cast<int>(column - e.left), 1 + static_cast<int>(line - e.top));
}

}  // namespace forms
