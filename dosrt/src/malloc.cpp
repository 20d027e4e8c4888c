// malloc and its kin, over the program's heap.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "heap.h"

namespace dosrt::detail {

Heap& programHeap() {
  static Heap heap;
  return heap;
}

}  // namespace dosrt::detail

using dosrt::detail::programHeap;

extern "C" {

void* malloc(std::size_t bytes) { return programHeap().allocate(bytes); }

void free(void* pointer) { programHeap().release(pointer); }

void* calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* pointer = malloc(count * size);
  if (pointer != nullptr) std::memset(pointer, 0, count * size);
  return pointer;
}

void* realloc(void* pointer, std::size_t bytes) { return programHeap().reallocate(pointer, bytes); }

void* aligned_alloc(std::size_t alignment, std::size_t bytes) {
  return programHeap().allocateAligned(alignment, bytes);
}

}  // extern "C"
