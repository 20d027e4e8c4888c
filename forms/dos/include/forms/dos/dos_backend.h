// The DOS backend: the cell grid in text-mode video memory, keys from the BIOS enhanced
// keyboard, the mouse through its driver, all through PcBios.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "forms/backend.h"
#include "forms/dos/pc_bios.h"

namespace forms::dos {

class MouseInput;

// Takes an 80 x 25 text screen: a monochrome adapter's mode 7 as it is (at B000h, in the mono
// look), any other screen set to colour mode 3 (at B800h) with bright backgrounds in place of
// blinking. restore() (and the destructor) gives back the mode, a cleared screen and a visible
// cursor.
class DosBackend : public Backend {
 public:
  explicit DosBackend(PcBios& bios);
  ~DosBackend() override;
  DosBackend(const DosBackend&) = delete;
  DosBackend& operator=(const DosBackend&) = delete;

  Size size() const override;
  void present(const Grid& grid, const Cursor& cursor) override;
  // Waits on the BIOS tick count, idling between looks; a timeout is rounded up to whole ticks.
  std::optional<Event> nextEvent(int timeoutMs) override;
  bool inputEnded() const override { return false; }  // the keyboard never ends
  void beep() override;
  void restore() override;

  bool monochrome() const { return mono_; }
  bool hasMouse() const;
  // Video cells written so far, for measurements.
  std::uint64_t cellsWritten() const { return cellsWritten_; }

 private:
  void poll();
  void placeCursor(const Cursor& cursor);

  PcBios& bios_;
  VideoState original_;
  bool modeSet_ = false;
  bool mono_ = false;
  volatile std::uint16_t* memory_ = nullptr;
  std::vector<std::uint16_t> shown_;
  std::vector<std::uint16_t> next_;  // the room for the next frame
  std::optional<Cursor> shownCursor_;
  std::unique_ptr<MouseInput> mouse_;
  std::vector<Event> pending_;
  std::uint64_t cellsWritten_ = 0;
  bool restored_ = false;
};

}  // namespace forms::dos
