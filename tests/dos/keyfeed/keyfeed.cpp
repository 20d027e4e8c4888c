// KEYFEED.COM: feeds a DOS program the keys and mouse clicks of a script, one at a time,
// through INT 16h and INT 33h, and copies the text screen to a file at the script's dump items
// (script_format.h).
//
//   KEYFEED script-file   checks and loads the script, hooks INT 16h and INT 33h and stays
//                         resident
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
// As the mouse driver KEYFEED has two buttons and a wheel and draws no pointer, so that the
// screen holds only what the program drew, and the pointer moves only with the script. It
// answers reset (0000h), show and hide (0001h, 0002h: a counter), the position, buttons and
// wheel counter (0003h: BH signed, positive down, cleared when read), a button's presses
// (0005h, BX 0 the left one, any other none; cleared when read) and the wheel extension's
// check (0011h); other functions go to the driver that was there before.
//
// Exit codes: 0 done (for /U: the script used up, every dump written); 1 not done (a bad
// script, already installed, nothing to remove); 2 (/U) a dump could not be written;
// 3 (/U) the program ended before the script did.
//
// The whole .COM stays resident (a few KiB plus the script), without its environment.
#include <cstddef>
#include <cstdint>

#include "com_calls.h"
#include "script_format.h"

extern "C" {
extern unsigned char com_psp_tail[128];
extern char __bss_end[];
void keyfeed_int16();
void keyfeed_request();
void keyfeed_int33();

// The registers as PUSHAL leaves them.
struct PushedRegisters {
  std::uint32_t edi, esi, ebp, esp, ebx, edx, ecx, eax;
};
bool keyfeed_mouse(PushedRegisters* registers);
int com_main();

// Used by int16_entry.S and int33_entry.S; far pointers as offset, segment.
volatile std::uint32_t keyfeed_old16;
volatile std::uint32_t keyfeed_old33;
volatile std::uint32_t keyfeed_indos;
volatile std::uint8_t keyfeed_busy;
}

namespace {

using namespace com;

constexpr char kSignature[] = "KEYFEED resident";
constexpr std::uint16_t kScreenBytes = 80 * 25 * 2;
constexpr std::size_t kStackRoom = 2048;  // kept free below the stack while loading

// The mouse as the driver reports it, in the driver's 640 x 200 points.
struct Mouse {
  std::uint16_t x = 320, y = 100;  // where a reset puts the pointer
  std::uint16_t presses = 0, pressX = 0, pressY = 0;
  std::int8_t wheel = 0;  // notches not yet read; negative up
  std::int16_t shown = -1;
  // A press or notch was read: the next key request still gets no item.
  bool settling = false;

  bool unread() const { return presses != 0 || wheel != 0; }
};

struct State {
  const std::uint8_t* next = nullptr;  // the record to give next
  std::uint8_t textAt = 0;             // bytes of the current text record given
  bool hasFinal = false;
  std::uint8_t finalScan = 0, finalAscii = 0;
  std::uint16_t keys = 0, mouseEvents = 0, dumps = 0, failedDumps = 0;
  Mouse mouse;
};
State gState;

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

void pointAt(const std::uint8_t* cell) {
  gState.mouse.x = static_cast<std::uint16_t>(cell[0] * 8);
  gState.mouse.y = static_cast<std::uint16_t>(cell[1] * 8);
  ++gState.mouseEvents;
}

void setLow16(std::uint32_t& reg, std::uint16_t value) { reg = (reg & 0xFFFF0000u) | value; }

}  // namespace

// Called from int33_entry.S for every INT 33h call; false for the functions left to the
// driver before KEYFEED.
bool keyfeed_mouse(PushedRegisters* r) {
  Mouse& mouse = gState.mouse;
  const auto wheelByte = static_cast<std::uint8_t>(mouse.wheel);
  switch (static_cast<std::uint16_t>(r->eax)) {
    case 0x0000:
      mouse = Mouse{};
      setLow16(r->eax, 0xFFFF);
      setLow16(r->ebx, 2);
      return true;
    case 0x0001:
      if (mouse.shown < 0) ++mouse.shown;
      return true;
    case 0x0002:
      --mouse.shown;
      return true;
    case 0x0003:  // the buttons are up: a click is a press and its release
      setLow16(r->ebx, static_cast<std::uint16_t>(wheelByte << 8));
      setLow16(r->ecx, mouse.x);
      setLow16(r->edx, mouse.y);
      if (mouse.wheel != 0) mouse.settling = true;
      mouse.wheel = 0;
      return true;
    case 0x0005:  // the right button is never pressed
      setLow16(r->eax, static_cast<std::uint16_t>(wheelByte << 8));
      if (static_cast<std::uint16_t>(r->ebx) == 0) {
        setLow16(r->ebx, mouse.presses);
        setLow16(r->ecx, mouse.pressX);
        setLow16(r->edx, mouse.pressY);
        if (mouse.presses != 0) mouse.settling = true;
        mouse.presses = 0;
      } else {
        setLow16(r->ebx, 0);
        setLow16(r->ecx, 0);
        setLow16(r->edx, 0);
      }
      return true;
    case 0x0011:
      setLow16(r->eax, 0x574D);
      setLow16(r->ebx, 0);
      setLow16(r->ecx, 1);
      return true;
    default:
      return false;
  }
}

// Called from int16_entry.S for a key request outside DOS.
void keyfeed_request() {
  if (keyWaiting()) return;
  Mouse& mouse = gState.mouse;
  if (mouse.unread()) return;
  if (mouse.settling) {
    mouse.settling = false;
    return;
  }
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
        gState.next += 2 + lengthOf(reinterpret_cast<const char*>(record + 1));
        dumpScreen(record + 1);
        break;
      case keyfeed::kBreak:
        ++gState.next;
        asm volatile("int $0x1b" ::: "memory", "cc");
        give(0, 0);
        return;
      case keyfeed::kClick:
        gState.next += 3;
        pointAt(record + 1);
        ++mouse.presses;
        mouse.pressX = mouse.x;
        mouse.pressY = mouse.y;
        return;
      case keyfeed::kWheel:
        gState.next += 4;
        pointAt(record + 1);
        mouse.wheel = static_cast<std::int8_t>(mouse.wheel + static_cast<std::int8_t>(record[3]));
        return;
      default:
        if (gState.hasFinal) give(gState.finalScan, gState.finalAscii);
        return;
    }
  }
}

namespace {

// The segment of the resident KEYFEED that INT 16h and INT 33h lead to, or 0.
std::uint16_t residentSegment() {
  const std::uint32_t keyboard = vector(0x16);
  const std::uint16_t segment = static_cast<std::uint16_t>(keyboard >> 16);
  if (keyboard != farPointer(segment, &keyfeed_int16) ||
      vector(0x33) != farPointer(segment, &keyfeed_int33) || segment == codeSegment())
    return 0;
  return sameAt(segment, kSignature, sizeof kSignature) ? segment : 0;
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
    say("KEYFEED: not installed, or INT 16h or INT 33h was hooked after it\r\n");
    return 1;
  }
  const State state = residentValue(segment, gState);
  const bool usedUp =
      peekByte(segment, offsetOf(state.next)) == keyfeed::kEnd && !state.mouse.unread();
  setVector(0x16, residentValue(segment, keyfeed_old16));
  setVector(0x33, residentValue(segment, keyfeed_old33));
  Registers r;
  r.ax = 0x4900;
  r.es = segment;
  dos(r);
  say("KEYFEED: removed; ");
  sayNumber(state.keys);
  say(" keys, ");
  sayNumber(state.mouseEvents);
  say(" mouse events given, ");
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
  keyfeed_old16 = vector(0x16);
  keyfeed_old33 = vector(0x33);
  setVector(0x16, farPointer(codeSegment(), &keyfeed_int16));
  setVector(0x33, farPointer(codeSegment(), &keyfeed_int33));
  say("KEYFEED: installed\r\n");
  stayResident(buffer + compiled.size, 0);
}

}  // namespace

int com_main() {
  char* tail = commandTail(com_psp_tail);
  char* const tailEnd = tail + lengthOf(tail);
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
