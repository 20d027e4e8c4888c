// FAILCALL.COM: runs a DOS program with an INT 21h hook that counts the file calls it makes
// (39h to 47h, 4Eh, 4Fh, 56h, 57h, 5Ah to 5Ch, 68h, 6Ch: those on names and on handles) and
// fails one of them, so that a test can fail every call of a run in turn:
//
//   FAILCALL report n action program [arguments]
//
//   n        the call to fail, from 1; 0 fails none and lists every call in the report
//   action   a DOS error number: the call returns CF set and AX = the number without
//            reaching DOS; S: a write (40h) of two bytes or more reaches DOS for half its
//            bytes and returns what DOS wrote, a short write as DOS gives one on a full disk;
//            F: a write returns CF clear and AX = 0, nothing written, as on a disk with no
//            room left; W, R: a critical error as DOS raises one (write-protected disk, drive
//            not ready): the program's INT 24h handler is called and its answer taken: fail
//            gives CF set and AX = 53h, with the critical error as the extended error that
//            59h gives next; retry passes the call on to DOS; ignore returns CF clear;
//            B: Ctrl+Break as the BIOS and DOS raise it, INT 1Bh and then INT 23h, the call
//            going on to DOS when the program's handler returns
//   program  the full name of the .EXE or .COM, run with the arguments (standard handles and
//            environment inherited)
//
// The report file, written once the program has ended and the hook is gone: "calls K", then
// "failed n F AL" for the call failed (with " answer A" for W and R, the handler's AL), or
// "missed n" when the run made fewer calls or the call was no write for S or F, and with
// n = 0 a line for each call (at most kRecords of them):
// "n FN AL BX CX name ok AX" or "... error AX", FN and the rest in hex, name the file named by
// the call or, for a handle, the one its open named ("-" when none: an inherited handle).
//
// Exit codes: the program's own; 250 when the arguments are wrong or the program cannot be
// run, with a line on standard output saying why.
#include <cstddef>
#include <cstdint>

#include "com_calls.h"
#include "com_int21_hook.h"

extern "C" {
extern unsigned char com_psp_tail[128];
void failcall_int21();
void failcall_request();
int com_main();

// The stack pointer across EXEC (exec).
volatile std::uint32_t failcall_saved_esp;
}

namespace {

using namespace com;

constexpr int kExitUsage = 250;
constexpr std::size_t kNameRoom = 48;
constexpr std::size_t kRecords = 400;
constexpr std::size_t kHandles = 40;

struct Record {
  std::uint8_t function, al;
  std::uint16_t bx, cx, result;
  bool carry;
  char name[kNameRoom];
};

Record gRecords[kRecords];
char gHandleNames[kHandles][kNameRoom];
std::uint32_t gCalls = 0;
std::uint32_t gFailAt = 0;
std::uint16_t gError = 0;          // the DOS error number to give, or 0 for a write action
char gAction = 0;                  // 'S', 'F', 'W', 'R', 'B' or 0
std::uint16_t gExtendedError = 0;  // what 59h gives after a failed critical error; 0: DOS's
int gCriticalAnswer = -1;          // what the program's INT 24h handler answered

// The device header that BP:SI points to for INT 24h: a block device.
const std::uint8_t kDeviceHeader[18] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
bool gFailed = false;
Record gBeyond;  // the calls after the kRecords-th are counted, not kept

void copyFar(char (&into)[kNameRoom], std::uint16_t segment, std::uint16_t offset) {
  std::size_t i = 0;
  for (; i + 1 < kNameRoom; ++i) {
    const char c = static_cast<char>(peekByte(segment, static_cast<std::uint16_t>(offset + i)));
    if (c == '\0' || c == ' ') break;
    into[i] = c;
  }
  into[i] = '\0';
}

void copyNear(char (&into)[kNameRoom], const char* from) {
  std::size_t i = 0;
  for (; from[i] != '\0' && i + 1 < kNameRoom; ++i) into[i] = from[i];
  into[i] = '\0';
}

bool namesAFile(std::uint8_t function) {
  switch (function) {
    case 0x39:
    case 0x3A:
    case 0x3B:
    case 0x3C:
    case 0x3D:
    case 0x41:
    case 0x43:
    case 0x4E:
    case 0x56:
    case 0x5A:
    case 0x5B:
    case 0x6C:
      return true;
    default:
      return false;
  }
}

bool opensAHandle(std::uint8_t function) {
  return function == 0x3C || function == 0x3D || function == 0x5A || function == 0x5B ||
         function == 0x6C;
}

bool takesAHandle(std::uint8_t function) {
  switch (function) {
    case 0x3E:
    case 0x3F:
    case 0x40:
    case 0x42:
    case 0x44:
    case 0x45:
    case 0x46:
    case 0x57:
    case 0x5C:
    case 0x68:
      return true;
    default:
      return false;
  }
}

Registers callersRegisters() { return registersIn(com_hook_frame); }

void answer(const Registers& r, bool failed) { answerIn(com_hook_frame, r, failed); }

// The program's INT 24h handler for critical error `code` on drive C: in a call that writes
// or not; returns its answer in AL (0 ignore, 1 retry, 2 abort, 3 fail).
std::uint8_t raiseCriticalError(bool writing, std::uint8_t code) {
  constexpr std::uint8_t kDataArea = 3 << 1, kFailRetryIgnoreAllowed = 0x38;
  std::uint32_t eax =
      static_cast<std::uint32_t>(kDataArea | kFailRetryIgnoreAllowed | (writing ? 1 : 0)) << 8 | 2;
  std::uint32_t edi = code, esi = offsetOf(kDeviceHeader);
  asm volatile(
      "pushl %%ebp\n\tpushw %%ds\n\tpushw %%es\n\tmovw %%cs, %%bp\n\t"
      "int $0x24\n\tpopw %%es\n\tpopw %%ds\n\tpopl %%ebp\n\tcld"
      : "+a"(eax), "+D"(edi), "+S"(esi)
      :
      : "ebx", "ecx", "edx", "memory", "cc");
  return static_cast<std::uint8_t>(eax);
}

void raiseBreak() {
  asm volatile(
      "pushl %%ebp\n\tpushw %%ds\n\tpushw %%es\n\tint $0x1b\n\tint $0x23\n\t"
      "popw %%es\n\tpopw %%ds\n\tpopl %%ebp\n\tcld"
      :
      :
      : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}

bool writes(std::uint8_t function) {
  return function == 0x40 || function == 0x3C || function == 0x41 || function == 0x56 ||
         function == 0x39 || function == 0x3A || function == 0x5A || function == 0x5B ||
         function == 0x68 || function == 0x6C || function == 0x3E;
}

// The call as the caller made it, to DOS, or failed as the action says when it is the one;
// the caller's answer in com_hook_frame. Returns whether the action was taken.
bool perform(Registers r) {
  const std::uint8_t function = static_cast<std::uint8_t>(r.ax >> 8);
  if (gCalls == gFailAt) {
    if (gError != 0) {
      answer(r, true);
      com_hook_frame.ax = gError;
      return true;
    }
    if (gAction == 'W' || gAction == 'R') {
      const std::uint8_t code = gAction == 'W' ? 0 : 2;
      const std::uint8_t answered = raiseCriticalError(writes(function), code);
      gCriticalAnswer = answered;
      if (answered == 0) {
        answer(r, false);
        com_hook_frame.ax = 0;
        return true;
      }
      if (answered != 1) {
        constexpr std::uint16_t kFailedOnCriticalError = 0x53, kFirstCritical = 19;
        answer(r, true);
        com_hook_frame.ax = kFailedOnCriticalError;
        gExtendedError = kFirstCritical + code;
        return true;
      }
      const bool ok = chainToDos(r);
      answer(r, !ok);
      return true;
    }
    if (gAction == 'B') {
      raiseBreak();
      const bool ok = chainToDos(r);
      answer(r, !ok);
      return true;
    }
    if (function == 0x40 && gAction == 'F') {
      answer(r, false);
      com_hook_frame.ax = 0;
      return true;
    }
    if (function == 0x40 && gAction == 'S' && r.cx >= 2) {
      r.cx = static_cast<std::uint16_t>(r.cx / 2);
      const bool ok = chainToDos(r);
      answer(r, !ok);
      return true;
    }
  }
  const bool ok = chainToDos(r);
  answer(r, !ok);
  return false;
}

// Keeps the names of the handles that the calls opened, closed or duplicated.
void followHandles(const Record& call) {
  if (call.carry) return;
  const std::uint16_t ax = call.result;
  if (opensAHandle(call.function) && ax < kHandles) copyNear(gHandleNames[ax], call.name);
  if (call.function == 0x3E && call.bx < kHandles) gHandleNames[call.bx][0] = '\0';
  if ((call.function == 0x45 || call.function == 0x46) && call.bx < kHandles) {
    const std::uint16_t to = call.function == 0x45 ? ax : call.cx;
    if (to < kHandles) copyNear(gHandleNames[to], gHandleNames[call.bx]);
  }
}

}  // namespace

// Called from int21_entry.S for the functions it hands over.
void failcall_request() {
  const Registers r = callersRegisters();
  if (static_cast<std::uint8_t>(r.ax >> 8) == 0x59) {  // not counted: it asks about the last
    if (gExtendedError == 0) {
      Registers call = r;
      const bool ok = chainToDos(call);
      return answer(call, !ok);
    }
    Registers extended = r;
    extended.ax = gExtendedError;
    extended.bx = 0x0B04;  // class: media; action: abort
    extended.cx = 0x0200;  // locus: block device
    return answer(extended, false);
  }
  gExtendedError = 0;
  ++gCalls;
  Record& call = gCalls <= kRecords ? gRecords[gCalls - 1] : gBeyond;
  call.function = static_cast<std::uint8_t>(r.ax >> 8);
  call.al = static_cast<std::uint8_t>(r.ax);
  call.bx = r.bx;
  call.cx = r.cx;
  call.name[0] = '\0';
  if (namesAFile(call.function))
    copyFar(call.name, r.ds, call.function == 0x6C ? r.si : r.dx);
  else if (takesAHandle(call.function) && r.bx < kHandles)
    copyNear(call.name, gHandleNames[r.bx]);
  if (perform(r)) gFailed = true;
  call.result = com_hook_frame.ax;
  call.carry = (com_hook_frame.carry & 1) != 0;
  followHandles(call);
}

namespace {

// The text of the report, put together in memory and written at once.
char gReport[2048];
std::size_t gReportUsed = 0;

void put(const char* text) {
  for (std::size_t i = 0; text[i] != '\0' && gReportUsed < sizeof gReport; ++i)
    gReport[gReportUsed++] = text[i];
}

void putNumber(std::uint32_t n) {
  char digits[11];
  char* p = digits + sizeof digits;
  *--p = '\0';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  put(p);
}

void putHex(std::uint16_t value, int digits) {
  char text[5];
  for (int i = 0; i < digits; ++i)
    text[i] = "0123456789ABCDEF"[(value >> (4 * (digits - 1 - i))) & 15];
  text[digits] = '\0';
  put(text);
}

// Writes the report so far to `handle` and empties it; false when DOS could not.
bool flushReport(std::uint16_t handle) {
  Registers r;
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = static_cast<std::uint16_t>(gReportUsed);
  r.dx = offsetOf(gReport);
  const bool written = dosInOurSegments(r) && r.ax == gReportUsed;
  gReportUsed = 0;
  return written;
}

void putCall(std::uint32_t n, const Record& call) {
  putNumber(n);
  put(" ");
  putHex(call.function, 2);
  put(" ");
  putHex(call.al, 2);
  put(" ");
  putHex(call.bx, 4);
  put(" ");
  putHex(call.cx, 4);
  put(" ");
  put(call.name[0] != '\0' ? call.name : "-");
  put(call.carry ? " error " : " ok ");
  putHex(call.result, 4);
  put("\r\n");
}

bool writeReport(const char* file) {
  Registers r;
  r.ax = 0x3C00;
  r.dx = offsetOf(file);
  if (!dosInOurSegments(r)) return false;
  const std::uint16_t handle = r.ax;
  put("calls ");
  putNumber(gCalls);
  put("\r\n");
  if (gFailAt != 0) {
    put(gFailed ? "failed " : "missed ");
    putNumber(gFailAt);
    if (gFailed) {
      put(" ");
      putHex(gRecords[gFailAt <= kRecords ? gFailAt - 1 : 0].function, 2);
      put(" ");
      putHex(gRecords[gFailAt <= kRecords ? gFailAt - 1 : 0].al, 2);
      if (gCriticalAnswer >= 0) {
        put(" answer ");
        putNumber(static_cast<std::uint32_t>(gCriticalAnswer));
      }
    }
    put("\r\n");
  }
  bool written = flushReport(handle);
  for (std::uint32_t n = 1; gFailAt == 0 && n <= gCalls && n <= kRecords; ++n) {
    putCall(n, gRecords[n - 1]);
    if (gReportUsed > sizeof gReport - 128) written = flushReport(handle) && written;
  }
  written = flushReport(handle) && written;
  r = {};
  r.ax = 0x3E00;
  r.bx = handle;
  return dosInOurSegments(r) && written;
}

// The next word of `text` from `at`, ended by a NUL in place; nullptr when none is left.
char* nextWord(char*& at) {
  while (*at == ' ' || *at == '\t') ++at;
  if (*at == '\0') return nullptr;
  char* const word = at;
  while (*at != '\0' && *at != ' ' && *at != '\t') ++at;
  if (*at != '\0') *at++ = '\0';
  return word;
}

bool readNumber(const char* text, std::uint32_t& n) {
  n = 0;
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
    n = n * 10 + static_cast<std::uint32_t>(*text - '0');
  }
  return true;
}

struct ExecBlock {
  std::uint16_t environment;  // 0: a copy of ours
  std::uint16_t tailOffset, tailSegment;
  std::uint16_t fcb1Offset, fcb1Segment, fcb2Offset, fcb2Segment;
};
ExecBlock gExec;
unsigned char gChildTail[128];

// Runs the program through the DOS found at installation, so that the hook sees the
// program's calls and not this one. EXEC keeps no register but CS:IP on every DOS: the stack
// and the segments come back from memory. False when DOS could not start the program.
bool exec(const char* program) {
  bool failed;
  std::uint32_t eax = 0x4B00, ebx = offsetOf(&gExec), edx = offsetOf(program);
  asm volatile(
      "pushl %%ebp\n\tpushw %%ds\n\tpushw %%es\n\t"
      "movl %%esp, %%cs:failcall_saved_esp\n\t"
      "pushfw\n\tlcallw *%%cs:com_hook_old21\n\t"
      "cli\n\tmovw %%cs, %%bp\n\tmovw %%bp, %%ss\n\tmovl %%cs:failcall_saved_esp, %%esp\n\tsti\n\t"
      "popw %%es\n\tpopw %%ds\n\tpopl %%ebp\n\tcld"
      : "=@ccc"(failed), "+a"(eax), "+b"(ebx), "+d"(edx)
      :
      : "ecx", "esi", "edi", "memory", "cc");
  return !failed;
}

std::uint8_t childExitCode() {
  Registers r;
  r.ax = 0x4D00;
  dos(r);
  return static_cast<std::uint8_t>(r.ax);
}

int usage(const char* why) {
  say("FAILCALL: ");
  say(why);
  say("\r\n");
  return kExitUsage;
}

}  // namespace

int com_main() {
  char* at = commandTail(com_psp_tail);
  char* const report = nextWord(at);
  char* const nth = nextWord(at);
  char* const action = nextWord(at);
  char* const program = nextWord(at);
  if (program == nullptr || !readNumber(nth, gFailAt))
    return usage("usage: FAILCALL report n action program [arguments]");
  std::uint32_t error = 0;
  const char a = action[0];
  if ((a == 'S' || a == 'F' || a == 'W' || a == 'R' || a == 'B') && action[1] == '\0')
    gAction = a;
  else if (readNumber(action, error) && error > 0 && error < 0x100)
    gError = static_cast<std::uint16_t>(error);
  else
    return usage("the action is a DOS error number, S, F, W, R or B");

  // The rest of the tail, from the program's arguments on, as the program's own tail.
  while (*at == ' ' || *at == '\t') ++at;
  std::size_t length = 0;
  gChildTail[1 + length++] = ' ';
  while (at[length - 1] != '\0' && length < 125) {
    gChildTail[1 + length] = static_cast<unsigned char>(at[length - 1]);
    ++length;
  }
  gChildTail[0] = static_cast<unsigned char>(length);
  gChildTail[1 + length] = '\r';

  // A .COM owns all memory; the program gets what lies beyond this one's 64 KiB.
  Registers r;
  r.ax = 0x4A00;
  r.bx = 0x1000;
  r.es = codeSegment();
  if (!dos(r)) return usage("cannot free the memory for the program");
  gExec.tailOffset = offsetOf(gChildTail);
  gExec.tailSegment = codeSegment();
  gExec.fcb1Offset = 0x5C;
  gExec.fcb1Segment = codeSegment();
  gExec.fcb2Offset = 0x6C;
  gExec.fcb2Segment = codeSegment();

  com_hook_old21 = vector(0x21);
  setVector(0x21, farPointer(codeSegment(), &failcall_int21));
  const bool ran = exec(program);
  setVector(0x21, com_hook_old21);
  if (!ran) return usage("cannot run the program");
  const std::uint8_t code = childExitCode();
  if (!writeReport(report)) return usage("cannot write the report");
  return code;
}
