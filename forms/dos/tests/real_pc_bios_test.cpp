// The real PcBios over a stand-in for the DOS runtime: which interrupt it calls with which
// registers, and how it reads the answers and the BIOS data area.
#include "forms/dos/real_pc_bios.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dosrt/real_mode.h"

namespace {

// The memory below 1 MiB and the interrupts, as the test sets them.
struct RealMode {
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(0x100000);
  std::function<void(std::uint8_t, dosrt::RealModeRegs&)> answer = [](auto, auto&) {};
  std::vector<std::pair<int, dosrt::RealModeRegs>> calls;
  int breaks = 0;

  void put(std::uint32_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) memory[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  std::uint32_t ax(std::size_t call) const { return calls.at(call).second.eax & 0xFFFF; }
};

RealMode* realMode = nullptr;

}  // namespace

namespace dosrt {

void callRealModeInterrupt(std::uint8_t vector, RealModeRegs& regs) {
  realMode->calls.emplace_back(vector, regs);
  realMode->answer(vector, regs);
}

volatile std::uint8_t* linearAddress(std::uint32_t linear) { return &realMode->memory.at(linear); }

TransferBuffer transferBuffer() { return TransferBuffer{}; }

bool takeBreakRequest() {
  if (realMode->breaks == 0) return false;
  --realMode->breaks;
  return true;
}

}  // namespace dosrt

namespace forms::dos {
namespace {

class RealPcBiosTest : public ::testing::Test {
 protected:
  RealPcBiosTest() { realMode = &pc; }
  ~RealPcBiosTest() override { realMode = nullptr; }
  RealMode pc;
  RealPcBios bios;
};

// The video state comes from int 10 h and the bios data area.
TEST_F(RealPcBiosTest, VideoStateComesInt10H) {
  pc.answer = [](std::uint8_t vector, dosrt::RealModeRegs& r) {
    ASSERT_EQ(vector, 0x10);
    if ((r.eax >> 8 & 0xFF) == 0x0F) {
      r.eax = 0x5083;  // 80 columns, mode 3 set without clearing
      r.ebx = 0x0100;  // page 1
    } else if ((r.eax >> 8 & 0xFF) == 0x03) {
      EXPECT_EQ(r.ebx >> 8 & 0xFF, 1u);  // the cursor of the active page
      r.ecx = 0x0D0E;
    }
  };
  pc.put(0x484, 49, 1);
  pc.put(0x465, 0x09, 1);  // blinking off
  VideoState s = bios.videoState();
  EXPECT_EQ(s.mode, 3);
  EXPECT_EQ(s.cols, 80);
  EXPECT_EQ(s.rows, 50);
  EXPECT_EQ(s.page, 1);
  EXPECT_EQ(s.cursorShape, 0x0D0E);
  EXPECT_FALSE(s.blink);
  pc.put(0x484, 0, 1);  // a CGA or MDA keeps no row count
  pc.put(0x465, 0x29, 1);
  s = bios.videoState();
  EXPECT_EQ(s.rows, 25);
  EXPECT_TRUE(s.blink);
}

// Video calls put their arguments in the right registers.
TEST_F(RealPcBiosTest, VideoCallsPut) {
  bios.setVideoMode(7);
  bios.setBlink(false);
  bios.setCursorPosition(12, 5);
  bios.setCursorShape(0x2000);
  bios.beep();
  ASSERT_EQ(pc.calls.size(), 5u);
  for (const auto& call : pc.calls) EXPECT_EQ(call.first, 0x10);
  EXPECT_EQ(pc.ax(0), 0x0007u);
  EXPECT_EQ(pc.ax(1), 0x1003u);
  EXPECT_EQ(pc.calls[1].second.ebx & 0xFFFF, 0u);
  EXPECT_EQ(pc.ax(2) >> 8, 0x02u);
  EXPECT_EQ(pc.calls[2].second.edx & 0xFFFF, 0x050Cu);  // DH row, DL column
  EXPECT_EQ(pc.calls[2].second.ebx >> 8 & 0xFF, 0u);    // page 0
  EXPECT_EQ(pc.ax(3) >> 8, 0x01u);
  EXPECT_EQ(pc.calls[3].second.ecx & 0xFFFF, 0x2000u);
  EXPECT_EQ(pc.ax(4), 0x0E07u);
  EXPECT_EQ(bios.textMemory(0xB8000),
            reinterpret_cast<volatile std::uint16_t*>(&pc.memory[0xB8000]));
}

TEST_F(RealPcBiosTest, KeysAndTicks) {
  bool ready = false;
  pc.answer = [&ready](std::uint8_t vector, dosrt::RealModeRegs& r) {
    ASSERT_EQ(vector, 0x16);
    switch (r.eax >> 8 & 0xFF) {
      case 0x11:
        r.flags = ready ? 0x0002 : 0x0042;  // ZF set: the buffer is empty
        break;
      case 0x10:
        r.eax = 0x2E03;
        break;
      case 0x12:
        r.eax = 0x0105;
        break;
    }
  };
  EXPECT_FALSE(bios.keyReady());
  ready = true;
  EXPECT_TRUE(bios.keyReady());
  const KeyStroke k = bios.readKey();
  EXPECT_EQ(k.scan, 0x2E);
  EXPECT_EQ(k.ascii, 0x03);
  EXPECT_EQ(bios.shiftFlags(), 0x0105);
  pc.put(0x46C, 0x0017ABCD, 4);
  EXPECT_EQ(bios.ticks(), 0x0017ABCDu);
  pc.breaks = 1;
  EXPECT_TRUE(bios.takeBreakRequest());
  EXPECT_FALSE(bios.takeBreakRequest());
}

// Idling releases the time slice or falls back to dos idle.
TEST_F(RealPcBiosTest, IdlingReleasesTime) {
  bool multitasker = true;
  pc.answer = [&multitasker](std::uint8_t vector, dosrt::RealModeRegs& r) {
    if (vector == 0x2F && multitasker) r.eax &= 0xFF00;  // AL 0: done
  };
  bios.idle();
  bios.idle();
  ASSERT_EQ(pc.calls.size(), 2u);
  EXPECT_EQ(pc.calls[1].first, 0x2F);
  EXPECT_EQ(pc.ax(1), 0x1680u);
  RealPcBios plainDos;
  multitasker = false;
  pc.calls.clear();
  plainDos.idle();
  plainDos.idle();
  std::vector<int> vectors;
  for (const auto& call : pc.calls) vectors.push_back(call.first);
  EXPECT_EQ(vectors, (std::vector<int>{0x2F, 0x28, 0x28}));  // asked once
}

// The mouse is asked only where its vector is set.
TEST_F(RealPcBiosTest, MouseOnlyWithVector) {
  EXPECT_FALSE(bios.resetMouse().present);
  EXPECT_TRUE(pc.calls.empty());
  pc.put(0x33 * 4, 0xC8000123, 4);
  bool wheel = false;
  pc.answer = [&wheel](std::uint8_t vector, dosrt::RealModeRegs& r) {
    ASSERT_EQ(vector, 0x33);
    switch (r.eax & 0xFFFF) {
      case 0x0000:
        r.eax = 0xFFFF;
        r.ebx = 2;
        break;
      case 0x0011:
        if (wheel) {
          r.eax = 0x574D;
          r.ecx = 1;
        }
        break;
      case 0x0005:
        EXPECT_EQ(r.ebx & 0xFFFF, 0u);  // the left button
        r.eax = 0;
        r.ebx = 3;
        r.ecx = 320;
        r.edx = 96;
        break;
      case 0x0003:
        r.ebx = 0xFE01;  // two notches up, left button down
        r.ecx = 8;
        r.edx = 16;
        break;
    }
  };
  MouseDriver driver = bios.resetMouse();
  EXPECT_TRUE(driver.present);
  EXPECT_FALSE(driver.wheel);
  wheel = true;
  driver = bios.resetMouse();
  EXPECT_TRUE(driver.wheel);
  const MousePresses p = bios.leftPresses();
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(p.x, 320);
  EXPECT_EQ(p.y, 96);
  const MouseState s = bios.mouseState();
  EXPECT_EQ(s.wheel, -2);
  EXPECT_EQ(s.x, 8);
  EXPECT_EQ(s.y, 16);
  pc.calls.clear();
  bios.showMouse(true);
  bios.showMouse(false);
  EXPECT_EQ(pc.ax(0), 0x0001u);
  EXPECT_EQ(pc.ax(1), 0x0002u);
}

}  // namespace
}  // namespace forms::dos
