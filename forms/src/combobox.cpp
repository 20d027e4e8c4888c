#include "forms/combobox.h"

#include <algorithm>

#include "dostext/error.h"
#include "draw.h"
#include "line_editor.h"
#include "screen_size.h"

namespace forms {

namespace {
constexpr int kMaxDropRows = 8;
}

ComboBox::ComboBox(std::string name)
    : Control(name), field_(std::make_unique<LineEditor>()), list_(std::move(name)) {
  list_.SetForeColor(Black);
  list_.SetBackColor(White);
}
ComboBox::~ComboBox() = default;

const std::string& ComboBox::Text() const { return field_->text(); }

void ComboBox::SetText(std::string text) { field_->setText(std::move(text)); }

void ComboBox::AddItem(std::string item) { list_.AddItem(std::move(item)); }

const std::string& ComboBox::List(int index) const {
  if (index < 0 || index >= ListCount())
    throw dostext::DosError(dostext::DosCode::IllegalFunctionCall, Name() + ".List");
  return list_.List(index);
}

bool ComboBox::popupOpen() const { return dropped_; }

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

void ComboBox::draw(Grid& grid, int originCol, int originRow, bool focused) const {
  const int col = originCol + Left();
  const int row = originRow + Top();
  const std::uint8_t fg = Enabled() ? Black : draw::kDisabledColor;
  // the focused field is inverted, as a focused text box's
  if (focused) {
    field_->draw(grid, col, row, fieldWidth(), White, Black);
    grid.mark(col, row, fieldWidth(), MarkFocus);
  } else {
    field_->draw(grid, col, row, fieldWidth(), fg, White);
  }
  grid.fill(col + fieldWidth(), row, 1, 1, draw::kArrowDown, Black, LightGray);
}

void ComboBox::drawPopup(Grid& grid, int originCol, int originRow) const {
  if (!dropped_) return;
  const DropArea area = dropArea(originCol, originRow);
  grid.fill(area.col, area.row, area.width, area.height, ' ', Black, White);
  draw::frame(grid, area.col, area.row, area.width, area.height, draw::kSingle, Black, White);
  list_.draw(grid, area.col + 1, area.row + 1, true);
}

Cursor ComboBox::cursor(int originCol, int originRow) const {
  if (dropped_ && list_.ListIndex() >= 0) {
    const DropArea area = dropArea(originCol, originRow);
    return list_.cursor(area.col + 1, area.row + 1);
  }
  return Cursor{originCol + Left() + field_->cursorColumn(fieldWidth()), originRow + Top(), true};
}

int ComboBox::itemMatchingText() const {
  for (int i = 0; i < ListCount(); ++i)
    if (list_.List(i) == Text()) return i;
  return -1;
}

void ComboBox::takeItem(int index) {
  field_->setText(list_.List(index));
  field_->setPosition(static_cast<int>(Text().size()));
}

void ComboBox::open() {
  if (ListCount() == 0) return;
  dropped_ = true;
  const DropArea area = dropArea(0, 0);
  list_.Place(0, 0, area.width - 2, area.rows);
  list_.SetTopIndex(0);
  list_.SetListIndex(itemMatchingText());
}

void ComboBox::close(bool take) {
  if (!dropped_) return;
  dropped_ = false;
  if (take && list_.ListIndex() >= 0) takeItem(list_.ListIndex());
}

void ComboBox::focusLost() { close(false); }

bool ComboBox::handleDroppedKey(const Event& event) {
  const bool alt = (event.shift & ShiftAlt) != 0;
  if (event.isKey(Key::Return) || event.isKey(Key::F4) ||
      (alt && (event.isKey(Key::Up) || event.isKey(Key::Down)))) {
    close(true);
  } else if (event.isKey(Key::Escape)) {
    close(false);
  } else {
    list_.handle(event, 0, 0);
  }
  return true;  // the open list keeps every key
}

bool ComboBox::handle(const Event& event, int originCol, int originRow) {
  if (!Enabled()) return false;
  if (event.type == EventType::Mouse) return handleMouse(event, originCol, originRow);
  if (event.type != EventType::Key && event.type != EventType::Char) return false;
  if (dropped_) return handleDroppedKey(event);
  LineEditor& editor = *field_;
  const bool alt = (event.shift & ShiftAlt) != 0;
  if (event.isTyped() && event.ch >= 32) {
    editor.insert(event.ch);
    return true;
  }
  if (event.isKey(Key::F4) || (alt && event.isKey(Key::Down))) {
    open();
    return true;
  }
  if (!alt && (event.isKey(Key::Up) || event.isKey(Key::Down)) && ListCount() > 0) {
    // as in the closed lists of the form's language: Up and Down step through the items
    const int current = itemMatchingText();
    takeItem(current < 0
                 ? 0
                 : std::clamp(current + (event.isKey(Key::Down) ? 1 : -1), 0, ListCount() - 1));
    return true;
  }
  if (event.isPlainKey(Key::Back)) {
    editor.backspace();
  } else if (!editor.handleKey(event)) {
    return false;
  }
  return true;
}

bool ComboBox::handleDroppedMouse(const Event& event, int originCol, int originRow) {
  const DropArea area = dropArea(originCol, originRow);
  const int c = event.col - area.col;
  const int r = event.row - area.row;
  if (c < 0 || r < 0 || c >= area.width || r >= area.height) {
    close(false);
    // a click on the arrow closes the list; elsewhere it goes on to what lies there
    return covers(event.col, event.row, originCol, originRow) &&
           event.col - originCol - Left() >= fieldWidth();
  }
  if (event.mouse != MouseAction::Press) {  // the wheel moves the mark, as the arrows do
    const int at = list_.ListIndex();
    list_.SetListIndex(
        std::clamp(at + (event.mouse == MouseAction::WheelUp ? -1 : 1), 0, ListCount() - 1));
    return true;
  }
  const bool onItem = r >= 1 && r <= area.rows && c >= 1 && c < area.width - 1 &&
                      list_.TopIndex() + r - 1 < ListCount();
  const bool onBar = ListCount() > area.rows && c == area.width - 2;
  if (onItem || onBar) list_.handle(event, area.col + 1, area.row + 1);
  if (onItem && !onBar) close(true);
  return true;
}

bool ComboBox::handleMouse(const Event& event, int originCol, int originRow) {
  if (dropped_) return handleDroppedMouse(event, originCol, originRow);
  if (!covers(event.col, event.row, originCol, originRow)) return false;
  if (event.mouse != MouseAction::Press) return false;
  const int c = event.col - originCol - Left();
  if (c >= fieldWidth())
    open();  // the arrow
  else
    field_->placeAt(c, fieldWidth());
  return true;
}

}  // namespace forms
