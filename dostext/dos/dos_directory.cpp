// Find first and find next; the entry is read from wherever DOS keeps its transfer area.
#include "dos_directory.h"

#include "dos_calls.h"

namespace dostext::dos {

namespace {

// Searches directories with DOS's two-step find. findFirst starts a search and findAll carries it
// on, both reading each result from the disk transfer area, which is their shared state. The next
// search overwrites that area, so every entry is copied out at once, and findAll finishes its list
// before the caller sees it.
constexpr int kNoMoreFiles = 18;

// The entry DOS just found, at offsets 15h (attributes) to 1Eh (the name) of the area.
DirectoryEntry entryInTransferArea() {
  dosrt::RealModeRegs regs;
  regs.eax = 0x2F00;
  dosrt::callRealModeInterrupt(0x21, regs);
  // The real-mode pair becomes segment * 16 + offset: 1234h:0080h gives 123C0h.
  const volatile std::uint8_t* dta =
      dosrt::linearAddress(std::uint32_t{regs.es} * 16 + (regs.ebx & 0xFFFF));
  const auto word = [dta](int at) {
    return static_cast<std::uint16_t>(dta[at] | dta[at + 1] << 8);
  };
  DirectoryEntry entry;
  entry.attributes = dta[0x15];
  entry.time = word(0x16);
  entry.date = word(0x18);
  entry.size = word(0x1A) | static_cast<std::uint32_t>(word(0x1C)) << 16;
  // The name field holds 13 bytes, an 8.3 name and its NUL, so the loop ends there even without a
  // NUL.
  for (int i = 0x1E; i < 0x2B && dta[i] != 0; ++i) entry.name.push_back(static_cast<char>(dta[i]));
  return entry;
}

bool isNothingThere(int error) {
  return error == static_cast<int>(DosCode::FileNotFound) ||
         error == static_cast<int>(DosCode::PathNotFound) || error == kNoMoreFiles;
}

}  // namespace

bool findFirst(const std::string& pattern, DirectoryEntry& entry, const std::string& place) {
  dosrt::RealModeRegs regs;
  regs.ecx = kAnyEntry;
  const int error = callOnName(0x4E00, pattern, regs, place);
  if (isNothingThere(error)) return false;
  if (error != 0) fail(error, place);
  entry = entryInTransferArea();
  return true;
}

std::vector<DirectoryEntry> findAll(const std::string& pattern, const std::string& place) {
  std::vector<DirectoryEntry> entries;
  DirectoryEntry entry;
  if (!findFirst(pattern, entry, place)) return entries;
  for (;;) {
    // A caller that descends into directories would otherwise go back into the same folder or up
    // into its parent.
    if (entry.name != "." && entry.name != "..") entries.push_back(entry);
    dosrt::RealModeRegs regs;
    regs.eax = 0x4F00;
    const int error = int21(regs);
    if (isNothingThere(error)) break;
    if (error != 0) fail(error, place);
    entry = entryInTransferArea();
  }
  return entries;
}

}  // namespace dostext::dos
