#include "forms/checkbox.h"

#include <algorithm>

#include "dostext/error.h"
#include "draw.h"

namespace forms {

char CheckBox::accessKey() const { return parseCaption(caption_).key; }

void CheckBox::SetValue(int value) {
  if (value < 0 || value > 2)
    throw dostext::DosError(dostext::DosCode::IllegalFunctionCall, Name() + ".Value");
  if (value == value_) return;
  value_ = value;
  // raised inside the setter: a Click handler that sets another box runs that box's Click nested
  if (Click) Click();
}

void CheckBox::toggle() { SetValue(value_ == 1 ? 0 : 1); }

void CheckBox::activate() {
  if (isTabStop()) SetFocus();
  toggle();
}

void CheckBox::draw(Grid& grid, int originCol, int originRow, bool focused) const {
  const int col = originCol + Left();
  const int row = originRow + Top();
  const auto fg = static_cast<std::uint8_t>(Enabled() ? ForeColor() : draw::kDisabledColor);
  const auto bg = static_cast<std::uint8_t>(BackColor());
  grid.fill(col, row, Width(), Height(), ' ', fg, bg);
  const char* box = value_ == 1 ? "[X] " : value_ == 2 ? "[-] " : "[ ] ";
  grid.put(col, row, draw::fit(box, Width()), fg, bg);
  if (Width() <= 4) {
    if (focused) grid.mark(col, row, Width(), MarkFocus);
    return;
  }
  // The focused box shows its caption in inverse colours, as the focused button does.
  const AccessCaption text = parseCaption(caption_);
  const int width = Width() - 4;
  if (focused && Enabled()) {
    const int shown = std::min(width, static_cast<int>(text.shown.size()));
    draw::caption(grid, col + 4, row, text, shown, LightGray, Black, LightGray);
    grid.mark(col + 4, row, shown, MarkFocus);
  } else {
    draw::caption(grid, col + 4, row, text, width, fg, bg,
                  Enabled() ? std::optional<std::uint8_t>(draw::kAccessKeyColor) : std::nullopt);
  }
}

Cursor CheckBox::cursor(int originCol, int originRow) const {
  return Cursor{originCol + Left() + 1, originRow + Top(), true};
}

bool CheckBox::handle(const Event& event, int, int) {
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
