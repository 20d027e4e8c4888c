// The DOS backend on a fake PC: the screen it takes and gives back, the cells it writes, the
// cursor, the keys, the mouse, and waiting on the BIOS clock.
#include "forms/dos/dos_backend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "event_text.h"
#include "fake_pc.h"

namespace forms::dos {
namespace {

using testing::describe;

using testing::FakePc;
using Calls = std::vector<std::string>;

constexpr std::uint16_t kSentinel = 0xABCD;

Grid sample() {
  Grid grid(80, 25);
  grid.put(1, 1, "Nome", Black, LightGray);
  grid.put(10, 1, "abc", Black, White);
  grid.mark(10, 1, 3, MarkFocus);
  return grid;
}

std::size_t untouched(const std::array<std::uint16_t, FakePc::kCells>& memory) {
  return static_cast<std::size_t>(std::count(memory.begin(), memory.end(), kSentinel));
}

// A colour screen is used as it is and given back cleared.
TEST(DosBackend, ColourScreenUsedAndGiven) {
  FakePc pc;
  pc.state.cursorShape = 0x0D0E;
  {
    DosBackend backend(pc);
    EXPECT_FALSE(backend.monochrome());
    EXPECT_EQ(backend.size().cols, 80);
    EXPECT_EQ(backend.size().rows, 25);
    backend.present(sample(), Cursor{12, 1, true});
    EXPECT_EQ(pc.colourMemory[80 + 1], 0x704E);   // 'N' black on grey
    EXPECT_EQ(pc.colourMemory[80 + 10], 0xF061);  // 'a' black on bright white
    EXPECT_EQ(pc.calls, (Calls{"blink off", "mouse reset", "cursor 12,1", "shape 0607"}));
    pc.calls.clear();
  }  // the destructor gives the screen back
  EXPECT_EQ(pc.calls, (Calls{"blink on", "cursor 0,0", "shape 0D0E"}));
  for (std::uint16_t cell : pc.colourMemory) ASSERT_EQ(cell, 0x0720);
}

// Other screens become colour text and get their mode back.
TEST(DosBackend, OtherScreensBecomeColour) {
  struct Case {
    const char* name;
    VideoState state;
  };
  const Case cases[] = {
      {"a graphics mode", VideoState{0x12, 80, 30, 0, 0x0607, true}},
      {"50 lines", VideoState{3, 80, 50, 0, 0x0607, true}},
      {"40 columns", VideoState{1, 40, 25, 0, 0x0607, true}},
      {"page 1", VideoState{3, 80, 25, 1, 0x0607, true}},
  };
  for (const Case& c : cases) {
    FakePc pc;
    pc.state = c.state;
    DosBackend backend(pc);
    EXPECT_FALSE(backend.monochrome()) << c.name;
    backend.restore();
    backend.restore();  // the second time does nothing
    EXPECT_EQ(pc.calls, (Calls{"mode 3", "blink off", "mouse reset",
                               "mode " + std::to_string(c.state.mode), "cursor 0,0", "shape 0607"}))
        << c.name;
  }
}

// A monochrome adapter keeps mode seven and shows the mono look.
TEST(DosBackend, MonochromeAdapterKeeps) {
  FakePc pc;
  pc.state = VideoState{7, 80, 25, 0, 0x2000, false};  // the cursor was hidden
  pc.colourMemory.fill(kSentinel);
  DosBackend backend(pc);
  EXPECT_TRUE(backend.monochrome());
  backend.present(sample(), Cursor{12, 1, true});
  EXPECT_EQ(untouched(pc.colourMemory), FakePc::kCells);  // nothing at B800h
  EXPECT_EQ(pc.monoMemory[80 + 1], 0x074E);               // the form: normal
  EXPECT_EQ(pc.monoMemory[80 + 10], 0x0961);              // the focus: bright underline
  backend.restore();
  EXPECT_EQ(pc.calls,
            (Calls{"mouse reset", "cursor 12,1", "shape 0B0C", "cursor 0,0", "shape 0B0C"}));
  for (std::uint16_t cell : pc.monoMemory) ASSERT_EQ(cell, 0x0720);
}

// Only changed cells are written and the cursor only when it moves.
TEST(DosBackend, OnlyChangedCellsWritten) {
  FakePc pc;
  DosBackend backend(pc);
  Grid grid = sample();
  backend.present(grid, Cursor{12, 1, true});
  EXPECT_EQ(backend.cellsWritten(), FakePc::kCells);
  pc.colourMemory.fill(kSentinel);
  pc.calls.clear();
  backend.present(grid, Cursor{12, 1, true});
  EXPECT_EQ(untouched(pc.colourMemory), FakePc::kCells);
  EXPECT_TRUE(pc.calls.empty());

  grid.put(13, 1, "d", Black, White);
  backend.present(grid, Cursor{14, 1, true});
  EXPECT_EQ(untouched(pc.colourMemory), FakePc::kCells - 1);
  EXPECT_EQ(pc.colourMemory[80 + 13], 0xF064);
  EXPECT_EQ(backend.cellsWritten(), FakePc::kCells + 1);
  EXPECT_EQ(pc.calls, (Calls{"cursor 14,1"}));  // the shape stays

  pc.calls.clear();
  backend.present(grid, Cursor{14, 1, false});
  backend.present(grid, Cursor{3, 3, false});
  backend.present(grid, Cursor{3, 3, true});
  EXPECT_EQ(pc.calls, (Calls{"shape 2000", "cursor 3,3", "shape 0607"}));
}

// Nothing is written once the screen is given back.
TEST(DosBackend, NothingWrittenOnceScreen) {
  FakePc pc;
  DosBackend backend(pc);
  backend.restore();
  pc.colourMemory.fill(kSentinel);
  pc.calls.clear();
  backend.present(sample(), Cursor{1, 1, true});
  backend.beep();
  EXPECT_EQ(untouched(pc.colourMemory), FakePc::kCells);
  EXPECT_TRUE(pc.calls.empty());
  EXPECT_EQ(pc.beeps, 0);
}

// Keys in the buffer come in order and breaks as ctrl c.
TEST(DosBackend, KeysInBufferComeInOrder) {
  FakePc pc;
  pc.keys = {{0x1E, 'a'}, {0x00, 0x00}, {0x0F, 0x00}, {0x28, 0x85}};
  pc.breaks = 1;
  DosBackend backend(pc);
  EXPECT_EQ(describe(backend.nextEvent(0)), describe(Event::key(Key::C, ShiftCtrl)));
  EXPECT_EQ(describe(backend.nextEvent(0)), "char 97");
  // Ctrl+Break's empty stroke is no second Ctrl+C
  EXPECT_EQ(describe(backend.nextEvent(0)), describe(Event::key(Key::Tab, ShiftShift)));
  EXPECT_EQ(describe(backend.nextEvent(0)), "char 133");
  EXPECT_EQ(describe(backend.nextEvent(0)), "none");
  EXPECT_EQ(pc.idles, 0);  // a timeout of 0 only looks
  EXPECT_FALSE(backend.inputEnded());
}

// Waiting idles on the bios clock until the timeouts ticks have passed.
TEST(DosBackend, WaitingIdlesOnBiosClock) {
  for (std::uint32_t start : {1000u, kTicksPerDay - 2}) {  // and across midnight
    FakePc pc;
    pc.tick = start;
    DosBackend backend(pc);
    EXPECT_EQ(describe(backend.nextEvent(200)), "none");  // 200 ms: 4 ticks of 55 ms
    EXPECT_EQ(pc.idles, 4) << start;
    EXPECT_EQ(describe(backend.nextEvent(1)), "none");
    EXPECT_EQ(pc.idles, 5) << start;
  }
  FakePc pc;
  pc.laterKeys = {{30, {0x1C, 0x0D}}};
  DosBackend backend(pc);
  EXPECT_EQ(describe(backend.nextEvent(-1)), describe(Event::key(Key::Return)));
  EXPECT_EQ(pc.idles, 30);
}

// Mouse presses and the wheel arrive at text cells.
TEST(DosBackend, MousePressesAndWheel) {
  FakePc pc;
  pc.driver = MouseDriver{true, true};
  pc.presses = {{1, 8 * 12, 8 * 5}, {2, 639, 199}};
  pc.states = {{0, 0, 0}, {80, 16, -2}};
  DosBackend backend(pc);
  EXPECT_TRUE(backend.hasMouse());
  EXPECT_EQ(describe(backend.nextEvent(0)), "click 12,5");
  EXPECT_EQ(describe(backend.nextEvent(0)), "click 79,24");
  EXPECT_EQ(describe(backend.nextEvent(0)), "click 79,24");
  EXPECT_EQ(describe(backend.nextEvent(0)), "wheel-up 10,2");
  EXPECT_EQ(describe(backend.nextEvent(0)), "wheel-up 10,2");
  EXPECT_EQ(describe(backend.nextEvent(0)), "none");

  // the driver's pointer is kept out of video memory while cells are written
  pc.calls.clear();
  backend.present(sample(), Cursor{});
  EXPECT_EQ(pc.calls, (Calls{"mouse hidden", "mouse shown", "shape 2000"}));
  pc.calls.clear();
  backend.restore();
  EXPECT_EQ(pc.calls.front(), "mouse hidden");
  EXPECT_EQ(std::count(pc.calls.begin(), pc.calls.end(), "mouse shown"), 0);
}

// Without a mouse driver the mouse is left alone.
TEST(DosBackend, WithoutMouseDriverMouse) {
  FakePc pc;
  pc.presses = {{1, 0, 0}};
  DosBackend backend(pc);
  EXPECT_FALSE(backend.hasMouse());
  EXPECT_EQ(describe(backend.nextEvent(0)), "none");
  EXPECT_EQ(pc.presses.size(), 1u);  // never asked
  backend.present(sample(), Cursor{});
  EXPECT_EQ(std::count(pc.calls.begin(), pc.calls.end(), "mouse hidden"), 0);
}

TEST(DosBackend, BeepAsksTheBios) {
  FakePc pc;
  DosBackend backend(pc);
  backend.beep();
  EXPECT_EQ(pc.beeps, 1);
}

}  // namespace
}  // namespace forms::dos
