// A form run on the DOS backend over the fake PC leaves in video memory what the headless
// backend shows for the same keys.
#include <gtest/gtest.h>

#include "fake_pc.h"
#include "forms/dos/dos_backend.h"
#include "sample_form.h"
#include "video_cells.h"

namespace forms::dos {
namespace {

struct Step {
  const char* name;
  KeyStroke stroke;
  Event event;
};

// Video memory shows what the headless backend shows.
TEST(FormOnDos, AsHeadless) {
  const Step steps[] = {
      {"a", {0x1E, 'a'}, Event::character('a')},
      {"b", {0x30, 'b'}, Event::character('b')},
      {"à", {0x28, 0x85}, Event::character(0x85)},
      {"Left", {0x4B, 0xE0}, Event::key(Key::Left)},
      {"Backspace", {0x0E, 0x08}, Event::key(Key::Back)},
      {"Tab", {0x0F, 0x09}, Event::key(Key::Tab)},
      {"Space", {0x39, ' '}, Event::character(' ')},
      {"Tab", {0x0F, 0x09}, Event::key(Key::Tab)},
      {"Shift+Tab", {0x0F, 0x00}, Event::key(Key::Tab, ShiftShift)},
      {"Alt+O", {0x18, 0x00}, Event::alt('o')},
  };
  for (const std::uint8_t mode : {3, 7}) {
    testing::FakePc pc;
    pc.state.mode = mode;
    DosBackend dos(pc);
    Application onDos{dos};
    forms::testing::SampleForm formOnDos{onDos};
    onDos.load(formOnDos);
    onDos.show(formOnDos);
    forms::testing::SampleFixture headless;
    const auto& memory = mode == 7 ? pc.monoMemory : pc.colourMemory;
    for (const Step& step : steps) {
      pc.keys.push_back(step.stroke);
      headless.screen.push(step.event);
      ASSERT_TRUE(onDos.step(0)) << step.name;
      headless.run();
      const std::vector<std::uint16_t> expected =
          videoWords(headless.screen.screen(), Size{80, 25}, mode == 7);
      ASSERT_EQ(std::vector<std::uint16_t>(memory.begin(), memory.end()), expected)
          << "mode " << int(mode) << " after " << step.name;
      const Cursor& cursor = headless.screen.cursor();
      const char* shown = mode == 7 ? "shape 0B0C" : "shape 0607";
      EXPECT_EQ(pc.lastCall("shape"), cursor.visible ? shown : "shape 2000") << step.name;
      if (cursor.visible) {
        EXPECT_EQ(pc.lastCall("cursor"),
                  "cursor " + std::to_string(cursor.col) + "," + std::to_string(cursor.row))
            << step.name;
      }
    }
  }
}

}  // namespace
}  // namespace forms::dos
