/*
 * Routes key, character and mouse events to one of two text editors and draws the one in use. Both
 * editors exist for the life of the box; multiLine_ selects which one the methods work on, and a
 * change of kind moves the text across. A key passes KeyDown, then KeyPress, and only what they
 * let through reaches the editor. The multi-line editor works inside a one-cell frame, so its
 * calls get the inner size from view().
 */
#include "forms/textbox.h"

#include <algorithm>

#include "draw.h"
#include "line_editor.h"
#include "multi_line_editor.h"

namespace forms {

// One editor per box; the one-line and the multi-line kinds edit differently.
struct TextBox::Editor {
  LineEditor line;
  MultiLineEditor lines;
};

TextBox::TextBox(std::string name)
    : Control(std::move(name)), editor_(std::make_unique<Editor>()) {}
TextBox::~TextBox() = default;

const std::string& TextBox::Text() const {
  return multiLine_ ? editor_->lines.text() : editor_->line.text();
}

void TextBox::SetText(std::string text) {
  if (multiLine_)
    editor_->lines.setText(std::move(text));
  else
    editor_->line.setText(std::move(text));
}

void TextBox::SetMultiLine(bool multiLine) {
  if (multiLine == multiLine_) return;
  // Text() returns a reference into the editor that is about to be emptied, so the text is copied
  // first. SetText has to come last, as it picks the editor by the new multiLine_.
  std::string text = Text();
  multiLine_ = multiLine;
  editor_->line.setText({});
  editor_->lines.setText({});
  SetText(std::move(text));
}

bool TextBox::handle(const Event& event, const Area& area) {
  if (!Enabled()) return false;
  if (event.type == EventType::Mouse)
    return multiLine_ ? mouseMulti(event, area) : mouseSingle(event, area);
  if (event.type != EventType::Key && event.type != EventType::Char) return false;
  // Declined before KeyDown is called, so the box's own procedures do not see these keys.
  if (leftToFormButtons(event)) return false;
  if (KeyDown)
    if (const std::optional<KeyDownCode> down = keyDownCode(event)) {
      // Only a zero matters afterwards: the steps below read the event again, so another value in
      // `code` does not change the key.
      int code = down->keyCode;
      KeyDown(code, down->shift);
      // the procedure may have dropped the key, or taken the box away
      if (code == 0 || !HasFocus()) return true;
    }
  int ascii = keyAscii(event);
  if (ascii != 0) {
    if (KeyPress) KeyPress(ascii);
    // Tested again because KeyPress may have set the code to 0; the key then counts as handled but
    // types nothing.
    if (ascii != 0) typeCode(ascii);
    return true;
  }
  if (event.type != EventType::Key) return false;
  return multiLine_ ? editor_->lines.handleKey(event, view()) : editor_->line.handleKey(event);
}

void TextBox::focusLost() {
  if (multiLine_) return;
  editor_->line.setPosition(0);
}

// The code may come from KeyPress, so its range is checked here: codes outside 32 to 255 are
// dropped, except 8 and, in a multi-line box, 13.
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
    e.lines.backspace(view());
  } else if (ascii == 13) {
    // TextLines ends a line at CR or CR LF, not at a lone LF.
    e.lines.insert("\r\n", view());
  } else if (ascii >= 32 && ascii <= 255) {
    const char ch = static_cast<char>(ascii);
    e.lines.insert(std::string_view(&ch, 1), view());
  }
}

// The frame takes a cell on each side: a box of 80 by 25 leaves 78 columns and 23 rows. The
// minimum of 1 keeps a tiny box from giving an empty or negative view.
TextView TextBox::view() const {
  return TextView{std::max(1, Height() - 2), std::max(1, Width() - 2)};
}

bool TextBox::mouseSingle(const Event& event, const Area& area) {
  if (event.mouse != MouseAction::Press) return false;
  editor_->line.placeAt(area.pointer(event).col, Width());
  return true;
}

bool TextBox::mouseMulti(const Event& event, const Area& area) {
  MultiLineEditor& lines = editor_->lines;
  const TextView v = view();
  if (event.mouse != MouseAction::Press) {
    lines.scrollBy(event.mouse == MouseAction::WheelUp ? -3 : 3, v);
    return true;
  }
  const auto [c, r] = area.pointer(event);
  // The scroll bar lies on the right side of the frame, so it must be tested before the frame
  // check below, which would swallow the press.
  if (c == Width() - 1 && r >= 1 && r <= v.rows) {
    const draw::BarPart part =
        draw::scrollBarPart(r - 1, v.rows, static_cast<long>(lines.top()), lines.scrollRange(v));
    if (const int step = draw::scrollBarStep(part, v.rows); step != 0) lines.scrollBy(step, v);
    return true;
  }
  if (c < 1 || r < 1 || c > v.cols || r > v.rows) return true;  // the frame
  lines.placeAt(c - 1, r - 1, v);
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
  const MultiLineEditor& lines = editor_->lines;
  const auto frameBg = static_cast<std::uint8_t>(BackColor());
  const auto frameFg = static_cast<std::uint8_t>(ForeColor());
  draw::frame(canvas, 0, 0, Width(), Height(), focused ? draw::kDouble : draw::kSingle, frameFg,
              frameBg);
  // where double lines cannot be shown (the terminal's line-drawing set) the frame is bold
  if (focused) draw::markFrame(canvas, 0, 0, Width(), Height(), MarkFocusFrame);
  const TextView v = view();
  Canvas text = canvas.part(1, 1, v.cols, v.rows);
  lines.draw(text, textFg, White);
  draw::scrollBar(canvas, Width() - 1, 1, v.rows, static_cast<long>(lines.top()),
                  lines.scrollRange(v), frameFg, frameBg);
}

// Uses the same inner area as draw(), so that the cursor falls on the text drawn there.
Cursor TextBox::cursor(const Area& area) const {
  if (!multiLine_) return area.cursorAt(editor_->line.cursorColumn(Width()), 0);
  const TextView v = view();
  return editor_->lines.cursor(area.part(1, 1, v.cols, v.rows));
}

}  // namespace forms
