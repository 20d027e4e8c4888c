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
//   PROBE M   the mouse too, through INT 33h: PROBE.OUT first holds "R AX BX" after the reset,
//             "W AX CX" after the wheel check (0011h) and "V BX" after 0024h (with BX 0), then
//             the pointer is shown and, between the keys, "P BX CX DX" for left presses (0005h
//             BX 0), "Q ..." for right ones (BX 1) and "S BX CX DX" for a state (0003h) with a
//             button down or the wheel moved, all in hex; every key is polled for, the mouse
//             looked at before each check
#include <cstdint>

#include "com_calls.h"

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

bool writeLine(std::uint16_t handle, const char* line, std::uint16_t size) {
  com::Registers r;
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = size;
  r.dx = com::offsetOf(line);
  return com::dosInOurSegments(r) && r.ax == size;
}

struct MouseRegisters {
  std::uint16_t ax, bx, cx, dx;
};

MouseRegisters mouse(std::uint16_t ax, std::uint16_t bx = 0) {
  std::uint16_t cx = 0, dx = 0;
  asm volatile("int $0x33" : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx) : : "memory", "cc");
  return {ax, bx, cx, dx};
}

// "T" and `count` words in hex: "T 0001 0038 0098".
bool record(std::uint16_t handle, char tag, const std::uint16_t* words, unsigned count) {
  char line[24];
  unsigned n = 0;
  line[n++] = tag;
  for (unsigned i = 0; i < count; ++i) {
    line[n++] = ' ';
    hex(line + n, static_cast<std::uint8_t>(words[i] >> 8));
    hex(line + n + 2, static_cast<std::uint8_t>(words[i]));
    n += 4;
  }
  line[n++] = '\r';
  line[n++] = '\n';
  return writeLine(handle, line, static_cast<std::uint16_t>(n));
}

bool startMouse(std::uint16_t handle) {
  const MouseRegisters reset = mouse(0x0000);
  const MouseRegisters wheel = mouse(0x0011);
  const MouseRegisters version = mouse(0x0024);
  const std::uint16_t r[] = {reset.ax, reset.bx}, w[] = {wheel.ax, wheel.cx}, v[] = {version.bx};
  mouse(0x0001);
  return record(handle, 'R', r, 2) && record(handle, 'W', w, 2) && record(handle, 'V', v, 1);
}

bool lookAtMouse(std::uint16_t handle) {
  const MouseRegisters left = mouse(0x0005, 0);
  const MouseRegisters right = mouse(0x0005, 1);
  const MouseRegisters state = mouse(0x0003);
  const std::uint16_t p[] = {left.bx, left.cx, left.dx}, q[] = {right.bx, right.cx, right.dx},
                      st[] = {state.bx, state.cx, state.dx};
  return (left.bx == 0 || record(handle, 'P', p, 3)) &&
         (right.bx == 0 || record(handle, 'Q', q, 3)) &&
         (state.bx == 0 || record(handle, 'S', st, 3));
}

}  // namespace

int com_main() {
  bool legacy = false, withMouse = false;
  unsigned most = 0;  // 0: no bound
  for (unsigned i = 1; i <= com_psp_tail[0] && i < sizeof com_psp_tail; ++i) {
    const unsigned char ch = com_psp_tail[i];
    if (ch == 'L' || ch == 'l') legacy = true;
    if (ch == 'M' || ch == 'm') withMouse = true;
    if (ch >= '0' && ch <= '9') most = most * 10 + (ch - '0');
  }
  const std::uint16_t read = legacy ? 0x0000 : 0x1000;
  const std::uint16_t check = legacy ? 0x0100 : 0x1100;
  video(video(0x0F00) & 0x00FF);
  video(0x0100, 0, 0x0B0C);
  com::Registers r;
  r.ax = 0x3C00;
  r.dx = com::offsetOf("PROBE.OUT");
  if (!com::dosInOurSegments(r)) return 2;
  const std::uint16_t handle = r.ax;
  if (withMouse && !startMouse(handle)) return 3;
  for (unsigned i = 0;; ++i) {
    std::uint16_t key = check;
    if (withMouse) {
      do {
        if (!lookAtMouse(handle)) return 3;
        key = check;
      } while (keyboard(key));
    } else if (i % 2 == 1) {
      while (keyboard(key)) key = check;
    }
    key = read;
    keyboard(key);
    const std::uint8_t scan = static_cast<std::uint8_t>(key >> 8);
    const std::uint8_t ascii = static_cast<std::uint8_t>(key);
    char line[] = "SS AA\r\n";
    hex(line, scan);
    hex(line + 3, ascii);
    if (!writeLine(handle, line, 7)) return 3;
    const std::uint8_t row = static_cast<std::uint8_t>(i % 25);
    for (std::uint8_t column = 0; column < 5; ++column)
      put(row, column, static_cast<std::uint8_t>(line[column]),
          static_cast<std::uint8_t>(0x1F + i));
    put(row, 6, ascii, 0x4E);
    video(0x0200, 0, 0, static_cast<std::uint16_t>(row << 8 | 8));
    if (key == 0x011B || i + 1 == most) break;
  }
  r = {};
  r.ax = 0x3E00;
  r.bx = handle;
  com::dosInOurSegments(r);
  return 0;
}
