#include "forms/button.h"

#include "draw.h"
#include "forms/form.h"

namespace forms {

char CommandButton::accessKey() const { return parseCaption(caption_).key; }

void CommandButton::activate() {
  if (isTabStop()) SetFocus();
  press();
}

void CommandButton::press() {
  if (Click) Click();
}

bool CommandButton::answersCommand(const Event& event) const {
  if (!Visible() || !Enabled()) return false;
  return (default_ && event.isPlainKey(Key::Return)) || (cancel_ && event.isKey(Key::Escape));
}

namespace {
struct Layout {
  int captionCol;
  int captionRow;
  int captionWidth;
};

Layout layoutOf(const CommandButton& button, const AccessCaption& text) {
  const int inner = button.Width() - 2;  // inside the frame, or between the end marks
  const int shown = static_cast<int>(text.shown.size());
  const int width = shown < inner ? shown : (inner > 0 ? inner : 0);
  return Layout{1 + (inner - width) / 2, button.Height() / 2, width};
}
}  // namespace

void CommandButton::draw(Canvas& canvas, bool focused) const {
  // a focused one-row button is white on blue, with arrow heads that show it without colour
  const bool rowFocus = focused && Enabled() && Height() < 3;
  const auto bg = rowFocus ? std::uint8_t{Blue} : static_cast<std::uint8_t>(BackColor());
  const std::uint8_t fg = !Enabled() ? draw::kDisabledColor : rowFocus ? White : Black;
  const AccessCaption text = parseCaption(caption_);
  canvas.fill(0, 0, Width(), Height(), ' ', fg, bg);
  if (Height() >= 3) {
    draw::frame(canvas, 0, 0, Width(), Height(), draw::kSingle, fg, bg);
  } else if (Width() >= 2) {
    canvas.put(0, 0, rowFocus ? "\x10" : "[", fg, bg);
    canvas.put(Width() - 1, 0, rowFocus ? "\x11" : "]", fg, bg);
  }
  const Layout at = layoutOf(*this, text);
  // The focused button shows its caption in inverse colours, a change of a few cells that is
  // cheap to send over a slow link; the focus mark shows it on a terminal without colour.
  const bool bar = focused && Enabled() && Height() >= 3;
  const std::uint8_t captionFg = bar ? std::uint8_t{LightGray} : fg;
  const std::uint8_t captionBg = bar ? std::uint8_t{Black} : bg;
  draw::caption(canvas, at.captionCol, at.captionRow, text, at.captionWidth, captionFg, captionBg,
                !Enabled() ? std::nullopt
                : bar      ? std::optional<std::uint8_t>(captionFg)
                : rowFocus ? std::optional<std::uint8_t>(Yellow)
                           : std::optional<std::uint8_t>(draw::kAccessKeyColor));
  if (focused && Enabled()) canvas.mark(at.captionCol, at.captionRow, at.captionWidth, MarkFocus);
}

Cursor CommandButton::cursor(const Area& area) const {
  const Layout at = layoutOf(*this, parseCaption(caption_));
  return area.cursorAt(at.captionCol, at.captionRow);
}

bool CommandButton::handle(const Event& event, const Area&) {
  if (event.type == EventType::Mouse) {
    if (event.mouse != MouseAction::Press) return false;
    press();
    return true;
  }
  if (event.isPlainKey(Key::Return) || (event.isTyped() && event.ch == ' ')) {
    press();
    return true;
  }
  return false;
}

}  // namespace forms
