// What the stub and the 32-bit program share: the header at the program's first byte, whose
// second half the stub fills in, and the call block in the stub's segment through which every
// trip to real mode goes.
#pragma once

#include <cstdint>

namespace dosrt::detail {

struct ProgramHeader {
  char magic[4];
  std::uint32_t entry, memoryNeeded, idt, threadPointer, stackTop;
  std::uint32_t base;       // the linear address of the program's byte 0
  std::uint32_t memoryEnd;  // the size of its block of extended memory
  std::uint32_t callBlock;  // linear
  std::uint32_t thunkOffset;
  std::uint16_t thunkSelector, transferSegment;
  std::uint32_t transferSize;
  std::uint32_t stubLinear;
  std::uint16_t pspSegment, reserved;
};
static_assert(sizeof(ProgramHeader) == 56);

struct CallBlock {
  std::uint8_t function;  // 0: an interrupt, 1: the end of the program
  std::uint8_t vector;
  std::uint8_t hardware;  // a reflected IRQ: interrupts stay off while it runs
  std::uint8_t breakRequest;
  std::uint32_t eax, ebx, ecx, edx, esi, edi, ebp;
  std::uint16_t ds, es, flags;
  std::uint8_t exitCode;
};
static_assert(sizeof(CallBlock) == 40);

const ProgramHeader& header();
volatile CallBlock& callBlock();

// Leaves the program at once, in real mode and back to DOS, with `code` for ERRORLEVEL.
[[noreturn]] void exitToDos(int code);

// Writes `text` to DOS's standard output.
void writeStandardOutput(const char* text);

}  // namespace dosrt::detail
