// The keys of the BIOS enhanced keyboard as toolkit events: the same events the terminal
// backend gives for the same keys.
#pragma once

#include <cstdint>
#include <optional>

#include "forms/dos/pc_bios.h"
#include "forms/event.h"

namespace forms::dos {

// The bits of INT 16h AH=12h's shift flags that the keys read.
enum BiosShiftFlag : std::uint16_t {
  BiosRightShift = 0x01,
  BiosLeftShift = 0x02,
  BiosCtrl = 0x04,
  BiosAlt = 0x08,
};

// The event of one key stroke with the shift flags read after it; empty for strokes the toolkit
// has no key for (Ctrl+Break's empty stroke among them: the break request reports it).
std::optional<Event> decodeKey(KeyStroke stroke, std::uint16_t shiftFlags);

// What Ctrl+Break and a Ctrl+C that DOS caught become: the key of Ctrl+C.
Event breakKey();

}  // namespace forms::dos
