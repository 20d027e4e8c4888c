// What the program used of the PC's memory, said on standard output as it ends when the
// environment has DOSRT_MEMORY (the benches set it): the memory host it ran on, its DOS
// blocks, found on DOS's chain of memory control blocks, and its extended memory, the image
// with its data and stack plus the heap's high-water mark, out of the block it was given; and
// the most of the stack it used, found as the start-up left it: the stack is cleared before
// main, and the deepest call wrote its return address.
#include "memory_report.h"

#include <cstdint>

#include "dosrt/real_mode.h"
#include "heap.h"
#include "program_header.h"

extern "C" char __bss_end[], __stack_bottom[], __stack_top[];

namespace dosrt::detail {
namespace {

constexpr char wanted[] = "DOSRT_MEMORY=";

std::uint16_t wordAt(std::uint32_t linear) {
  return static_cast<std::uint16_t>(*linearAddress(linear) | *linearAddress(linear + 1) << 8);
}

// True when the environment block (its segment at PSP:2Ch) holds DOSRT_MEMORY=.
bool asked() {
  std::uint32_t at = std::uint32_t{wordAt(std::uint32_t{header().pspSegment} * 16 + 0x2C)} * 16;
  if (at == 0) return false;
  while (*linearAddress(at) != 0) {
    std::size_t i = 0;
    while (wanted[i] != '\0' && *linearAddress(at + i) == static_cast<std::uint8_t>(wanted[i])) ++i;
    if (wanted[i] == '\0') return true;
    while (*linearAddress(at) != 0) ++at;
    ++at;
  }
  return false;
}

// Bytes of the DOS blocks the program owns, each with its 16-byte control block.
std::uint32_t conventionalBytes(int& blocks) {
  RealModeRegs regs;
  regs.eax = 0x5200;  // the list of lists; the first control block's segment is at ES:BX-2
  callRealModeInterrupt(0x21, regs);
  std::uint32_t segment = wordAt(std::uint32_t{regs.es} * 16 + (regs.ebx & 0xFFFF) - 2);
  std::uint32_t bytes = 0;
  blocks = 0;
  for (;;) {
    const std::uint8_t type = *linearAddress(segment * 16);
    if (type != 'M' && type != 'Z') break;
    const std::uint32_t paragraphs = wordAt(segment * 16 + 3);
    if (wordAt(segment * 16 + 1) == header().pspSegment) {
      bytes += (paragraphs + 1) * 16;
      ++blocks;
    }
    if (type == 'Z') break;
    segment += paragraphs + 1;
  }
  return bytes;
}

const char* hostName(std::uint8_t host) {
  switch (host) {
    case HOST_XMS: return "raw switch, XMS";
    case HOST_BIOS: return "raw switch, the BIOS's extended memory";
    case HOST_VCPI_XMS: return "VCPI, XMS";
    case HOST_VCPI_PAGES: return "VCPI, the VCPI server's pages";
    case HOST_DPMI: return "DPMI";
    default: return "unknown";
  }
}

std::uint32_t stackUsed() {
  const char* at = __stack_bottom;
  while (at < __stack_top && *at == 0) ++at;
  return static_cast<std::uint32_t>(__stack_top - at);
}

char* putText(char* at, const char* text) {
  while (*text != '\0') *at++ = *text++;
  return at;
}

char* putNumber(char* at, std::uint32_t value) {
  char digits[10];
  int count = 0;
  do digits[count++] = static_cast<char>('0' + value % 10);
  while ((value /= 10) != 0);
  while (count > 0) *at++ = digits[--count];
  return at;
}

}  // namespace

void reportMemoryUseIfAsked() {
  if (!asked()) return;
  int blocks = 0;
  const std::uint32_t conventional = conventionalBytes(blocks);
  char line[288];
  char* at = putText(line, "memory host: ");
  at = putText(at, hostName(header().host));
  at = putText(at, "\r\nconventional memory: ");
  at = putNumber(at, conventional);
  at = putText(at, " bytes in ");
  at = putNumber(at, static_cast<std::uint32_t>(blocks));
  at = putText(at, " DOS blocks\r\nextended memory: ");
  const auto image = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(__bss_end));
  const auto heap = static_cast<std::uint32_t>(programHeap().highWater());
  at = putNumber(at, image + heap);
  at = putText(at, " of ");
  at = putNumber(at, header().memoryEnd);
  at = putText(at, " bytes (image, data and stack ");
  at = putNumber(at, image);
  at = putText(at, ", heap high-water mark ");
  at = putNumber(at, heap);
  at = putText(at, ")\r\nstack: ");
  at = putNumber(at, stackUsed());
  at = putText(at, " of ");
  at = putNumber(at, static_cast<std::uint32_t>(__stack_top - __stack_bottom));
  at = putText(at, " bytes used\r\n");
  *at = '\0';
  writeStandardOutput(line);
}

}  // namespace dosrt::detail
