// What the stub and the 32-bit program share: the header at the program's first byte, whose
// second half the stub fills in, and the call block in the stub's segment through which every
// trip to real mode goes. The offsets live in header_layout.h, which the assembly reads too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "header_layout.h"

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
  std::uint16_t pspSegment;
  std::uint16_t codeSelector, dataSelector, threadSelector;
  std::uint8_t masterBase, slaveBase;  // the PICs' first vectors in protected mode
  std::uint8_t host;                   // HOST_*: how the program got memory and protected mode
  std::uint8_t reserved;
};
static_assert(sizeof(ProgramHeader) == H_SIZE);
static_assert(offsetof(ProgramHeader, entry) == H_ENTRY);
static_assert(offsetof(ProgramHeader, memoryNeeded) == H_MEMORY);
static_assert(offsetof(ProgramHeader, idt) == H_IDT);
static_assert(offsetof(ProgramHeader, threadPointer) == H_THREAD);
static_assert(offsetof(ProgramHeader, stackTop) == H_STACK);
static_assert(offsetof(ProgramHeader, base) == H_BASE);
static_assert(offsetof(ProgramHeader, memoryEnd) == H_MEMORY_END);
static_assert(offsetof(ProgramHeader, callBlock) == H_BLOCK);
static_assert(offsetof(ProgramHeader, thunkOffset) == H_THUNK);
static_assert(offsetof(ProgramHeader, thunkSelector) == H_THUNK_SEL);
static_assert(offsetof(ProgramHeader, transferSegment) == H_TB_SEGMENT);
static_assert(offsetof(ProgramHeader, transferSize) == H_TB_SIZE);
static_assert(offsetof(ProgramHeader, stubLinear) == H_STUB);
static_assert(offsetof(ProgramHeader, pspSegment) == H_PSP);
static_assert(offsetof(ProgramHeader, codeSelector) == H_CODE_SEL);
static_assert(offsetof(ProgramHeader, dataSelector) == H_DATA_SEL);
static_assert(offsetof(ProgramHeader, threadSelector) == H_THREAD_SEL);
static_assert(offsetof(ProgramHeader, masterBase) == H_MASTER_BASE);
static_assert(offsetof(ProgramHeader, slaveBase) == H_SLAVE_BASE);
static_assert(offsetof(ProgramHeader, host) == H_HOST);

struct CallBlock {
  std::uint8_t function;  // 0: an interrupt, 1: the end of the program
  std::uint8_t vector;
  std::uint8_t hardware;  // a reflected IRQ: interrupts stay off while it runs
  std::uint8_t breakRequest;
  std::uint32_t eax, ebx, ecx, edx, esi, edi, ebp;
  std::uint16_t ds, es, flags;
  std::uint8_t exitCode;
};
static_assert(sizeof(CallBlock) == B_SIZE);
static_assert(offsetof(CallBlock, function) == B_FUNC);
static_assert(offsetof(CallBlock, vector) == B_VECTOR);
static_assert(offsetof(CallBlock, hardware) == B_IRQ);
static_assert(offsetof(CallBlock, breakRequest) == B_BREAK);
static_assert(offsetof(CallBlock, eax) == B_EAX);
static_assert(offsetof(CallBlock, ebx) == B_EBX);
static_assert(offsetof(CallBlock, ecx) == B_ECX);
static_assert(offsetof(CallBlock, edx) == B_EDX);
static_assert(offsetof(CallBlock, esi) == B_ESI);
static_assert(offsetof(CallBlock, edi) == B_EDI);
static_assert(offsetof(CallBlock, ebp) == B_EBP);
static_assert(offsetof(CallBlock, ds) == B_DS);
static_assert(offsetof(CallBlock, es) == B_ES);
static_assert(offsetof(CallBlock, flags) == B_FLAGS);
static_assert(offsetof(CallBlock, exitCode) == B_EXIT);

const ProgramHeader& header();
volatile CallBlock& callBlock();

// Leaves the program at once, in real mode and back to DOS, with `code` for ERRORLEVEL.
[[noreturn]] void exitToDos(int code);

// Writes `text` to DOS's standard output.
void writeStandardOutput(const char* text);

}  // namespace dosrt::detail
