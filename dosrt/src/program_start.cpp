// From the start-up code to main and from exit back to DOS: the heap, the static
// constructors, the command line, the functions registered to run at exit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dosrt/real_mode.h"
#include "heap.h"
#include "memory_report.h"
#include "program_header.h"

extern "C" {
using InitFunction = void (*)();
extern InitFunction __init_array_start[], __init_array_end[];
extern char __bss_end[];
void* __dso_handle = &__dso_handle;
}

// The program's main, called by a name of its own: C++ does not let the program call main.
extern "C" int programMain(int argc, char** argv) asm("main");

namespace {

struct ExitFunction {
  void (*function)(void*);
  void* argument;
  void (*plain)();
};
constexpr int maxExitFunctions = 64;
ExitFunction exitFunctions[maxExitFunctions];
int exitFunctionCount = 0;

constexpr int maxArguments = 64;
char commandTail[128];
char programName[] = "";
char* arguments[maxArguments + 1];

// argv from the command tail at PSP:80h (a length byte, the text), split at blanks.
int splitCommandTail() {
  const volatile std::uint8_t* tail =
      dosrt::linearAddress(std::uint32_t{dosrt::detail::header().pspSegment} * 16 + 0x80);
  const int length = tail[0] < 127 ? tail[0] : 127;
  for (int i = 0; i < length; ++i) commandTail[i] = static_cast<char>(tail[1 + i]);
  commandTail[length] = '\0';
  int argc = 0;
  arguments[argc++] = programName;
  for (char* at = commandTail; *at != '\0' && argc < maxArguments;) {
    while (*at == ' ' || *at == '\t') *at++ = '\0';
    if (*at == '\0' || *at == '\r') break;
    arguments[argc++] = at;
    while (*at != '\0' && *at != ' ' && *at != '\t' && *at != '\r') ++at;
    if (*at == '\r') *at = '\0';
  }
  arguments[argc] = nullptr;
  return argc;
}

}  // namespace

extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void*) {
  if (exitFunctionCount == maxExitFunctions) return -1;
  exitFunctions[exitFunctionCount++] = {function, argument, nullptr};
  return 0;
}

extern "C" int atexit(void (*function)()) {
  if (exitFunctionCount == maxExitFunctions) return -1;
  exitFunctions[exitFunctionCount++] = {nullptr, nullptr, function};
  return 0;
}

extern "C" void exit(int code) {
  while (exitFunctionCount > 0) {
    const ExitFunction& last = exitFunctions[--exitFunctionCount];
    if (last.plain != nullptr)
      last.plain();
    else
      last.function(last.argument);
  }
  dosrt::detail::reportMemoryUseIfAsked();
  dosrt::detail::exitToDos(code);
}

extern "C" [[noreturn]] void dosrt_start() {
  const dosrt::detail::ProgramHeader& header = dosrt::detail::header();
  dosrt::detail::programHeap().init(__bss_end, reinterpret_cast<char*>(header.memoryEnd));
  for (InitFunction* init = __init_array_start; init != __init_array_end; ++init) (*init)();
  const int argc = splitCommandTail();
  exit(programMain(argc, arguments));
}
