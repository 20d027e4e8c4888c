/*
 * Plays the part of a screen and keyboard without either: scripted events leave nextEvent in the
 * order they were queued, and present keeps a copy of the last grid and cursor and counts its
 * calls. The size changes when nextEvent hands out the resize, not when resizeTo queues it, so
 * events queued earlier are still handled at the old size.
 */
#include "forms/headless.h"

namespace forms {

HeadlessBackend::HeadlessBackend(int cols, int rows) : size_{cols, rows}, grid_(cols, rows) {}

void HeadlessBackend::push(const Event& event) { queue_.push_back(Scripted{event, Size{}}); }

void HeadlessBackend::key(Key key, int shift) { push(Event::key(key, shift)); }

void HeadlessBackend::type(std::string_view cp437) {
  for (char c : cp437) push(Event::character(static_cast<std::uint8_t>(c)));
}

void HeadlessBackend::alt(char letter) { push(Event::alt(letter)); }

void HeadlessBackend::click(int col, int row) { push(Event::click(col, row)); }

void HeadlessBackend::wheel(int col, int row, bool up) { push(Event::wheel(col, row, up)); }

void HeadlessBackend::resizeTo(int cols, int rows) {
  queue_.push_back(Scripted{Event::resize(), Size{cols, rows}});
}

Size HeadlessBackend::size() const { return size_; }

void HeadlessBackend::present(const Grid& grid, const Cursor& cursor) {
  grid_ = grid;
  cursor_ = cursor;
  ++presents_;
}

// The argument is ignored: an empty queue returns nullopt at once instead of waiting.
std::optional<Event> HeadlessBackend::nextEvent(int) {
  if (queue_.empty()) return std::nullopt;
  Scripted next = queue_.front();
  queue_.pop_front();
  // a Resize queued by resizeTo carries the new size; a plain pushed one keeps the old size
  if (next.event.type == EventType::Resize && next.newSize.cols > 0) size_ = next.newSize;
  return next.event;
}

}  // namespace forms
