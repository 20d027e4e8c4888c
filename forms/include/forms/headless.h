// The headless twin of the terminal: scripted input, and the last grid kept for tests.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "forms/backend.h"

namespace forms {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(int cols = 80, int rows = 25);

  // Script: appended to the queue of events, read in order by the event loop and modal boxes.
  void push(const Event& event);
  void key(Key key, int shift = ShiftNone);
  void type(std::string_view cp437);  // one character event per byte; '\r' is Enter
  void alt(char letter);
  void click(int col, int row);  // screen coordinates
  void wheel(int col, int row, bool up);
  void resizeTo(int cols, int rows);  // queues a Resize event with the new size
  std::size_t pending() const { return queue_.size(); }

  // What was presented last.
  const Grid& screen() const { return grid_; }
  std::string row(int row) const { return grid_.row(row); }
  const Cursor& cursor() const { return cursor_; }
  int presentCount() const { return presents_; }
  int beeps() const { return beeps_; }
  bool restored() const { return restored_; }

  Size size() const override;
  void present(const Grid& grid, const Cursor& cursor) override;
  std::optional<Event> nextEvent(int timeoutMs) override;
  bool inputEnded() const override { return queue_.empty(); }
  void beep() override { ++beeps_; }
  void restore() override { restored_ = true; }

 private:
  struct Scripted {
    Event event;
    Size newSize;
  };
  Size size_;
  std::deque<Scripted> queue_;
  Grid grid_;
  Cursor cursor_;
  int presents_ = 0;
  int beeps_ = 0;
  bool restored_ = false;
};

}  // namespace forms
