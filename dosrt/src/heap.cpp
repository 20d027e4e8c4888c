// malloc and its kin: a first-fit list of free blocks in address order, merged with their
// neighbours when freed. Every block starts with an 8-byte head: its size and, for a block
// handed out by aligned_alloc, the distance back to the block that holds it.
#include "heap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Head {
  std::size_t size;     // of the whole block, head included; 0 in an aligned block's head
  std::size_t offset;   // aligned blocks: how far the real head lies before this one
};
struct FreeBlock {
  std::size_t size;
  FreeBlock* next;
};
static_assert(sizeof(Head) == 8 && sizeof(FreeBlock) == 8);

constexpr std::size_t granule = 8;
FreeBlock* freeList = nullptr;

std::size_t blockSizeFor(std::size_t bytes) {
  if (bytes > SIZE_MAX / 2) return 0;
  return (bytes + sizeof(Head) + granule - 1) & ~(granule - 1);
}

void* take(std::size_t size) {
  for (FreeBlock** link = &freeList; *link != nullptr; link = &(*link)->next) {
    FreeBlock* block = *link;
    if (block->size < size) continue;
    if (block->size - size >= 2 * granule) {
      FreeBlock* rest = reinterpret_cast<FreeBlock*>(reinterpret_cast<char*>(block) + size);
      rest->size = block->size - size;
      rest->next = block->next;
      *link = rest;
    } else {
      size = block->size;
      *link = block->next;
    }
    Head* head = reinterpret_cast<Head*>(block);
    head->size = size;
    head->offset = 0;
    return head + 1;
  }
  return nullptr;
}

void give(char* start, std::size_t size) {
  FreeBlock** link = &freeList;
  while (*link != nullptr && reinterpret_cast<char*>(*link) < start) link = &(*link)->next;
  FreeBlock* block = reinterpret_cast<FreeBlock*>(start);
  block->size = size;
  block->next = *link;
  if (block->next != nullptr && start + size == reinterpret_cast<char*>(block->next)) {
    block->size += block->next->size;
    block->next = block->next->next;
  }
  *link = block;
  if (link != &freeList) {
    FreeBlock* before = reinterpret_cast<FreeBlock*>(reinterpret_cast<char*>(link) -
                                                     offsetof(FreeBlock, next));
    if (reinterpret_cast<char*>(before) + before->size == start) {
      before->size += block->size;
      before->next = block->next;
    }
  }
}

Head* headOf(void* pointer) {
  Head* head = static_cast<Head*>(pointer) - 1;
  if (head->size == 0) head = reinterpret_cast<Head*>(reinterpret_cast<char*>(head) - head->offset);
  return head;
}

}  // namespace

namespace dosrt::detail {

void initHeap(char* begin, char* end) {
  char* first = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(begin) + granule - 1) &
                                        ~std::uintptr_t{granule - 1});
  freeList = nullptr;
  if (end > first + 2 * granule)
    give(first, static_cast<std::size_t>(end - first) & ~(granule - 1));
}

}  // namespace dosrt::detail

extern "C" {

void* malloc(std::size_t bytes) {
  const std::size_t size = blockSizeFor(bytes);
  return size == 0 ? nullptr : take(size);
}

void free(void* pointer) {
  if (pointer == nullptr) return;
  Head* head = headOf(pointer);
  give(reinterpret_cast<char*>(head), head->size);
}

void* calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* pointer = malloc(count * size);
  if (pointer != nullptr) std::memset(pointer, 0, count * size);
  return pointer;
}

void* realloc(void* pointer, std::size_t bytes) {
  if (pointer == nullptr) return malloc(bytes);
  Head* head = headOf(pointer);
  const std::size_t room =
      head->size - static_cast<std::size_t>(static_cast<char*>(pointer) - reinterpret_cast<char*>(head));
  if (bytes <= room) return pointer;
  void* moved = malloc(bytes);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, pointer, room);
  free(pointer);
  return moved;
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) {
  if (alignment <= granule) return malloc(bytes);
  if (bytes > SIZE_MAX / 2 || alignment > SIZE_MAX / 4) return nullptr;
  char* block = static_cast<char*>(malloc(bytes + alignment + sizeof(Head)));
  if (block == nullptr) return nullptr;
  char* aligned = reinterpret_cast<char*>(
      (reinterpret_cast<std::uintptr_t>(block) + sizeof(Head) + alignment - 1) &
      ~std::uintptr_t{alignment - 1});
  Head* head = reinterpret_cast<Head*>(aligned) - 1;
  head->size = 0;
  head->offset = static_cast<std::size_t>(reinterpret_cast<char*>(head) - (block - sizeof(Head)));
  return aligned;
}

}  // extern "C"
