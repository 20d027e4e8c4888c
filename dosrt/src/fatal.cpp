// The ways a program ends badly: a CPU exception, abort, an exception that nobody catches.
// Each prints one line and ends with exit code 255, through the stub, so DOS gets its
// vectors and memory back.
#include <cstdint>
#include <exception>

#include "program_header.h"

namespace {

constexpr int fatalExitCode = 255;

const char* exceptionName(std::uint32_t vector) {
  static const char* const names[] = {
      "divide error",        "debug",
      "NMI",                 "breakpoint",
      "overflow",            "bound range",
      "invalid opcode",      "no coprocessor",
      "double fault",        "coprocessor segment overrun",
      "invalid TSS",         "segment not present",
      "stack fault",         "general protection",
      "page fault",          "reserved",
      "coprocessor error",   "alignment check"};
  return vector < sizeof names / sizeof names[0] ? names[vector] : "unexpected interrupt";
}

char* putHex(char* at, std::uint32_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) *at++ = "0123456789ABCDEF"[(value >> (4 * i)) & 15];
  return at;
}

char* putText(char* at, const char* text) {
  while (*text != '\0') *at++ = *text++;
  return at;
}

[[noreturn]] void endWith(const char* line) {
  dosrt::detail::writeStandardOutput(line);
  dosrt::detail::exitToDos(fatalExitCode);
}

[[noreturn]] void uncaughtException() { endWith("The program ended: an error nobody handled.\r\n"); }

}  // namespace

// Called by the interrupt entries on their own stack, interrupts off.
extern "C" [[noreturn]] void dosrt_cpu_exception(std::uint32_t vector, std::uint32_t address) {
  char line[96];
  char* at = putText(line, "CPU exception ");
  at = putHex(at, vector, 2);
  at = putText(at, "h (");
  at = putText(at, exceptionName(vector));
  at = putText(at, ") at address ");
  at = putHex(at, address, 8);
  at = putText(at, "h; the program ended.\r\n");
  *at = '\0';
  endWith(line);
}

extern "C" [[noreturn]] void abort() { endWith("The program ended: abort.\r\n"); }

namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = uncaughtException;
}
