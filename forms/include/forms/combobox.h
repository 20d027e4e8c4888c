#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/listbox.h"

namespace forms {

class LineEditor;

// A drop-down combo box whose text can be typed: a field with an arrow at its right end.
// Alt+Down, F4 or a click on the arrow open the list, a list box in a frame with the list box's
// own keys; Enter takes the item, Esc closes it unchanged. While it is closed, Up and Down step
// the text through the items.
class ComboBox : public Control {
 public:
  explicit ComboBox(std::string name);
  ~ComboBox() override;

  const std::string& Text() const;
  void SetText(std::string text);

  void AddItem(std::string item);
  int ListCount() const { return list_.ListCount(); }
  const std::string& List(int index) const;  // DosError IllegalFunctionCall when out of range

  bool canTakeFocus() const override { return true; }
  void draw(Canvas& canvas, bool focused) const override;
  Cursor cursor(const Area& area) const override;
  bool handle(const Event& event, const Area& area) override;

  // --- for the toolkit: the open drop-down list is drawn above every other control ---
  bool popupOpen() const override;
  void drawPopup(Canvas& canvas) const override;
  void focusLost() override;  // the open list closes unchanged

 private:
  // The frame of the open list in the box's own coordinates, and the rows it shows.
  struct DropArea {
    int col = 0, row = 0, width = 0, height = 0, rows = 0;
  };
  DropArea dropArea(const Area& area) const;
  Area listArea(const Area& area) const;
  int fieldWidth() const;
  int itemMatchingText() const;
  void takeItem(int index);
  void open();
  void close(bool take);
  bool handleDroppedKey(const Event& event, const Area& area);
  bool handleDroppedMouse(const Event& event, const Area& area);
  bool handleMouse(const Event& event, const Area& area);

  std::unique_ptr<LineEditor> field_;
  ListBox list_;  // the items; shown in the frame while open
  bool dropped_ = false;
};

}  // namespace forms
