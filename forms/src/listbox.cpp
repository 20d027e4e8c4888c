/*
 * Keeps a list of strings, the selected index (-1 for none) and the first row in view, and turns
 * keys and mouse events into changes of these. Keys and clicks on an item select through
 * SetListIndex, which scrolls the item into view. The wheel and the scroll bar move only
 * topIndex_, so the selection can end up out of view. A bad index from a caller raises a DosError,
 * whereas select and SetTopIndex clamp theirs.
 */
#include "forms/listbox.h"

#include <algorithm>

#include "dostext/error.h"
#include "dostext/text.h"
#include "draw.h"

namespace forms {

namespace {
[[noreturn]] void illegal(const std::string& name, const char* property) {
  throw dostext::DosError(dostext::DosCode::IllegalFunctionCall, name + "." + property);
}
}  // namespace

void ListBox::AddItem(std::string item) {
  if (ListCount() >= kMaxItems) illegal(Name(), "AddItem");
  items_.push_back(std::move(item));
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) illegal(Name(), "RemoveItem");
  items_.erase(items_.begin() + index);
  // the selected item goes with its removal; a selection below it moves up with it
  if (listIndex_ == index)
    listIndex_ = -1;
  else if (listIndex_ > index)
    --listIndex_;
  // The shorter list may no longer reach the bottom of the view: with 4 rows and topIndex_ 6,
  // going from 10 items to 9 pulls topIndex_ back to 5.
  clampTop();
}

void ListBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  topIndex_ = 0;
}

const std::string& ListBox::List(int index) const {
  if (index < 0 || index >= ListCount()) illegal(Name(), "List");
  return items_[static_cast<std::size_t>(index)];
}

void ListBox::SetList(int index, std::string item) {
  if (index < 0 || index >= ListCount()) illegal(Name(), "List");
  items_[static_cast<std::size_t>(index)] = std::move(item);
}

void ListBox::SetListIndex(int index) {
  // -1 is accepted here, unlike in List and SetList, since it clears the selection.
  if (index < -1 || index >= ListCount()) illegal(Name(), "ListIndex");
  listIndex_ = index;
  scrollToSelection();
}

int ListBox::rows() const { return std::max(1, Height()); }
bool ListBox::hasScrollBar() const { return ListCount() > rows(); }

void ListBox::clampTop() {
  // The inner max keeps the upper bound from going below 0 when the list is shorter than the view,
  // as std::clamp needs ordered bounds.
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, ListCount() - rows()));
}

void ListBox::scrollToSelection() {
  if (listIndex_ >= 0) {
    if (listIndex_ < topIndex_) topIndex_ = listIndex_;
    // Scrolls no further than needed: with 5 rows in view from 0, selecting 7 makes topIndex_ 3
    // and shows the item on the last row.
    if (listIndex_ >= topIndex_ + rows()) topIndex_ = listIndex_ - rows() + 1;
  }
  clampTop();
}

void ListBox::SetTopIndex(int index) {
  topIndex_ = index;
  clampTop();
}

void ListBox::scrollBy(int lines) {
  topIndex_ += lines;
  clampTop();
}

void ListBox::draw(Canvas& canvas, bool focused) const {
  const auto fg = static_cast<std::uint8_t>(Enabled() ? ForeColor() : draw::kDisabledColor);
  const auto bg = static_cast<std::uint8_t>(BackColor());
  const bool bar = hasScrollBar();
  // The bar takes the last column, so items are fitted to one cell less.
  const int width = Width() - (bar ? 1 : 0);
  canvas.fill(0, 0, width, Height(), ' ', fg, bg);
  // only the rows in view are drawn, however long the list
  for (int r = 0; r < Height(); ++r) {
    const int index = topIndex_ + r;
    if (index >= ListCount()) break;
    std::uint8_t itemFg = fg, itemBg = bg;
    if (index == listIndex_) {
      itemFg = focused ? White : LightGray;
      itemBg = focused ? Blue : DarkGray;
    }
    canvas.put(0, r, draw::fit(items_[static_cast<std::size_t>(index)], width), itemFg, itemBg);
  }
  // with nothing selected the focus shows on the row where the cursor is, the one a key acts on
  if (focused && listIndex_ < 0) canvas.mark(0, 0, width, MarkCaret);
  if (bar) draw::scrollBar(canvas, width, 0, Height(), topIndex_, ListCount() - rows(), fg, bg);
}

Cursor ListBox::cursor(const Area& area) const {
  // With nothing selected the cursor rests on the first row in view, the same row that draw marks
  // with the caret.
  const int at = listIndex_ >= 0 ? listIndex_ : topIndex_;
  const int r = at - topIndex_;
  if (r < 0 || r >= rows()) return Cursor{};  // the selection is scrolled out of view
  return area.cursorAt(0, r);
}

void ListBox::select(int index) {
  // An empty list has no index to clamp to; the upper bound would be -1, below the lower one.
  if (items_.empty()) return;
  SetListIndex(std::clamp(index, 0, ListCount() - 1));
}

bool ListBox::handleKey(const Event& event) {
  // A page is one row less than the view, so a line of the old page stays visible; the minimum of
  // 1 keeps paging moving in a one-row list.
  const int page = std::max(1, rows() - 1);
  const int at = listIndex_;
  if (event.type == EventType::Key) switch (event.code) {
      case Key::Up:
        select(at < 0 ? 0 : at - 1);
        return true;
      case Key::Down:
        select(at + 1);
        return true;
      case Key::PageUp:
        select(at < 0 ? 0 : at - page);
        return true;
      case Key::PageDown:
        // No selection counts as item 0 here, so with a page of 4 the first PageDown selects 4,
        // not 3.
        select(std::max(at, 0) + page);
        return true;
      case Key::Home:
        select(0);
        return true;
      case Key::End:
        select(ListCount() - 1);
        return true;
      default:
        break;
    }
  // printable characters and Enter; Backspace is no key of a list
  int ascii = keyAscii(event);
  if (ascii < 32 && ascii != 13) return false;
  if (KeyPress) KeyPress(ascii);
  // Enter gets as far as KeyPress but never starts a jump.
  if (ascii >= 32 && ascii <= 255) jumpToLetter(static_cast<char>(ascii));
  return true;
}

void ListBox::jumpToLetter(char letter) {
  const char wanted = dostext::upperAscii(letter);
  const int count = ListCount();
  for (int step = 1; step <= count; ++step) {
    // The search starts after the selection and wraps, so repeating a letter steps through its
    // matches. With 5 items and 4 selected, step 1 gives (4 + 1 + 5) % 5 = 0; with none selected
    // it gives 0 as well. The last step comes back to the selected item itself.
    const int index = (std::max(listIndex_, -1) + step + count) % count;
    const std::string& item = items_[static_cast<std::size_t>(index)];
    if (!item.empty() && dostext::upperAscii(item[0]) == wanted) {
      SetListIndex(index);
      return;
    }
  }
}

bool ListBox::handleMouse(const Event& event, const Area& area) {
  if (event.mouse != MouseAction::Press) {
    scrollBy(event.mouse == MouseAction::WheelUp ? -3 : 3);
    return true;
  }
  const auto [c, r] = area.pointer(event);
  if (hasScrollBar() && c == Width() - 1) {
    // Takes the same height, position and range as the bar in draw, so that a click hits the part
    // shown there.
    const draw::BarPart part = draw::scrollBarPart(r, Height(), topIndex_, ListCount() - rows());
    if (const int step = draw::scrollBarStep(part, rows()); step != 0) scrollBy(step);
    return true;
  }
  const int index = topIndex_ + r;
  // A click on the blank rows below the last item keeps the selection but still counts as handled.
  if (index >= 0 && index < ListCount()) SetListIndex(index);
  return true;
}

bool ListBox::handle(const Event& event, const Area& area) {
  if (!Enabled()) return false;
  if (event.type == EventType::Mouse) return handleMouse(event, area);
  if (event.type != EventType::Key && event.type != EventType::Char) return false;
  // Asked before handleKey, so a key left to the form's buttons neither fires KeyPress nor moves
  // the selection.
  if (leftToFormButtons(event)) return false;
  return handleKey(event);
}

}  // namespace forms
