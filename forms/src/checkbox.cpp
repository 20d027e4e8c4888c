/*
 * Draws and runs a one-line box with three values. The space bar, a mouse press and activate all
 * end in toggle, which goes through SetValue, so user input and program code share one range check
 * and one place that raises Click.
 */
#include "forms/checkbox.h"

#include <algorithm>

#include "dostext/error.h"
#include "draw.h"

namespace forms {

char CheckBox::accessKey() const { return parseCaption(caption_).key; }

void CheckBox::SetValue(int value) {
  if (value < 0 || value > 2)
    throw dostext::DosError(dostext::DosCode::IllegalFunctionCall, Name() + ".Value");
  // Setting the value it already has raises no Click, which also stops handlers that set each
  // other's boxes to the same value from going round.
  if (value == value_) return;
  value_ = value;
  // raised inside the setter: a Click handler that sets another box runs that box's Click nested
  if (Click) Click();
}

// From 2 the box goes to 1, so toggling cannot bring back the third state.
void CheckBox::toggle() { SetValue(value_ == 1 ? 0 : 1); }

void CheckBox::activate() {
  // SetFocus throws for a control that is not a tab stop, hence the test.
  if (isTabStop()) SetFocus();
  toggle();
}

void CheckBox::draw(Canvas& canvas, bool focused) const {
  const auto fg = static_cast<std::uint8_t>(Enabled() ? ForeColor() : draw::kDisabledColor);
  const auto bg = static_cast<std::uint8_t>(BackColor());
  canvas.fill(0, 0, Width(), Height(), ' ', fg, bg);
  const char* box = value_ == 1 ? "[X] " : value_ == 2 ? "[-] " : "[ ] ";
  canvas.put(0, 0, draw::fit(box, Width()), fg, bg);
  // The box mark takes four columns, so there is no room for a caption.
  if (Width() <= 4) {
    if (focused) canvas.mark(0, 0, Width(), MarkFocus);
    return;
  }
  // The focused box shows its caption in inverse colours, as the focused button does.
  const AccessCaption text = parseCaption(caption_);
  const int width = Width() - 4;
  if (focused && Enabled()) {
    // The bar ends with the caption: six letters in a width of 20 colour 6 cells, not 16.
    const int shown = std::min(width, static_cast<int>(text.shown.size()));
    draw::caption(canvas, 4, 0, text, shown, LightGray, Black, LightGray);
    canvas.mark(4, 0, shown, MarkFocus);
  } else {
    draw::caption(canvas, 4, 0, text, width, fg, bg,
                  Enabled() ? std::optional<std::uint8_t>(draw::kAccessKeyColor) : std::nullopt);
  }
}

Cursor CheckBox::cursor(const Area& area) const { return area.cursorAt(1, 0); }

bool CheckBox::handle(const Event& event, const Area&) {
  if (event.type == EventType::Mouse) {
    if (event.mouse != MouseAction::Press) return false;
    toggle();
    return true;
  }
  if (event.isTyped() && event.ch == ' ') {
    toggle();
    return true;
  }
  return false;
}

}  // namespace forms
