// PROBE.COM: a test program for KEYFEED. It sets the text mode it finds again (3 on colour,
// 7 on a monochrome adapter: a cleared 80 x 25 screen) and the cursor shape 0B-0Ch, then reads keys
// through INT 16h until Esc (scan 01h, 1Bh). Key i (from 0) is drawn on row i mod 25 as "SS AA" in
// hex with attribute 1Fh + i (mod 256), the character itself at column 6 with attribute 4Eh, and
// the cursor is left at column 8 of that row; each key is also written to PROBE.OUT as "SS AA" and
// CR LF. Every even key is read with the blocking function, every odd one by polling the check
// function until a key is there.
//   PROBE     the enhanced functions 10h and 11h
//   PROBE L   the old functions 00h and 01h
//   PROBE n   (or PROBE L n) ends after n keys too
#include <cstdint>

extern "C" {
extern unsigned char com_psp_tail[128];
int com_main();
}

namespace {

std::uint16_t video(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                    std::uint16_t dx = 0) {
  asm volatile("int $0x10" : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx) : : "memory", "cc");
  return ax;
}

// INT 16h function AH; true when it answers with the zero flag set, AX then as it left it.
bool keyboard(std::uint16_t& ax) {
  bool zero;
  asm volatile("int $0x16" : "=@ccz"(zero), "+a"(ax) : : "memory", "cc");
  return zero;
}

void put(std::uint8_t row, std::uint8_t column, std::uint8_t ch, std::uint8_t attribute) {
  video(0x0200, 0, 0, static_cast<std::uint16_t>(row << 8 | column));
  video(static_cast<std::uint16_t>(0x0900 | ch), attribute, 1);
}

void hex(char* at, std::uint8_t value) {
  constexpr char digits[] = "0123456789ABCDEF";
  at[0] = digits[value >> 4];
  at[1] = digits[value & 15];
}

bool dos(std::uint16_t& ax, std::uint16_t bx, std::uint16_t cx, const void* dx) {
  bool failed;
  asm volatile("int $0x21"
               : "=@ccc"(failed), "+a"(ax)
               : "b"(bx), "c"(cx),
                 "d"(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(dx)))
               : "memory");
  return !failed;
}

}  // namespace

int com_main() {
  bool legacy = false;
  unsigned most = 0;  // 0: no bound
  for (unsigned i = 1; i <= com_psp_tail[0] && i < sizeof com_psp_tail; ++i) {
    const unsigned char ch = com_psp_tail[i];
    if (ch == 'L' || ch == 'l') legacy = true;
    if (ch >= '0' && ch <= '9') most = most * 10 + (ch - '0');
  }
  const std::uint16_t read = legacy ? 0x0000 : 0x1000;
  const std::uint16_t check = legacy ? 0x0100 : 0x1100;
  video(video(0x0F00) & 0x00FF);
  video(0x0100, 0, 0x0B0C);
  std::uint16_t handle = 0x3C00;
  if (!dos(handle, 0, 0, "PROBE.OUT")) return 2;
  for (unsigned i = 0;; ++i) {
    std::uint16_t key = check;
    if (i % 2 == 1)
      while (keyboard(key)) key = check;
    key = read;
    keyboard(key);
    const std::uint8_t scan = static_cast<std::uint8_t>(key >> 8);
    const std::uint8_t ascii = static_cast<std::uint8_t>(key);
    char line[] = "SS AA\r\n";
    hex(line, scan);
    hex(line + 3, ascii);
    std::uint16_t ax = 0x4000;
    if (!dos(ax, handle, 7, line) || ax != 7) return 3;
    const std::uint8_t row = static_cast<std::uint8_t>(i % 25);
    for (std::uint8_t column = 0; column < 5; ++column)
      put(row, column, static_cast<std::uint8_t>(line[column]),
          static_cast<std::uint8_t>(0x1F + i));
    put(row, 6, ascii, 0x4E);
    video(0x0200, 0, 0, static_cast<std::uint16_t>(row << 8 | 8));
    if (key == 0x011B || i + 1 == most) break;
  }
  std::uint16_t ax = 0x3E00;
  dos(ax, handle, 0, nullptr);
  return 0;
}
