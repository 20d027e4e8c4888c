// The program's heap: a first-fit list of free blocks in address order, merged with their
// neighbours when freed, over the extended memory from the end of the image and stack to the
// end of the program's block. Every block starts with an 8-byte head: its size and, for a
// block that allocateAligned handed out, the distance back to the block that holds it.
#pragma once

#include <cstddef>

namespace dosrt::detail {

class Heap {
 public:
  void init(char* begin, char* end);
  void* allocate(std::size_t bytes);
  void* allocateAligned(std::size_t alignment, std::size_t bytes);
  void* reallocate(void* pointer, std::size_t bytes);
  void release(void* pointer);
  // The most of the heap ever in use: from its start to the end of the highest block taken.
  std::size_t highWater() const { return highWater_; }

 private:
  struct FreeBlock {
    std::size_t size;
    FreeBlock* next;
  };
  void* take(std::size_t size);
  void give(char* start, std::size_t size);

  FreeBlock* freeList_ = nullptr;
  char* begin_ = nullptr;
  std::size_t highWater_ = 0;
};

// The one heap that malloc and its kin use.
Heap& programHeap();

}  // namespace dosrt::detail
