#pragma once

#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

// A list box: one item per row, the selected one highlighted, a scroll bar in the last column
// when the items outnumber the rows. Up, Down, PgUp, PgDn, Home and End move the selection;
// printable characters and Enter go to KeyPress, and a character that KeyPress leaves non-zero
// selects the next item starting with it. The wheel and the scroll bar move the view only.
// Only the visible rows are drawn.
class ListBox : public Control {
 public:
  using Control::Control;

  // As many items as the form's language lets a list hold; AddItem past it is an
  // IllegalFunctionCall.
  static constexpr int kMaxItems = 32767;

  void AddItem(std::string item);  // appends
  // DosError IllegalFunctionCall when out of range. Removing the selected item leaves no
  // selection; a selection below the removed item moves up with its item.
  void RemoveItem(int index);
  void Clear();  // no items, no selection
  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::string& List(int index) const;     // DosError IllegalFunctionCall when out of range
  void SetList(int index, std::string item);    // replaces; same error
  int ListIndex() const { return listIndex_; }  // -1 for none
  void SetListIndex(int index);                 // -1 clears; out of range: IllegalFunctionCall
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int index);  // the first item shown, kept within the items

  std::function<void(int& keyAscii)> KeyPress;

  bool canTakeFocus() const override { return true; }
  void draw(Canvas& canvas, bool focused) const override;
  Cursor cursor(const Area& area) const override;
  bool handle(const Event& event, const Area& area) override;

 private:
  void scrollToSelection();
  void scrollBy(int lines);
  void clampTop();
  int rows() const;
  bool hasScrollBar() const;
  void select(int index);  // clamped to the items; nothing when there are none
  bool handleKey(const Event& event);
  bool handleMouse(const Event& event, const Area& area);
  void jumpToLetter(char letter);

  std::vector<std::string> items_;
  int listIndex_ = -1;
  int topIndex_ = 0;
};

}  // namespace forms
