#include "dialog_box.h"

#include <algorithm>

#include "draw.h"

namespace forms::dialog {

namespace {
void wrapInto(std::vector<std::string>& out, std::string_view line, int maxWidth) {
  const auto width = static_cast<std::size_t>(std::max(maxWidth, 1));
  while (line.size() > width) {
    std::size_t cut = line.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = width;
    out.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  out.emplace_back(line);
}
}  // namespace

std::vector<std::string> boxLines(std::string_view text, int maxWidth, int maxLines) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t cr = text.find('\r', start);
    wrapInto(out,
             text.substr(start, cr == std::string_view::npos ? std::string_view::npos : cr - start),
             maxWidth);
    if (cr == std::string_view::npos) break;
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  if (static_cast<int>(out.size()) > maxLines) out.resize(static_cast<std::size_t>(maxLines));
  return out;
}

Box centred(int width, int height) {
  width = std::min(width, kScreenCols);
  height = std::min(height, kScreenRows);
  return Box{(kScreenCols - width) / 2, (kScreenRows - height) / 2, width, height};
}

void drawBox(Grid& grid, const Box& box) {
  grid.fill(box.col, box.row, box.width, box.height, ' ', Black, White);
  draw::frame(grid, box.col, box.row, box.width, box.height, draw::kDouble, Black, White);
  draw::shadow(grid, box.col + box.width, box.row + 1, 2, box.height);
  draw::shadow(grid, box.col + 2, box.row + box.height, box.width, 1);
}

void drawLines(Grid& grid, const Box& box, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    grid.put(box.col + kTextCol, box.row + kTextRow + static_cast<int>(i), lines[i], Black, White);
}

namespace {
constexpr int kButtonGap = 3;
int buttonWidth(const std::string& caption) {
  return static_cast<int>(parseCaption(caption).shown.size()) + 4;
}
}  // namespace

int buttonsWidth(const std::vector<std::string>& captions) {
  int width = 0;
  for (const std::string& caption : captions) width += buttonWidth(caption);
  return width + kButtonGap * (static_cast<int>(captions.size()) - 1);
}

std::vector<Button> layoutButtons(const std::vector<std::string>& captions, const Box& box,
                                  int row) {
  std::vector<Button> out;
  int col = box.col + (box.width - buttonsWidth(captions)) / 2;
  for (const std::string& caption : captions) {
    Button button{parseCaption(caption), col, row, buttonWidth(caption)};
    col += button.width + kButtonGap;
    out.push_back(std::move(button));
  }
  return out;
}

void drawButton(Grid& grid, const Button& button, bool focused) {
  const std::uint8_t fg = focused ? White : Black;
  const std::uint8_t bg = focused ? Blue : LightGray;
  grid.put(button.col, button.row, focused ? "\x10 " : "[ ", fg, bg);
  draw::caption(grid, button.col + 2, button.row, button.caption, button.width - 4, fg, bg,
                focused ? Yellow : draw::kAccessKeyColor);
  grid.put(button.col + button.width - 2, button.row, focused ? " \x11" : " ]", fg, bg);
}

Cursor buttonCursor(const Button& button) { return Cursor{button.col + 2, button.row, true}; }

Overlay::Overlay(Application& app, std::function<void(Grid&)> draw, std::function<Cursor()> cursor)
    : app_(app) {
  app_.pushOverlay(std::move(draw), std::move(cursor));
}

Overlay::~Overlay() { app_.popOverlay(); }

}  // namespace forms::dialog
