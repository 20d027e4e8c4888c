// The mem* and str* functions that the C++ runtime and the compiler call. Built with
// -fno-builtin -fno-tree-loop-distribute-patterns, so no loop here becomes a call to itself.
#include <cstddef>
#include <cstdint>

extern "C" {

// The string instructions do a byte, or four, in one step: on a 386 and in an emulator alike
// far fewer instructions than a loop.
void* memcpy(void* to, const void* from, std::size_t count) {
  void* result = to;
  std::size_t words = count >> 2;
  const std::size_t bytes = count & 3;
  asm volatile("rep movsl\n\tmovl %3, %%ecx\n\trep movsb"
               : "+D"(to), "+S"(from), "+c"(words)
               : "r"(bytes)
               : "memory");
  return result;
}

// Downwards when the copy overlaps the bytes it reads from below: the last bytes first, then
// the words.
void* memmove(void* to, const void* from, std::size_t count) {
  unsigned char* t = static_cast<unsigned char*>(to);
  const unsigned char* f = static_cast<const unsigned char*>(from);
  if (t <= f || t >= f + count) return memcpy(to, from, count);
  unsigned char* lastTo = t + count - 1;
  const unsigned char* lastFrom = f + count - 1;
  std::size_t bytes = count & 3;
  asm volatile(
      "std\n\trep movsb\n\tsubl $3, %%esi\n\tsubl $3, %%edi\n\tmovl %3, %%ecx\n\t"
      "rep movsl\n\tcld"
      : "+D"(lastTo), "+S"(lastFrom), "+c"(bytes)
      : "r"(count >> 2)
      : "memory", "cc");
  return to;
}

void* memset(void* to, int value, std::size_t count) {
  void* result = to;
  const std::uint32_t word = 0x01010101u * static_cast<unsigned char>(value);
  std::size_t words = count >> 2;
  const std::size_t bytes = count & 3;
  asm volatile("rep stosl\n\tmovl %3, %%ecx\n\trep stosb"
               : "+D"(to), "+c"(words)
               : "a"(word), "r"(bytes)
               : "memory");
  return result;
}

int memcmp(const void* a, const void* b, std::size_t count) {
  if (count == 0) return 0;
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  bool equal;
  asm("repe cmpsb" : "=@ccz"(equal), "+S"(x), "+D"(y), "+c"(count) : : "memory");
  if (equal) return 0;
  return x[-1] < y[-1] ? -1 : 1;
}

void* memchr(const void* where, int value, std::size_t count) {
  if (count == 0) return nullptr;
  const unsigned char* at = static_cast<const unsigned char*>(where);
  bool found;
  asm("repne scasb" : "=@ccz"(found), "+D"(at), "+c"(count) : "a"(value) : "memory");
  return found ? const_cast<unsigned char*>(at - 1) : nullptr;
}

std::size_t strlen(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

int strcmp(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

int strncmp(const char* a, const char* b, std::size_t count) {
  for (; count > 0; --count, ++a, ++b) {
    if (*a != *b) return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
    if (*a == '\0') return 0;
  }
  return 0;
}

char* strchr(const char* text, int value) {
  for (;; ++text) {
    if (*text == static_cast<char>(value)) return const_cast<char*>(text);
    if (*text == '\0') return nullptr;
  }
}

char* strcpy(char* to, const char* from) {
  char* result = to;
  while ((*to++ = *from++) != '\0') {
  }
  return result;
}

}  // extern "C"
