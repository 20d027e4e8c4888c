/*
 * Joins a one-line editor and a list box into a field with a drop-down list. The editor's text is
 * the control's value; the list's selection is a proposal until close(true) copies it into the
 * field. dropped_ decides where input goes: while it is set, keys and mouse events are handled for
 * the list, otherwise they edit the field, step through the items or open the list. Drawing,
 * cursor and mouse handling all compute the popup's place through dropArea, so they agree on where
 * it is.
 */
#include "forms/combobox.h"

#include <algorithm>

#include "dostext/error.h"
#include "draw.h"
#include "line_editor.h"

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
  // Checked here so that the error carries this control's name and not the inner list's.
  if (index < 0 || index >= ListCount())
    throw dostext::DosError(dostext::DosCode::IllegalFunctionCall, Name() + ".List");
  return list_.List(index);
}

bool ComboBox::popupOpen() const { return dropped_; }

int ComboBox::fieldWidth() const { return std::max(1, Width() - 1); }

ComboBox::DropArea ComboBox::dropArea(const Area& area) const {
  DropArea drop;
  // One to eight rows: 3 items give 3 rows and, with the frame, a height of 5; 20 items give 8 and
  // 10.
  drop.rows = std::max(std::min(ListCount(), kMaxDropRows), 1);
  drop.height = drop.rows + 2;
  drop.width = std::max(Width(), 4);
  drop.row = 1;
  // open upwards when the list would run past the bottom of the screen
  const Rect room = area.clip();
  // Rows count from the field, so -height puts the frame's last row just above it. With the field
  // on screen row 20 of 25, a box of height 10 would end at 11, past the 5 rows left, so it goes
  // to -10. If it fits neither way it stays below.
  if (drop.row + drop.height > room.row + room.height && -drop.height >= room.row)
    drop.row = -drop.height;
  return drop;
}

// The list inside the frame.
Area ComboBox::listArea(const Area& area) const {
  const DropArea drop = dropArea(area);
  return area.part(drop.col + 1, drop.row + 1, list_.Width(), list_.Height());
}

void ComboBox::draw(Canvas& canvas, bool focused) const {
  const std::uint8_t fg = Enabled() ? Black : draw::kDisabledColor;
  // the focused field is inverted, as a focused text box's
  if (focused) {
    field_->draw(canvas, 0, 0, fieldWidth(), White, Black);
    canvas.mark(0, 0, fieldWidth(), MarkFocus);
  } else {
    field_->draw(canvas, 0, 0, fieldWidth(), fg, White);
  }
  canvas.fill(fieldWidth(), 0, 1, 1, draw::kArrowDown, Black, LightGray);
}

void ComboBox::drawPopup(Canvas& canvas) const {
  if (!dropped_) return;
  const DropArea drop = dropArea(canvas);
  Canvas frame = canvas.part(drop.col, drop.row, drop.width, drop.height);
  frame.fill(0, 0, drop.width, drop.height, ' ', Black, White);
  draw::frame(frame, 0, 0, drop.width, drop.height, draw::kSingle, Black, White);
  Canvas list = frame.part(1, 1, list_.Width(), list_.Height());
  list_.draw(list, true);
}

Cursor ComboBox::cursor(const Area& area) const {
  // With no item selected the cursor stays in the field even though the list is open.
  if (dropped_ && list_.ListIndex() >= 0) return list_.cursor(listArea(area));
  return area.cursorAt(field_->cursorColumn(fieldWidth()), 0);
}

// Compares whole texts, case included; among duplicates the first one wins, and -1 means that the
// text is not in the list.
int ComboBox::itemMatchingText() const {
  for (int i = 0; i < ListCount(); ++i)
    if (list_.List(i) == Text()) return i;
  return -1;
}

void ComboBox::takeItem(int index) {
  field_->setText(list_.List(index));
  // Puts the insertion point behind the last character, ready for more typing.
  field_->setPosition(static_cast<int>(Text().size()));
}

void ComboBox::open() {
  // An empty list does not open, so the code for the open list can count on at least one item.
  if (ListCount() == 0) return;
  dropped_ = true;
  const DropArea drop = dropArea(Area::screen());  // only its size counts here
  // The list gets the size inside the frame, which listArea and drawPopup later read back from it.
  list_.Place(0, 0, drop.width - 2, drop.rows);
  list_.SetTopIndex(0);
  // Text that matches no item selects nothing, and closing then leaves the typed text as it was.
  list_.SetListIndex(itemMatchingText());
}

void ComboBox::close(bool take) {
  if (!dropped_) return;
  // Cleared before the item is taken, so the popup counts as closed while the field changes.
  dropped_ = false;
  if (take && list_.ListIndex() >= 0) takeItem(list_.ListIndex());
}

// Moving the focus away drops the selection and keeps the field's text.
void ComboBox::focusLost() { close(false); }

bool ComboBox::handleDroppedKey(const Event& event, const Area& area) {
  const bool alt = (event.shift & ShiftAlt) != 0;
  // Return, F4 and Alt with Up or Down accept the selected item; Escape closes without it.
  if (event.isKey(Key::Return) || event.isKey(Key::F4) ||
      (alt && (event.isKey(Key::Up) || event.isKey(Key::Down)))) {
    close(true);
  } else if (event.isKey(Key::Escape)) {
    close(false);
  } else {
    list_.handle(event, area);
  }
  return true;  // the open list keeps every key
}

bool ComboBox::handle(const Event& event, const Area& area) {
  if (!Enabled()) return false;
  if (event.type == EventType::Mouse) return handleMouse(event, area);
  if (event.type != EventType::Key && event.type != EventType::Char) return false;
  if (dropped_) return handleDroppedKey(event, area);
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
    // Text that is not in the list starts at the first item. At either end the index is held: with
    // 5 items, Down on item 4 takes item 4 again.
    takeItem(current < 0
                 ? 0
                 : std::clamp(current + (event.isKey(Key::Down) ? 1 : -1), 0, ListCount() - 1));
    return true;
  }
  if (event.isPlainKey(Key::Back)) {
    editor.backspace();
  } else if (!editor.handleKey(event)) {
    // A key the editor declines goes back to the form, which may offer it to a command button.
    return false;
  }
  return true;
}

bool ComboBox::handleDroppedMouse(const Event& event, const Area& area) {
  const DropArea drop = dropArea(area);
  const Point at = area.pointer(event);
  // From here on c and r count from the frame's corner, so row 0 and column 0 are the frame
  // itself.
  const int c = at.col - drop.col;
  const int r = at.row - drop.row;
  if (c < 0 || r < 0 || c >= drop.width || r >= drop.height) {
    close(false);
    // a click on the arrow closes the list; elsewhere it goes on to what lies there
    return area.own().holds(event) && at.col >= fieldWidth();
  }
  if (event.mouse != MouseAction::Press) {  // the wheel moves the mark, as the arrows do
    const int at = list_.ListIndex();
    // The clamp also covers no selection: from -1, a turn up gives -2 and lands on item 0.
    list_.SetListIndex(
        std::clamp(at + (event.mouse == MouseAction::WheelUp ? -1 : 1), 0, ListCount() - 1));
    return true;
  }
  // Row r shows item TopIndex + r - 1: with TopIndex 4, row 2 is item 5. Blank rows below the last
  // item do not count.
  const bool onItem = r >= 1 && r <= drop.rows && c >= 1 && c < drop.width - 1 &&
                      list_.TopIndex() + r - 1 < ListCount();
  // The bar takes the last column inside the frame, and just when there are more items than rows.
  const bool onBar = ListCount() > drop.rows && c == drop.width - 2;
  if (onItem || onBar) list_.handle(event, listArea(area));
  // That column passes the item test too, so it is excluded here; otherwise scrolling would pick
  // an item and close the list.
  if (onItem && !onBar) close(true);
  return true;
}

bool ComboBox::handleMouse(const Event& event, const Area& area) {
  if (dropped_) return handleDroppedMouse(event, area);
  if (!area.holds(event)) return false;
  if (event.mouse != MouseAction::Press) return false;
  const int c = area.pointer(event).col;
  if (c >= fieldWidth())
    open();  // the arrow
  else
    field_->placeAt(c, fieldWidth());
  return true;
}

}  // namespace forms
