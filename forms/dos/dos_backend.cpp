#include "forms/dos/dos_backend.h"

#include "bios_clock.h"
#include "bios_keys.h"
#include "mouse_input.h"
#include "video_cells.h"

namespace forms::dos {

namespace {

constexpr Size kScreen{80, 25};
constexpr std::uint8_t kColourMode = 3;
constexpr std::uint8_t kMonoMode = 7;
constexpr std::uint32_t kColourMemory = 0xB8000;
constexpr std::uint32_t kMonoMemory = 0xB0000;
constexpr std::uint16_t kHiddenCursor = 0x2000;
// The underline cursors the BIOS sets with the mode: lines 6-7 of 8, 11-12 of 14.
constexpr std::uint16_t kColourCursor = 0x0607;
constexpr std::uint16_t kMonoCursor = 0x0B0C;
constexpr std::uint16_t kBlank = 0x0720;

bool isHidden(std::uint16_t shape) { return (shape & kHiddenCursor) != 0; }

bool fitsAsItIs(const VideoState& s) {
  return (s.mode == kColourMode || s.mode == kMonoMode) && s.cols == kScreen.cols &&
         s.rows == kScreen.rows && s.page == 0;
}

}  // namespace

DosBackend::DosBackend(PcBios& bios) : bios_(bios), original_(bios.videoState()) {
  mono_ = original_.mode == kMonoMode;
  if (!fitsAsItIs(original_)) {
    bios_.setVideoMode(mono_ ? kMonoMode : kColourMode);
    modeSet_ = true;
  }
  if (!mono_) bios_.setBlink(false);
  memory_ = bios_.textMemory(mono_ ? kMonoMemory : kColourMemory);
  mouse_ = std::make_unique<MouseInput>(bios_, kScreen);
  const auto cells = static_cast<std::size_t>(kScreen.cols) * kScreen.rows;
  shown_.reserve(cells);
  next_.reserve(cells);
}

DosBackend::~DosBackend() { restore(); }

Size DosBackend::size() const { return kScreen; }

bool DosBackend::hasMouse() const { return mouse_->present(); }

// The frame goes into the room of the one before last, and only the cells that changed
// (changedCells) into video memory: drawing takes no memory, which the report of memory
// running out needs as well.
void DosBackend::present(const Grid& grid, const Cursor& cursor) {
  if (restored_) return;
  videoWordsInto(grid, kScreen, mono_, next_);
  const bool all = shown_.size() != next_.size();
  std::size_t first = 0;
  if (!all)
    while (first < next_.size() && shown_[first] == next_[first]) ++first;
  if (first < next_.size()) {
    mouse_->hide();
    for (std::size_t i = first; i < next_.size(); ++i)
      if (all || shown_[i] != next_[i]) {
        memory_[i] = next_[i];
        ++cellsWritten_;
      }
    mouse_->show();
  }
  shown_.swap(next_);
  placeCursor(cursor);
}

void DosBackend::placeCursor(const Cursor& cursor) {
  if (shownCursor_ == cursor) return;
  if (cursor.visible) {
    bios_.setCursorPosition(cursor.col, cursor.row);
    if (!shownCursor_ || !shownCursor_->visible)
      bios_.setCursorShape(mono_ ? kMonoCursor : kColourCursor);
  } else if (!shownCursor_ || shownCursor_->visible) {
    bios_.setCursorShape(kHiddenCursor);
  }
  shownCursor_ = cursor;
}

void DosBackend::poll() {
  if (bios_.takeBreakRequest()) pending_.push_back(breakKey());
  mouse_->poll(pending_);
  // One key a look: the rest wait in the BIOS buffer, so that what a key did is drawn before
  // the next is taken (a key feeder copies the screen between the keys it gives).
  while (bios_.keyReady()) {
    const KeyStroke stroke = bios_.readKey();
    if (auto event = decodeKey(stroke, bios_.shiftFlags())) {
      pending_.push_back(*event);
      break;
    }
  }
}

std::optional<Event> DosBackend::nextEvent(int timeoutMs) {
  const std::uint32_t start = bios_.ticks();
  const std::uint32_t limit = ticksFor(timeoutMs);
  for (;;) {
    // the input is looked at once even when the time is up: a timeout of 0 takes what is there
    poll();
    if (!pending_.empty()) {
      const Event event = pending_.front();
      pending_.erase(pending_.begin());
      return event;
    }
    if (timeoutMs >= 0 && ticksBetween(start, bios_.ticks()) >= limit) return std::nullopt;
    bios_.idle();
  }
}

void DosBackend::beep() {
  if (!restored_) bios_.beep();
}

void DosBackend::restore() {
  if (restored_) return;
  restored_ = true;
  mouse_->release();
  if (modeSet_) {
    // setting the mode clears the screen and gives the mode's own blinking and cursor
    bios_.setVideoMode(original_.mode);
  } else {
    for (int i = 0; i < kScreen.cols * kScreen.rows; ++i) memory_[i] = kBlank;
    if (!mono_) bios_.setBlink(original_.blink);
  }
  bios_.setCursorPosition(0, 0);
  const std::uint16_t fallback = original_.mode == kMonoMode ? kMonoCursor : kColourCursor;
  bios_.setCursorShape(isHidden(original_.cursorShape) ? fallback : original_.cursorShape);
}

}  // namespace forms::dos
