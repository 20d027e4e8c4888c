#include "forms/combobox.h"

#include <algorithm>

#include "dostext/error.h"
#include "dostext/text.h"
#include "draw.h"
#include "line_editor.h"
#include "screen_size.h"

namespace forms {

namespace {
constexpr int kMaxDropRows = 8;
}

struct ComboBox::State {
  LineEditor field;
  bool dropped = false;
  int highlight = -1;  // item marked in the open list
  int top = 0;         // first item shown in the open list
};

ComboBox::ComboBox(std::string name)
    : Control(std::move(name)), state_(std::make_unique<State>()) {}
ComboBox::~ComboBox() = default;

const std::string& ComboBox::Text() const { return state_->field.text(); }

void ComboBox::SetText(std::string text) {
  state_->field.setText(std::move(text));
  redraw();
}

void ComboBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
  redraw();
}

const std::string& ComboBox::List(int index) const {
  if (index < 0 || index >= ListCount())
    throw dostext::DosError(dostext::DosCode::IllegalFunctionCall, Name() + ".List");
  return items_[static_cast<std::size_t>(index)];
}

bool ComboBox::popupOpen() const { return state_->dropped; }

int ComboBox::fieldWidth() const { return std::max(1, Width() - 1); }

ComboBox::DropArea ComboBox::dropArea(int originCol, int originRow) const {
  const int rows = std::min(ListCount(), kMaxDropRows);
  DropArea area;
  area.rows = std::max(rows, 1);
  area.height = area.rows + 2;
  area.width = std::max(Width(), 4);
  area.col = originCol + Left();
  area.row = originRow + Top() + 1;
  // open upwards when the list would run past the bottom of the screen
  if (area.row + area.height > kScreenRows && originRow + Top() - area.height >= 0)
    area.row = originRow + Top() - area.height;
  return area;
}

void ComboBox::draw(Grid& grid, int originCol, int originRow, bool) const {
  const int col = originCol + Left();
  const int row = originRow + Top();
  const std::uint8_t fg = Enabled() ? Black : draw::kDisabledColor;
  state_->field.draw(grid, col, row, fieldWidth(), fg, White);
  grid.fill(col + fieldWidth(), row, 1, 1, draw::kArrowDown, Black, LightGray);
}

void ComboBox::drawPopup(Grid& grid, int originCol, int originRow) const {
  if (!state_->dropped) return;
  const DropArea area = dropArea(originCol, originRow);
  const bool bar = ListCount() > area.rows;
  const int inner = area.width - 2 - (bar ? 1 : 0);
  grid.fill(area.col, area.row, area.width, area.height, ' ', Black, White);
  draw::frame(grid, area.col, area.row, area.width, area.height, draw::kSingle, Black, White);
  for (int r = 0; r < area.rows; ++r) {
    const int index = state_->top + r;
    if (index >= ListCount()) break;
    const bool marked = index == state_->highlight;
    grid.put(area.col + 1, area.row + 1 + r,
             draw::fit(items_[static_cast<std::size_t>(index)], inner), marked ? White : Black,
             marked ? Blue : White);
  }
  if (bar)
    draw::scrollBar(grid, area.col + area.width - 2, area.row + 1, area.rows, state_->top,
                    ListCount() - area.rows, Black, White);
}

Cursor ComboBox::cursor(int originCol, int originRow) const {
  if (state_->dropped && state_->highlight >= 0) {
    const DropArea area = dropArea(originCol, originRow);
    return Cursor{area.col + 1, area.row + 1 + state_->highlight - state_->top, true};
  }
  return Cursor{originCol + Left() + state_->field.cursorColumn(fieldWidth()), originRow + Top(),
                true};
}

int ComboBox::itemMatchingText() const {
  const auto it = std::find(items_.begin(), items_.end(), Text());
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void ComboBox::open() {
  if (items_.empty()) return;
  State& s = *state_;
  s.dropped = true;
  s.highlight = itemMatchingText();
  s.top = 0;
  showHighlight();
  redraw();
}

void ComboBox::close(bool take) {
  State& s = *state_;
  if (!s.dropped) return;
  s.dropped = false;
  if (take && s.highlight >= 0 && s.highlight < ListCount()) {
    s.field.setText(items_[static_cast<std::size_t>(s.highlight)]);
    s.field.setPosition(static_cast<int>(s.field.text().size()));
  }
  redraw();
}

void ComboBox::focusLost() { close(false); }

void ComboBox::showHighlight() {
  State& s = *state_;
  const int rows = std::min(ListCount(), kMaxDropRows);
  if (s.highlight < 0) return;
  if (s.highlight < s.top) s.top = s.highlight;
  if (s.highlight >= s.top + rows) s.top = s.highlight - rows + 1;
}

void ComboBox::moveHighlight(int to) {
  State& s = *state_;
  s.highlight = std::clamp(to, 0, ListCount() - 1);
  showHighlight();
  redraw();
}

bool ComboBox::handleDroppedKey(const Event& event) {
  const State& s = *state_;
  const int rows = std::min(ListCount(), kMaxDropRows);
  const bool alt = (event.shift & ShiftAlt) != 0;
  if (event.type == EventType::Key) switch (event.code) {
      case KeyReturn:
        close(true);
        return true;
      case KeyEscape:
        close(false);
        return true;
      case KeyF4:
        close(true);
        return true;
      case KeyUp:
        if (alt)
          close(true);
        else
          moveHighlight(s.highlight - 1);
        return true;
      case KeyDown:
        if (alt)
          close(true);
        else
          moveHighlight(s.highlight + 1);
        return true;
      case KeyPageUp:
        moveHighlight(s.highlight - (rows - 1));
        return true;
      case KeyPageDown:
        moveHighlight(std::max(s.highlight, 0) + rows - 1);
        return true;
      case KeyHome:
        moveHighlight(0);
        return true;
      case KeyEnd:
        moveHighlight(ListCount() - 1);
        return true;
      default:
        break;
    }
  if (event.isTyped() && event.ch >= 32) {  // to the next item that starts with the letter typed
    const char wanted = dostext::upperAscii(static_cast<char>(event.ch));
    for (int step = 1; step <= ListCount(); ++step) {
      const int index = (std::max(s.highlight, 0) + step) % ListCount();
      const std::string& item = items_[static_cast<std::size_t>(index)];
      if (!item.empty() && dostext::upperAscii(item[0]) == wanted) {
        moveHighlight(index);
        break;
      }
    }
    return true;
  }
  return true;  // the open list keeps every other key
}

bool ComboBox::handle(const Event& event, int originCol, int originRow) {
  if (!Enabled()) return false;
  if (event.type == EventType::Mouse) return handleMouse(event, originCol, originRow);
  if (event.type != EventType::Key && event.type != EventType::Char) return false;
  if (state_->dropped) return handleDroppedKey(event);
  State& s = *state_;
  const bool alt = (event.shift & ShiftAlt) != 0;
  if (event.isTyped() && event.ch >= 32) {
    s.field.insert(event.ch);
    redraw();
    return true;
  }
  if (event.isKey(KeyF4) || (alt && event.isKey(KeyDown))) {
    open();
    return true;
  }
  if (!alt && (event.isKey(KeyUp) || event.isKey(KeyDown)) && !items_.empty()) {
    // as in the closed lists of the form's language: Up and Down step through the items
    const int current = itemMatchingText();
    const int next =
        current < 0 ? 0 : std::clamp(current + (event.isKey(KeyDown) ? 1 : -1), 0, ListCount() - 1);
    s.field.setText(items_[static_cast<std::size_t>(next)]);
    s.field.setPosition(static_cast<int>(s.field.text().size()));
    redraw();
    return true;
  }
  if (event.isPlainKey(KeyBack)) {
    s.field.backspace();
  } else if (!s.field.handleKey(event)) {
    return false;
  }
  redraw();
  return true;
}

bool ComboBox::handleMouse(const Event& event, int originCol, int originRow) {
  State& s = *state_;
  if (s.dropped) {
    const DropArea area = dropArea(originCol, originRow);
    const int c = event.col - area.col;
    const int r = event.row - area.row;
    const bool inside = c >= 0 && r >= 0 && c < area.width && r < area.height;
    if (!inside) {
      close(false);
      // a click on the arrow closes the list; elsewhere it goes on to what lies there
      return covers(event.col, event.row, originCol, originRow) &&
             event.col - originCol - Left() >= fieldWidth();
    }
    if (event.mouse == MouseAction::WheelUp) {
      moveHighlight(s.highlight - 1);
      return true;
    }
    if (event.mouse == MouseAction::WheelDown) {
      moveHighlight(s.highlight + 1);
      return true;
    }
    const bool bar = ListCount() > area.rows;
    if (bar && c == area.width - 2 && r >= 1 && r <= area.rows) {
      const int rows = area.rows;
      const draw::BarPart part = draw::scrollBarPart(r - 1, rows, s.top, ListCount() - rows);
      const int step = draw::scrollBarStep(part, rows);
      if (step < 0) s.top = std::max(0, s.top + step);
      if (step > 0) s.top = std::min(ListCount() - rows, s.top + step);
      redraw();
      return true;
    }
    if (r >= 1 && r <= area.rows && c >= 1 && c < area.width - 1 && s.top + r - 1 < ListCount()) {
      s.highlight = s.top + r - 1;
      close(true);
    }
    return true;
  }
  if (!covers(event.col, event.row, originCol, originRow)) return false;
  if (event.mouse != MouseAction::Press) return false;
  const int c = event.col - originCol - Left();
  if (c >= fieldWidth())
    open();  // the arrow
  else
    s.field.placeAt(c, fieldWidth());
  redraw();
  return true;
}

}  // namespace forms
