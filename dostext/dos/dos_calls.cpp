// INT 21h calls of the DOS file layer.
#include "dos_calls.h"

#include <algorithm>
#include <cstring>

#include "dostext/critical_error.h"

namespace dostext::dos {

namespace {

static_assert(kCriticalErrorBase == static_cast<int>(DosCode::WriteProtected));

constexpr std::uint16_t kInvalidFunction = 1;
constexpr std::size_t kMaxPart = 0xFE00;  // bytes per read or write call

std::size_t partSize(std::size_t left) {
  return std::min({left, dosrt::transferBuffer().size, kMaxPart});
}

// The critical error behind a call that INT 24h failed, from DOS's extended error.
int criticalError() {
  dosrt::RealModeRegs regs;
  regs.eax = 0x5900;
  dosrt::callRealModeInterrupt(0x21, regs);
  return criticalErrorOfExtended(regs.eax & 0xFFFF);
}

}  // namespace

int int21(dosrt::RealModeRegs& regs) {
  dosrt::callRealModeInterrupt(0x21, regs);
  if (!regs.carry()) return 0;
  const std::uint16_t error = regs.eax & 0xFFFF;
  return error == kFailedOnCriticalError ? criticalError() : error;
}

void fail(int error, const std::string& place, Failure failure) {
  throw DosError(static_cast<DosCode>(error), place, failure);
}

std::uint16_t putName(std::string_view name, std::size_t offset, const std::string& place) {
  const dosrt::TransferBuffer buffer = dosrt::transferBuffer();
  if (name.size() >= kSecondName) fail(static_cast<int>(DosCode::PathNotFound), place);
  for (std::size_t i = 0; i < name.size(); ++i)
    buffer.data[offset + i] = static_cast<std::uint8_t>(name[i] == '/' ? '\\' : name[i]);
  buffer.data[offset + name.size()] = 0;
  return buffer.segment;
}

int callOnName(std::uint16_t ax, std::string_view name, dosrt::RealModeRegs& regs,
               const std::string& place) {
  regs.ds = putName(name, kFirstName, place);
  regs.edx = kFirstName;
  regs.eax = ax;
  return int21(regs);
}

int openFile(const std::string& path, const std::string& place) {
  dosrt::RealModeRegs regs;
  if (const int error = callOnName(0x3D00, path, regs, place)) fail(error, place);
  return static_cast<int>(regs.eax & 0xFFFF);
}

int createFile(const std::string& path, const std::string& place) {
  dosrt::RealModeRegs regs;
  regs.ecx = 0;  // normal attributes
  if (const int error = callOnName(0x3C00, path, regs, place)) fail(error, place);
  return static_cast<int>(regs.eax & 0xFFFF);
}

std::size_t readFile(int handle, char* into, std::size_t size, const std::string& place) {
  const dosrt::TransferBuffer buffer = dosrt::transferBuffer();
  dosrt::RealModeRegs regs;
  regs.eax = 0x3F00;
  regs.ebx = static_cast<std::uint32_t>(handle);
  regs.ecx = partSize(size);
  regs.ds = buffer.segment;
  if (const int error = int21(regs)) fail(error, place);
  const std::size_t got = regs.eax & 0xFFFF;
  std::memcpy(into, buffer.data, got);  // the runtime's string instructions, not a byte loop
  return got;
}

void writeFile(int handle, const char* data, std::size_t size, const std::string& place) {
  const dosrt::TransferBuffer buffer = dosrt::transferBuffer();
  while (size > 0) {
    const std::size_t part = partSize(size);
    std::memcpy(buffer.data, data, part);
    dosrt::RealModeRegs regs;
    regs.eax = 0x4000;
    regs.ebx = static_cast<std::uint32_t>(handle);
    regs.ecx = part;
    regs.ds = buffer.segment;
    if (const int error = int21(regs)) fail(error, place);
    if ((regs.eax & 0xFFFF) != part) fail(static_cast<int>(DosCode::DiskFull), place);
    data += part;
    size -= part;
  }
}

void commitFile(int handle, const std::string& place) {
  dosrt::RealModeRegs regs;
  regs.eax = 0x6800;
  regs.ebx = static_cast<std::uint32_t>(handle);
  const int error = int21(regs);
  if (error != 0 && error != kInvalidFunction) fail(error, place);
}

void closeFile(int handle, const std::string& place) {
  dosrt::RealModeRegs regs;
  regs.eax = 0x3E00;
  regs.ebx = static_cast<std::uint32_t>(handle);
  if (const int error = int21(regs)) fail(error, place);
}

void closeQuietly(int handle) noexcept {
  dosrt::RealModeRegs regs;
  regs.eax = 0x3E00;
  regs.ebx = static_cast<std::uint32_t>(handle);
  int21(regs);
}

int attributesOf(const std::string& path) {
  dosrt::RealModeRegs regs;
  if (path.size() >= kSecondName || callOnName(0x4300, path, regs, {}) != 0) return -1;
  return static_cast<int>(regs.ecx & 0xFFFF);
}

void setAttributes(const std::string& path, std::uint16_t attributes, const std::string& place) {
  dosrt::RealModeRegs regs;
  regs.ecx = attributes;
  if (const int error = callOnName(0x4301, path, regs, place)) fail(error, place);
}

}  // namespace dostext::dos
