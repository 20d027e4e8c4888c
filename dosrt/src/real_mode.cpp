// The calls to real mode: every one fills the stub's call block and far-calls its thunk with
// interrupts off, since a reflected hardware interrupt uses the same block.
#include "dosrt/real_mode.h"

#include "program_header.h"

extern "C" dosrt::detail::ProgramHeader dosrt_header;
extern "C" void dosrt_call_thunk();

namespace dosrt {
namespace detail {
namespace {

// Interrupts off for the lifetime of the object, then as they were. A DPMI host may run the
// program where POPF leaves the interrupt flag alone, and only STI sets it again.
class InterruptsOff {
 public:
  InterruptsOff() { asm volatile("pushfl; popl %0; cli" : "=r"(flags_)::"memory"); }
  ~InterruptsOff() {
    asm volatile("pushl %0; popfl" ::"r"(flags_) : "memory", "cc");
    if ((flags_ & interruptFlag) != 0) asm volatile("sti" ::: "memory");
  }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;

 private:
  static constexpr std::uint32_t interruptFlag = 0x200;
  std::uint32_t flags_;
};

}  // namespace

const ProgramHeader& header() { return dosrt_header; }

volatile CallBlock& callBlock() {
  return *reinterpret_cast<volatile CallBlock*>(linearAddress(dosrt_header.callBlock));
}

void exitToDos(int code) {
  asm volatile("cli");
  volatile CallBlock& block = callBlock();
  block.function = 1;
  block.exitCode = static_cast<std::uint8_t>(code);
  dosrt_call_thunk();
  __builtin_unreachable();
}

void writeStandardOutput(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  const TransferBuffer buffer = transferBuffer();
  for (std::size_t done = 0; done < length;) {
    std::size_t part = length - done < buffer.size ? length - done : buffer.size;
    for (std::size_t i = 0; i < part; ++i) buffer.data[i] = static_cast<std::uint8_t>(text[done + i]);
    RealModeRegs regs;
    regs.eax = 0x4000;
    regs.ebx = 1;
    regs.ecx = part;
    regs.ds = buffer.segment;
    callRealModeInterrupt(0x21, regs);
    if (regs.carry() || regs.eax == 0) return;
    done += regs.eax & 0xFFFF;
  }
}

}  // namespace detail

void callRealModeInterrupt(std::uint8_t vector, RealModeRegs& regs) {
  const detail::InterruptsOff off;
  volatile detail::CallBlock& block = detail::callBlock();
  block.function = 0;
  block.vector = vector;
  block.hardware = 0;
  block.eax = regs.eax;
  block.ebx = regs.ebx;
  block.ecx = regs.ecx;
  block.edx = regs.edx;
  block.esi = regs.esi;
  block.edi = regs.edi;
  block.ebp = regs.ebp;
  block.ds = regs.ds;
  block.es = regs.es;
  dosrt_call_thunk();
  regs.eax = block.eax;
  regs.ebx = block.ebx;
  regs.ecx = block.ecx;
  regs.edx = block.edx;
  regs.esi = block.esi;
  regs.edi = block.edi;
  regs.ebp = block.ebp;
  regs.ds = block.ds;
  regs.es = block.es;
  regs.flags = block.flags;
}

volatile std::uint8_t* linearAddress(std::uint32_t linear) {
  return reinterpret_cast<volatile std::uint8_t*>(linear - dosrt_header.base);
}

TransferBuffer transferBuffer() {
  TransferBuffer buffer;
  buffer.segment = dosrt_header.transferSegment;
  buffer.data = const_cast<std::uint8_t*>(linearAddress(std::uint32_t{buffer.segment} * 16));
  buffer.size = dosrt_header.transferSize;
  return buffer;
}

bool takeBreakRequest() {
  const detail::InterruptsOff off;
  volatile detail::CallBlock& block = detail::callBlock();
  const bool requested = block.breakRequest != 0;
  block.breakRequest = 0;
  return requested;
}

}  // namespace dosrt

// Called by the interrupt entries, interrupts off, for a hardware interrupt: the real-mode
// handler of the same vector serves it.
extern "C" void dosrt_reflect_interrupt(std::uint32_t vector) {
  volatile dosrt::detail::CallBlock& block = dosrt::detail::callBlock();
  block.function = 0;
  block.vector = static_cast<std::uint8_t>(vector);
  block.hardware = 1;
  dosrt_call_thunk();
}
