// What the modal boxes share: text lines, the framed box centred on the form's screen, its
// one-row buttons, and the nested loop's bookkeeping.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/application.h"
#include "forms/control.h"
#include "forms/grid.h"
#include "screen_size.h"

namespace forms::dialog {

inline constexpr int kMaxTextWidth = 70;

// The text split at CR (an LF right after the CR belongs to it), long lines wrapped at spaces,
// and only the first `maxLines` kept, so the box stays on the screen.
std::vector<std::string> boxLines(std::string_view text, int maxWidth, int maxLines);

struct Box {
  int col = 0, row = 0, width = 0, height = 0;
};
Box centred(int width, int height);
void drawBox(Grid& grid, const Box& box);  // background, double frame and shadow

// Where the text begins inside a box.
inline constexpr int kTextCol = 3;
inline constexpr int kTextRow = 2;
// The text lines inside `box`, one a row.
void drawLines(Grid& grid, const Box& box, const std::vector<std::string>& lines);

struct Button {
  AccessCaption caption;
  int col = 0, row = 0, width = 0;
  bool contains(int c, int r) const { return r == row && c >= col && c < col + width; }
};
// Buttons side by side on `row`, centred in the box.
std::vector<Button> layoutButtons(const std::vector<std::string>& captions, const Box& box,
                                  int row);
int buttonsWidth(const std::vector<std::string>& captions);
// Unfocused "[ OK ]"; focused with arrow heads and colours, so focus shows without colour.
void drawButton(Grid& grid, const Button& button, bool focused);
Cursor buttonCursor(const Button& button);

// Shows a box for the length of a nested loop: its drawer is on the screen while the object
// lives, also when the loop is left by an exception.
class Overlay {
 public:
  Overlay(Application& app, std::function<void(Grid&)> draw, std::function<Cursor()> cursor);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

 private:
  Application& app_;
};

// Runs a box's nested loop: the box is shown, each event goes to its handle(), which gives
// its answer once it has one; the screen is drawn again without the box.
template <typename ModalBox>
auto runModal(Application& app, ModalBox& box) {
  decltype(box.handle(std::declval<Event>())) answer;
  {
    Overlay shown(
        app, [&box](Grid& grid) { box.draw(grid); }, [&box] { return box.cursor(); });
    while (!answer) {
      app.render();
      answer = box.handle(app.waitEvent());
    }
  }
  app.render();
  return *answer;
}

}  // namespace forms::dialog
