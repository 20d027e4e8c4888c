// KEYFEED.COM: feeds a DOS program the keys of a script, one at a time, through INT 16h, and
// copies the text screen to a file at the script's dump items (script_format.h).
//
//   KEYFEED script-file   checks and loads the script, hooks INT 16h and stays resident
//   KEYFEED /U            unhooks and frees the resident copy and says how the script went
//   KEYFEED /D file       writes the screen to the file now (the screen a program left)
//
// A key is given only when a program asks for one and the BIOS buffer is empty, so the
// program has taken the previous key and is asking again: the script runs at the program's
// pace, whatever the speed of the machine. A dump is written at that same moment, before the
// key after it is given. The dump file holds the 4000 bytes of the 80 x 25 text screen
// (character, attribute; from B800h, or B000h in mode 7, at the page's start offset) and then
// five bytes: cursor row, cursor column, cursor start line, cursor end line, video mode.
// Once the script is used up every request gets the final key, or the BIOS's own answer.
// Requests made inside DOS (InDOS set: DOS's console reading for INT 21h) are left to the
// BIOS, as KEYFEED cannot write files there: it feeds programs that call INT 16h themselves.
// A program that checks for a waiting key (01h, 11h) between taking a key and drawing what
// it did gets the next key, and any dump before it, at that check.
//
// Exit codes: 0 done (for /U: the script used up, every dump written); 1 not done (a bad
// script, already installed, nothing to remove); 2 (/U) a dump could not be written;
// 3 (/U) the program ended before the script did.
//
// The whole .COM stays resident (a few KiB plus the script), without its environment.
#include <cstddef>
#include <cstdint>

#include "script_format.h"

extern "C" {
extern unsigned char com_psp_tail[128];
extern char __bss_end[];
void keyfeed_int16();
void keyfeed_request();
int com_main();

// Used by int16_entry.S; far pointers as offset, segment.
volatile std::uint32_t keyfeed_old16;
volatile std::uint32_t keyfeed_indos;
volatile std::uint8_t keyfeed_busy;
}

namespace {

constexpr char kSignature[] = "KEYFEED resident";
constexpr std::uint16_t kScreenBytes = 80 * 25 * 2;
constexpr std::size_t kStackRoom = 2048;  // kept free below the stack while loading

struct State {
  const std::uint8_t* next = nullptr;  // the record to give next
  std::uint8_t textAt = 0;             // bytes of the current text record given
  bool hasFinal = false;
  std::uint8_t finalScan = 0, finalAscii = 0;
  std::uint16_t keys = 0, dumps = 0, failedDumps = 0;
};
State gState;

struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, ds = 0, es = 0;
};

std::uint16_t codeSegment() {
  std::uint16_t cs;
  asm("movw %%cs, %0" : "=r"(cs));
  return cs;
}

std::uint16_t offsetOf(const volatile void* p) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p));
}

// One INT 21h call with DS and ES as given (0: ours); false when DOS reports an error.
bool dos(Registers& r) {
  const std::uint16_t ds = r.ds != 0 ? r.ds : codeSegment();
  std::uint16_t es = r.es != 0 ? r.es : codeSegment();
  bool failed;
  asm volatile(
      "pushw %%ds\n\tpushw %%es\n\tmovw %%si, %%ds\n\tmovw %%di, %%es\n\tint $0x21\n\t"
      "movw %%es, %%di\n\tpopw %%es\n\tpopw %%ds"
      : "=@ccc"(failed), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+D"(es)
      : "S"(ds)
      : "memory", "cc");
  r.es = es;
  return !failed;
}

std::uint8_t peekByte(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  const std::uint32_t at = offset;
  asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tmovb %%es:(%2), %0\n\tpopw %%es"
               : "=q"(value)
               : "r"(segment), "r"(at)
               : "memory");
  return value;
}

std::uint16_t peekWord(std::uint16_t segment, std::uint16_t offset) {
  return static_cast<std::uint16_t>(peekByte(segment, offset) |
                                    peekByte(segment, static_cast<std::uint16_t>(offset + 1)) << 8);
}

// The BIOS keyboard function AH (with CX) through the handler KEYFEED chains to; true when it
// answers with the zero flag set.
bool bios(std::uint16_t ax, std::uint16_t cx = 0) {
  bool zero;
  asm volatile("pushfw\n\tlcallw *%[vector]"
               : "=@ccz"(zero), "+a"(ax), "+c"(cx)
               : [vector] "m"(keyfeed_old16)
               : "memory", "cc");
  return zero;
}

bool keyWaiting() { return !bios(0x1100); }

void give(std::uint8_t scan, std::uint8_t ascii) {
  bios(0x0500, static_cast<std::uint16_t>(scan << 8 | ascii));
  ++gState.keys;
}

bool writeAll(std::uint16_t handle, std::uint16_t segment, std::uint16_t offset,
              std::uint16_t size) {
  Registers r;
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = size;
  r.dx = offset;
  r.ds = segment;
  return dos(r) && r.ax == size;
}

// Writes the screen as its owner DOS process, so that the program's file handles stay as
// they are.
bool writeScreen(const std::uint8_t* name) {
  const std::uint8_t mode = peekByte(0x40, 0x49);
  const std::uint16_t video = mode == 7 ? 0xB000 : 0xB800;
  const std::uint16_t start = peekWord(0x40, 0x4E);
  const std::uint8_t page = peekByte(0x40, 0x62);
  const std::uint16_t cursor = peekWord(0x40, static_cast<std::uint16_t>(0x50 + 2 * page));
  const std::uint16_t shape = peekWord(0x40, 0x60);
  const std::uint8_t trailer[5] = {
      static_cast<std::uint8_t>(cursor >> 8), static_cast<std::uint8_t>(cursor),
      static_cast<std::uint8_t>(shape >> 8), static_cast<std::uint8_t>(shape), mode};
  Registers r;
  r.ax = 0x5100;
  dos(r);
  const std::uint16_t programPsp = r.bx;
  r = {};
  r.ax = 0x5000;
  r.bx = codeSegment();
  dos(r);
  r = {};
  r.ax = 0x3C00;
  r.dx = offsetOf(name);
  bool written = dos(r);
  if (written) {
    const std::uint16_t handle = r.ax;
    written = writeAll(handle, video, start, kScreenBytes) &&
              writeAll(handle, codeSegment(), offsetOf(trailer), sizeof trailer);
    r = {};
    r.ax = 0x3E00;
    r.bx = handle;
    written = dos(r) && written;
  }
  r = {};
  r.ax = 0x5000;
  r.bx = programPsp;
  dos(r);
  return written;
}

void dumpScreen(const std::uint8_t* name) {
  if (writeScreen(name))
    ++gState.dumps;
  else
    ++gState.failedDumps;
}

std::size_t lengthOf(const std::uint8_t* text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

// Called from int16_entry.S for a key request outside DOS.
void keyfeed_request() {
  if (keyWaiting()) return;
  for (;;) {
    const std::uint8_t* record = gState.next;
    switch (record[0]) {
      case keyfeed::kKey:
        gState.next += 3;
        give(record[1], record[2]);
        return;
      case keyfeed::kText: {  // never empty; left as soon as its last byte is given
        const std::uint8_t ch = record[2 + gState.textAt++];
        if (gState.textAt == record[1]) {
          gState.next += 2 + record[1];
          gState.textAt = 0;
        }
        give(keyfeed::usScanCode(ch), ch);
        return;
      }
      case keyfeed::kDump:
        gState.next += 2 + lengthOf(record + 1);
        dumpScreen(record + 1);
        break;
      case keyfeed::kBreak:
        ++gState.next;
        asm volatile("int $0x1b" ::: "memory", "cc");
        give(0, 0);
        return;
      default:
        if (gState.hasFinal) give(gState.finalScan, gState.finalAscii);
        return;
    }
  }
}

namespace {

void say(const char* text) {
  writeAll(1, codeSegment(), offsetOf(text),
           static_cast<std::uint16_t>(lengthOf(reinterpret_cast<const std::uint8_t*>(text))));
}

void sayNumber(std::size_t n) {
  char digits[8];
  char* p = digits + sizeof digits;
  *--p = '\0';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0 && p > digits);
  say(p);
}

std::uint32_t vector16() {
  Registers r;
  r.ax = 0x3516;
  dos(r);
  return static_cast<std::uint32_t>(r.es) << 16 | r.bx;
}

// The segment of the resident KEYFEED that INT 16h leads to, or 0.
std::uint16_t residentSegment() {
  const std::uint32_t vector = vector16();
  const std::uint16_t segment = static_cast<std::uint16_t>(vector >> 16);
  if (static_cast<std::uint16_t>(vector) != offsetOf(reinterpret_cast<void*>(&keyfeed_int16)) ||
      segment == codeSegment())
    return 0;
  for (std::size_t i = 0; i < sizeof kSignature; ++i)
    if (peekByte(segment, static_cast<std::uint16_t>(offsetOf(kSignature) + i)) !=
        static_cast<std::uint8_t>(kSignature[i]))
      return 0;
  return segment;
}

template <typename T>
T residentValue(std::uint16_t segment, const T& ours) {
  std::uint8_t bytes[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i)
    bytes[i] = peekByte(segment, static_cast<std::uint16_t>(offsetOf(&ours) + i));
  return __builtin_bit_cast(T, bytes);
}

int uninstall() {
  const std::uint16_t segment = residentSegment();
  if (segment == 0) {
    say("KEYFEED: not installed, or INT 16h was hooked after it\r\n");
    return 1;
  }
  const std::uint32_t old = residentValue(segment, keyfeed_old16);
  const State state = residentValue(segment, gState);
  const bool usedUp = peekByte(segment, offsetOf(state.next)) == keyfeed::kEnd;
  Registers r;
  r.ax = 0x2516;
  r.dx = static_cast<std::uint16_t>(old);
  r.ds = static_cast<std::uint16_t>(old >> 16);
  dos(r);
  r = {};
  r.ax = 0x4900;
  r.es = segment;
  dos(r);
  say("KEYFEED: removed; ");
  sayNumber(state.keys);
  say(" keys given, ");
  sayNumber(state.dumps);
  say(" screens written, ");
  sayNumber(state.failedDumps);
  say(usedUp ? " failed; script used up\r\n" : " failed; script not used up\r\n");
  if (state.failedDumps != 0) return 2;
  return usedUp ? 0 : 3;
}

// Reads the named file into [buffer, buffer + room); false when it cannot be read or fills
// the room, `size` then 0.
bool readScript(const char* name, std::uint8_t* buffer, std::size_t room, std::size_t& size) {
  size = 0;
  Registers r;
  r.ax = 0x3D00;
  r.dx = offsetOf(name);
  if (!dos(r)) return false;
  const std::uint16_t handle = r.ax;
  bool ok = true;
  for (;;) {
    const std::size_t want = room - size < 0x8000 ? room - size : 0x8000;
    r = {};
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = static_cast<std::uint16_t>(want);
    r.dx = offsetOf(buffer + size);
    if (!dos(r)) {
      ok = false;
      break;
    }
    size += r.ax;
    if (r.ax == 0) break;
    if (size == room) {
      ok = false;
      break;
    }
  }
  r = {};
  r.ax = 0x3E00;
  r.bx = handle;
  dos(r);
  return ok;
}

[[noreturn]] void stayResident(const std::uint8_t* end) {
  Registers r;
  r.ax = 0x4900;  // the environment: not needed by a resident copy
  r.es = peekWord(codeSegment(), 0x2C);
  dos(r);
  for (std::uint16_t handle = 0; handle < 5; ++handle) {
    r = {};
    r.ax = 0x3E00;
    r.bx = handle;
    dos(r);
  }
  r = {};
  r.ax = 0x3100;
  r.dx = static_cast<std::uint16_t>((offsetOf(end) + 15u) >> 4);
  dos(r);
  __builtin_unreachable();
}

int install(const char* name) {
  if (residentSegment() != 0) {
    say("KEYFEED: already installed\r\n");
    return 1;
  }
  std::uint32_t sp;
  asm("movl %%esp, %0" : "=r"(sp));
  auto* const buffer = reinterpret_cast<std::uint8_t*>(__bss_end);
  const std::size_t room = sp - offsetOf(__bss_end) - kStackRoom;
  std::size_t size = 0;
  if (!readScript(name, buffer, room - 1, size)) {
    say("KEYFEED: cannot read the script ");
    say(name);
    say(", or it is too long\r\n");
    return 1;
  }
  const keyfeed::Compiled compiled = keyfeed::compileScript(buffer, size, buffer);
  if (compiled.error != nullptr) {
    say("KEYFEED: ");
    say(name);
    say(" line ");
    sayNumber(compiled.errorLine);
    say(": ");
    say(compiled.error);
    say("\r\n");
    return 1;
  }
  gState.next = buffer;
  gState.hasFinal = compiled.hasFinal;
  gState.finalScan = compiled.finalScan;
  gState.finalAscii = compiled.finalAscii;

  Registers r;
  r.ax = 0x3400;
  dos(r);
  keyfeed_indos = static_cast<std::uint32_t>(r.es) << 16 | r.bx;
  keyfeed_old16 = vector16();
  r = {};
  r.ax = 0x2516;
  r.dx = offsetOf(reinterpret_cast<void*>(&keyfeed_int16));
  dos(r);
  say("KEYFEED: installed\r\n");
  stayResident(buffer + compiled.size);
}

}  // namespace

int com_main() {
  const std::size_t length = com_psp_tail[0] < 127 ? com_psp_tail[0] : 127;
  char* tail = reinterpret_cast<char*>(com_psp_tail + 1);
  tail[length] = '\0';
  char* const tailEnd = tail + length;
  while (*tail == ' ' || *tail == '\t') ++tail;
  char* end = tail;
  while (*end != '\0' && *end != ' ' && *end != '\t') ++end;
  *end = '\0';
  const char option = tail[0] == '/' || tail[0] == '-' ? static_cast<char>(tail[1] | 0x20) : 0;
  if (option == 'u' && tail[2] == '\0') return uninstall();
  if (option == 'd' && tail[2] == '\0') {
    char* name = end + (end < tailEnd ? 1 : 0);
    while (*name == ' ' || *name == '\t') ++name;
    char* nameEnd = name;
    while (*nameEnd != '\0' && *nameEnd != ' ' && *nameEnd != '\t') ++nameEnd;
    *nameEnd = '\0';
    if (*name != '\0') {
      if (writeScreen(reinterpret_cast<const std::uint8_t*>(name))) return 0;
      say("KEYFEED: cannot write the screen to ");
      say(name);
      say("\r\n");
      return 1;
    }
  } else if (option == 0 && *tail != '\0') {
    return install(tail);
  }
  say("Usage: KEYFEED script-file | KEYFEED /U | KEYFEED /D file\r\n");
  return 1;
}
