// RTCHECK.EXE: exercises the C++ runtime under DOS and prints one line per check, "ok NAME"
// or "FAIL NAME"; ends with exit code 42 when every check passed, 1 otherwise.
#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos_output.h"
#include "program_header.h"

namespace {

int failures = 0;

void check(const std::string& name, bool passed) {
  dostest::line((passed ? "ok " : "FAIL ") + name);
  if (!passed) ++failures;
}

struct Constructed {
  int value = 0;
  Constructed() : value(7) {}
};
Constructed constructed;

std::string strings() {
  std::string text = "QUELMAR";
  text += " and ";
  text += std::string("OSPRIND");
  text.insert(0, 100, '-');
  return text.substr(100) + "/" + std::to_string(text.find("OSPRIND")) + "/" +
         std::to_string(text.size());
}

bool vectorsAndAlgorithms() {
  std::vector<int> numbers;
  for (int i = 0; i < 20000; ++i) numbers.push_back((i * 7919) % 20011);
  std::sort(numbers.begin(), numbers.end());
  const bool sorted = std::is_sorted(numbers.begin(), numbers.end());
  const long sum = std::accumulate(numbers.begin(), numbers.end(), 0L);
  long expected = 0;
  for (int i = 0; i < 20000; ++i) expected += (i * 7919) % 20011;
  std::vector<std::string> names = {"pear", "apple", "fig"};
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  return sorted && sum == expected && names[0] == "fig" && names[2] == "apple" &&
         std::find(numbers.begin(), numbers.end(), 20010) != numbers.end();
}

bool functions() {
  int calls = 0;
  std::function<int(int)> twice = [&calls](int x) { ++calls; return 2 * x; };
  std::vector<std::function<int(int)>> chain = {twice, [](int x) { return x + 1; }, twice};
  int value = 5;
  for (const auto& f : chain) value = f(value);
  std::function<void()> empty;
  bool threw = false;
  try {
    empty();
  } catch (const std::bad_function_call&) {
    threw = true;
  }
  return value == 22 && calls == 2 && threw;
}

int thrower(int depth) {
  std::string local = "frame " + std::to_string(depth);
  if (depth == 0) throw std::runtime_error("deep " + local);
  return thrower(depth - 1) + 1;
}

bool exceptions() {
  bool caught = false;
  try {
    thrower(20);
  } catch (const std::exception& error) {
    caught = std::string(error.what()) == "deep frame 0";
  }
  bool rethrown = false;
  try {
    try {
      throw std::out_of_range("inner");
    } catch (const std::logic_error&) {
      throw;
    }
  } catch (const std::out_of_range& error) {
    rethrown = std::string(error.what()) == "inner";
  }
  std::exception_ptr saved;
  try {
    throw 17;
  } catch (...) {
    saved = std::current_exception();
  }
  bool stored = false;
  try {
    std::rethrow_exception(saved);
  } catch (int value) {
    stored = value == 17;
  }
  bool atThrew = false;
  try {
    std::vector<int>(3).at(5);
  } catch (const std::out_of_range&) {
    atThrew = true;
  }
  bool noMemory = false;
  try {
    std::vector<char> huge(static_cast<std::size_t>(1) << 30);
  } catch (const std::bad_alloc&) {
    noMemory = true;
  }
  return caught && rethrown && stored && atThrew && noMemory;
}

bool containers() {
  std::map<std::string, int> counts;
  for (const char* word : {"a", "b", "a", "c", "a"}) ++counts[word];
  std::list<int> items = {3, 1, 2};
  items.sort();
  auto owned = std::make_unique<std::vector<int>>(1000, 1);
  return counts["a"] == 3 && counts.size() == 3 && items.front() == 1 && items.back() == 3 &&
         owned->size() == 1000;
}

bool heap() {
  {
    std::vector<void*> blocks;
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 2000; ++i) blocks.push_back(std::malloc(static_cast<std::size_t>(i % 97 + 1)));
      for (std::size_t i = 0; i < blocks.size(); i += 2) std::free(blocks[i]);
      for (std::size_t i = 1; i < blocks.size(); i += 2) std::free(blocks[i]);
      blocks.clear();
    }
  }
  char* grown = static_cast<char*>(std::malloc(10));
  for (int i = 0; i < 10; ++i) grown[i] = static_cast<char>('a' + i);
  grown = static_cast<char*>(std::realloc(grown, 100000));
  const bool kept = grown != nullptr && grown[9] == 'j';
  std::free(grown);
  void* aligned = std::aligned_alloc(64, 100);
  const bool alignedOk = (reinterpret_cast<std::uintptr_t>(aligned) & 63) == 0;
  std::free(aligned);
  // Everything given back and merged: a block of all the heap but 256 KB fits again.
  const auto& header = dosrt::detail::header();
  void* big = std::malloc(header.memoryEnd - header.memoryNeeded - 0x40000);
  const bool merged = big != nullptr;
  std::free(big);
  return kept && alignedOk && merged;
}

// memcpy, memmove both ways, memset, memcmp and memchr against byte loops, for every length
// and offset that the word steps and the bytes beside them meet.
bool memoryFunctions() {
  unsigned char pattern[64], got[64], want[64];
  for (int i = 0; i < 64; ++i) pattern[i] = static_cast<unsigned char>(i * 37 + 11);
  bool ok = true;
  for (std::size_t length = 0; length <= 21; ++length) {
    for (std::size_t from = 0; from <= 6; ++from) {
      for (std::size_t to = 0; to <= 6; ++to) {
        std::memcpy(got, pattern, 64);
        std::memcpy(want, pattern, 64);
        std::memmove(got + 8 + to, got + 8 + from, length);
        unsigned char moved[32];
        for (std::size_t i = 0; i < length; ++i) moved[i] = want[8 + from + i];
        for (std::size_t i = 0; i < length; ++i) want[8 + to + i] = moved[i];
        ok = ok && std::memcmp(got, want, 64) == 0;
      }
      std::memcpy(got, pattern, 64);
      std::memset(got + from, 0xA5, length);
      for (std::size_t i = 0; i < 64; ++i)
        ok = ok && got[i] == (i >= from && i < from + length ? 0xA5 : pattern[i]);
      const void* found = std::memchr(pattern + from, pattern[from + length], length + 1);
      ok = ok && found == pattern + from + length;
      ok = ok && std::memchr(pattern + from, 0xFF, length) == nullptr;
      std::memcpy(got, pattern, 64);
      ok = ok && std::memcmp(got + from, pattern + from, length) == 0;
      if (length > 0) {
        got[from + length - 1] ^= 0x80;
        const int sign = got[from + length - 1] < pattern[from + length - 1] ? -1 : 1;
        ok = ok && std::memcmp(got + from, pattern + from, length) == sign;
      }
    }
  }
  return ok;
}

bool breakHooks() {
  // Ctrl+Break reaches the BIOS's INT 1Bh, Ctrl+C DOS's INT 23h: both only note the request.
  dosrt::RealModeRegs regs;
  const bool before = dosrt::takeBreakRequest();
  dosrt::callRealModeInterrupt(0x1B, regs);
  const bool afterBreak = dosrt::takeBreakRequest();
  const bool once = !dosrt::takeBreakRequest();
  dosrt::callRealModeInterrupt(0x23, regs);
  return !before && afterBreak && once && dosrt::takeBreakRequest();
}

bool criticalErrors() {
  // The critical-error handler answers "fail" (3); a DOS call on a missing drive fails plainly.
  dosrt::RealModeRegs regs;
  regs.eax = 0x1A00;
  regs.edi = 2;
  dosrt::callRealModeInterrupt(0x24, regs);
  const bool fails = (regs.eax & 0xFF) == 3;
  const dosrt::TransferBuffer buffer = dosrt::transferBuffer();
  const char path[] = "Q:\\NONE.TXT";
  for (std::size_t i = 0; i < sizeof path; ++i) buffer.data[i] = static_cast<std::uint8_t>(path[i]);
  dosrt::RealModeRegs create;
  create.eax = 0x3C00;
  create.ecx = 0;
  create.ds = buffer.segment;
  dosrt::callRealModeInterrupt(0x21, create);
  return fails && create.carry() && (create.eax & 0xFFFF) == 3;
}

// DOS gave the program's real-mode part, PSP included, at most 64 KiB: the size of its memory
// block, from the arena header just below the PSP.
bool conventionalMemory() {
  const std::uint32_t psp = dosrt::detail::header().pspSegment;
  const volatile std::uint8_t* arena = dosrt::linearAddress((psp - 1) * 16);
  const std::uint32_t paragraphs = arena[3] | arena[4] << 8;
  return (arena[0] == 'M' || arena[0] == 'Z') && paragraphs * 16 <= 0x10000;
}

}  // namespace

int main(int argc, char** argv) {
  const auto& header = dosrt::detail::header();
  dostest::line("base " + dostest::hex(header.base) + " memory " +
                std::to_string(header.memoryEnd / 1024) + " KB");
  check("arguments", argc == 3 && std::string(argv[1]) == "one" && std::string(argv[2]) == "two");
  check("constructors", constructed.value == 7);
  check("strings", strings() == "QUELMAR and OSPRIND/112/119");
  check("vectors", vectorsAndAlgorithms());
  check("functions", functions());
  check("exceptions", exceptions());
  check("containers", containers());
  check("heap", heap());
  check("memory functions", memoryFunctions());
  check("break", breakHooks());
  check("critical", criticalErrors());
  check("bios data", (*dosrt::linearAddress(0x44A) | *dosrt::linearAddress(0x44B) << 8) == 80);
  check("conventional memory", conventionalMemory());
  return failures == 0 ? 42 : 1;
}
