// ROATTR.COM: keeps the read-only attribute for DOS programs tested in DOSBox, which keeps none
// (on a mounted folder or a FAT image INT 21h 4301h sets nothing, 4300h never reports the bit,
// and read-only files are deleted and rewritten). It hooks INT 21h and stays resident:
//
//   4301h         records or clears the bit for the file (passed on to DOS for the others)
//   4300h         passed on; the bit added for a recorded file
//   41h           a recorded file: refused
//   3Dh, 6Ch      a recorded file opened for writing or read/write, or replaced: refused
//   3Ch, 6Ch      creating over a recorded file: refused; over a directory too (DOSBox 0.74
//                 answers 2 there, where DOS refuses)
//   4Eh, 4Fh      passed on; the bit added in the DTA for a recorded file found
//   56h           a recorded file renamed: its record takes the new name
//
// A refused call returns CF set and AX = 5 (access denied), as DOS's own refusal, without
// reaching DOS. Files are recorded by their full name from 60h (TRUENAME: drive, directory,
// capitals), so any spelling of a name relative to the current drive and directory finds it.
// Since a recorded file cannot be deleted or created over, no record outlives its file (the
// FCB functions, which no program of ours calls, are not watched).
//
//   ROATTR [name...]   installs ROATTR (or finds it installed) and makes the named files,
//                      which must exist, read-only
//
// Exit codes: 0 done; 1 a name is not a file, or the table of read-only files is full.
#include <cstddef>
#include <cstdint>

#include "com_calls.h"
#include "com_int21_hook.h"

extern "C" {
extern unsigned char com_psp_tail[128];
extern char __bss_end[];
void roattr_int21();
void roattr_request();
int com_main();
}

namespace {

using namespace com;

constexpr char kSignature[] = "ROATTR resident";
constexpr std::uint16_t kAccessDenied = 5;
constexpr std::uint16_t kNotEnoughMemory = 8;
constexpr std::uint16_t kReadOnly = 0x01;
constexpr std::uint16_t kDirectory = 0x10;
constexpr std::size_t kNameRoom = 128;  // what 60h may write
constexpr std::size_t kEntries = 32;

char gReadOnly[kEntries][kNameRoom];  // full names; an empty one is a free entry


// The full name of the name at segment:offset, in `into`; false when DOS cannot make one.
bool fullName(std::uint16_t segment, std::uint16_t offset, char (&into)[kNameRoom]) {
  Registers r;
  r.ax = 0x6000;
  r.si = offset;
  r.ds = segment;
  r.di = offsetOf(into);
  r.es = codeSegment();
  into[0] = '\0';
  return chainToDos(r) && into[0] != '\0';
}

bool sameName(const char* a, const char* b) {
  std::size_t i = 0;
  while (a[i] != '\0' && a[i] == b[i]) ++i;
  return a[i] == b[i];
}

void copyName(char* to, const char* from) {
  std::size_t i = 0;
  for (; from[i] != '\0' && i + 1 < kNameRoom; ++i) to[i] = from[i];
  to[i] = '\0';
}

// The entry recording `name`, or -1.
int entryOf(const char* name) {
  for (std::size_t i = 0; i < kEntries; ++i)
    if (gReadOnly[i][0] != '\0' && sameName(gReadOnly[i], name)) return static_cast<int>(i);
  return -1;
}

int freeEntry() {
  for (std::size_t i = 0; i < kEntries; ++i)
    if (gReadOnly[i][0] == '\0') return static_cast<int>(i);
  return -1;
}

// The attributes DOS gives the file at segment:offset, or -1 when it finds none.
int attributesAt(std::uint16_t segment, std::uint16_t offset) {
  Registers r;
  r.ax = 0x4300;
  r.dx = offset;
  r.ds = segment;
  return chainToDos(r) ? r.cx : -1;
}

Registers callersRegisters() { return registersIn(com_hook_frame); }

void answer(const Registers& r, bool failed) { answerIn(com_hook_frame, r, failed); }

void refuse(std::uint16_t error) {
  com_hook_frame.ax = error;
  com_hook_frame.carry = 1;
}

// The call as the caller made it, to DOS; DOS's answer goes back.
void passOn(Registers r) {
  const bool ok = chainToDos(r);
  answer(r, !ok);
}

// The caller's file, by the name at DS:`offset`: its full name and whether it is recorded.
struct Named {
  char name[kNameRoom];
  bool known = false;
  int entry = -1;
};

void find(Named& file, std::uint16_t offset) {
  file.known = fullName(com_hook_frame.ds, offset, file.name);
  file.entry = file.known ? entryOf(file.name) : -1;
}

Named gFirst, gSecond;  // kept off ROATTR's 1 KiB stack

// A search's directory (its pattern's full name up to the last backslash, included), kept by
// the DTA it runs in, as 4Fh names no directory.
struct Search {
  std::uint32_t dta = 0;  // segment:offset; 0: a free entry
  char directory[kNameRoom];
};
constexpr std::size_t kSearches = 8;
Search gSearches[kSearches];
std::size_t gNextSearch = 0;  // the entry a new search takes when none has its DTA

std::uint32_t currentDta() {
  Registers r;
  r.ax = 0x2F00;
  chainToDos(r);
  return static_cast<std::uint32_t>(r.es) << 16 | r.bx;
}

Search* searchOf(std::uint32_t dta) {
  for (Search& search : gSearches)
    if (search.dta == dta) return &search;
  return nullptr;
}

// Sets the read-only bit in the DTA's entry (attribute at 15h, name at 1Eh) when its file is
// recorded.
void markFound(const Search& search) {
  constexpr std::uint16_t kAttribute = 0x15, kName = 0x1E, kNameBytes = 13;
  const std::uint16_t segment = static_cast<std::uint16_t>(search.dta >> 16);
  const std::uint16_t offset = static_cast<std::uint16_t>(search.dta);
  char full[kNameRoom];
  std::size_t n = 0;
  for (; search.directory[n] != '\0'; ++n) full[n] = search.directory[n];
  for (std::uint16_t i = 0; i < kNameBytes && n + 1 < kNameRoom; ++i) {
    const char c =
        static_cast<char>(peekByte(segment, static_cast<std::uint16_t>(offset + kName + i)));
    if (c == '\0') break;
    full[n++] = c;
  }
  full[n] = '\0';
  if (entryOf(full) < 0) return;
  const std::uint16_t at = static_cast<std::uint16_t>(offset + kAttribute);
  pokeByte(segment, at, static_cast<std::uint8_t>(peekByte(segment, at) | kReadOnly));
}

void findFirst(const Registers& r) {
  find(gFirst, r.dx);
  Registers call = r;
  if (!chainToDos(call)) return answer(call, true);
  const std::uint32_t dta = currentDta();
  Search* search = searchOf(dta);
  if (search == nullptr) {
    search = &gSearches[gNextSearch];
    gNextSearch = (gNextSearch + 1) % kSearches;
  }
  search->dta = dta;
  search->directory[0] = '\0';
  if (gFirst.known) {
    std::size_t end = 0;
    for (std::size_t i = 0; gFirst.name[i] != '\0'; ++i)
      if (gFirst.name[i] == '\\') end = i + 1;
    copyName(search->directory, gFirst.name);
    search->directory[end] = '\0';
    markFound(*search);
  }
  answer(call, false);
}

void findNext(const Registers& r) {
  Registers call = r;
  if (!chainToDos(call)) return answer(call, true);
  if (const Search* search = searchOf(currentDta());
      search != nullptr && search->directory[0] != '\0')
    markFound(*search);
  answer(call, false);
}

void setAttributes(const Registers& r) {
  find(gFirst, r.dx);
  if (!gFirst.known || attributesAt(r.ds, r.dx) < 0) return passOn(r);
  const bool readOnly = (r.cx & kReadOnly) != 0;
  const int entry = gFirst.entry >= 0 || !readOnly ? gFirst.entry : freeEntry();
  if (entry < 0 && readOnly) return refuse(kNotEnoughMemory);
  Registers call = r;
  if (!chainToDos(call)) return answer(call, true);
  if (readOnly)
    copyName(gReadOnly[entry], gFirst.name);
  else if (entry >= 0)
    gReadOnly[entry][0] = '\0';
  answer(call, false);
}

void getAttributes(const Registers& r) {
  find(gFirst, r.dx);
  Registers call = r;
  if (!chainToDos(call)) return answer(call, true);
  if (gFirst.entry >= 0) call.cx |= kReadOnly;
  answer(call, false);
}

// 3Ch, and 6Ch with `replacing`: a recorded file or a directory is not created over.
void create(const Registers& r, std::uint16_t nameOffset) {
  find(gFirst, nameOffset);
  const int attributes = attributesAt(r.ds, nameOffset);
  if (gFirst.entry >= 0 || (attributes >= 0 && (attributes & kDirectory) != 0))
    return refuse(kAccessDenied);
  passOn(r);
}

void open(const Registers& r, std::uint8_t accessMode, std::uint16_t nameOffset) {
  find(gFirst, nameOffset);
  if (gFirst.entry >= 0 && (accessMode & 7) != 0) return refuse(kAccessDenied);
  passOn(r);
}

void extendedOpen(const Registers& r) {
  constexpr std::uint8_t kOpenIfThere = 1, kReplaceIfThere = 2;
  const std::uint8_t ifThere = r.dx & 0x0F;
  if (ifThere == kReplaceIfThere) return create(r, r.si);
  if (ifThere == kOpenIfThere) return open(r, static_cast<std::uint8_t>(r.bx), r.si);
  passOn(r);
}

void rename(const Registers& r) {
  find(gFirst, r.dx);
  const bool newKnown = fullName(r.es, r.di, gSecond.name);
  Registers call = r;
  if (!chainToDos(call)) return answer(call, true);
  if (gFirst.entry >= 0) {
    if (newKnown)
      copyName(gReadOnly[gFirst.entry], gSecond.name);
    else
      gReadOnly[gFirst.entry][0] = '\0';
  }
  answer(call, false);
}

}  // namespace

// Called from int21_entry.S for the functions it hands over.
void roattr_request() {
  const Registers r = callersRegisters();
  const std::uint8_t function = static_cast<std::uint8_t>(r.ax >> 8);
  const std::uint8_t al = static_cast<std::uint8_t>(r.ax);
  switch (function) {
    case 0x3C:
      return create(r, r.dx);
    case 0x3D:
      return open(r, al, r.dx);
    case 0x41:
      find(gFirst, r.dx);
      if (gFirst.entry >= 0) return refuse(kAccessDenied);
      return passOn(r);
    case 0x43:
      if (al == 0x00) return getAttributes(r);
      if (al == 0x01) return setAttributes(r);
      return passOn(r);
    case 0x4E:
      return findFirst(r);
    case 0x4F:
      return findNext(r);
    case 0x56:
      return rename(r);
    case 0x6C:
      return extendedOpen(r);
    default:
      return passOn(r);
  }
}

namespace {

// True when INT 21h leads to a resident ROATTR.
bool installed() {
  const std::uint32_t handler = vector(0x21);
  const std::uint16_t segment = static_cast<std::uint16_t>(handler >> 16);
  return handler == farPointer(segment, &roattr_int21) && segment != codeSegment() &&
         sameAt(segment, kSignature, sizeof kSignature);
}

int attributesOf(const char* name) {
  Registers r;
  r.ax = 0x4300;
  r.dx = offsetOf(name);
  return dos(r) ? r.cx : -1;
}

// Sets the read-only bit of each name of the tail (NUL-separated, `count` of them) through
// INT 21h, so through ROATTR; false when one is not a file or is not made read-only.
bool makeReadOnly(const char* names, std::size_t count) {
  bool all = true;
  for (std::size_t n = 0; n < count; ++n, names += lengthOf(names) + 1) {
    const int attributes = attributesOf(names);
    Registers r;
    r.ax = 0x4301;
    r.cx = static_cast<std::uint16_t>(attributes | kReadOnly);
    r.dx = offsetOf(names);
    if (attributes < 0 || (attributes & kDirectory) != 0 || !dos(r) ||
        (attributesOf(names) & kReadOnly) == 0) {
      say("ROATTR: cannot make ");
      say(names);
      say(" read-only\r\n");
      all = false;
    }
  }
  return all;
}

}  // namespace

int com_main() {
  char* const tail = commandTail(com_psp_tail);
  // The names, each ended by a NUL, from the start of the tail.
  std::size_t count = 0;
  char* to = tail;
  for (const char* from = tail; *from != '\0';) {
    while (*from == ' ' || *from == '\t') ++from;
    if (*from == '\0') break;
    while (*from != '\0' && *from != ' ' && *from != '\t') *to++ = *from++;
    *to++ = '\0';
    ++count;
  }
  if (installed()) return makeReadOnly(tail, count) ? 0 : 1;

  com_hook_old21 = vector(0x21);
  setVector(0x21, farPointer(codeSegment(), &roattr_int21));
  say("ROATTR: installed\r\n");
  stayResident(__bss_end, makeReadOnly(tail, count) ? 0 : 1);
}
