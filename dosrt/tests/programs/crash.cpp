// CRASH.EXE WHAT: ends badly in the way named: "divide" (divide error), "selector" (general
// protection), "throw" (an exception nobody catches), "abort". None of them may hang DOS.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "dos_output.h"

namespace {

volatile int zero = 0;

[[noreturn]] void throwIt() { throw std::runtime_error("nobody catches this"); }

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  dostest::line("crashing: " + what);
  if (what == "divide") {
    volatile int result = 10 / zero;
    (void)result;
  } else if (what == "selector") {
    asm volatile("movw $0x1234, %%ax; movw %%ax, %%fs" ::: "eax");
  } else if (what == "throw") {
    throwIt();
  } else if (what == "abort") {
    std::abort();
  }
  dostest::line("still running");
  return 3;
}
