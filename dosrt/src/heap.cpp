#include "heap.h"

#include <cstdint>
#include <cstring>

namespace dosrt::detail {
namespace {

struct Head {
  std::size_t size;    // of the whole block, head included; 0 in an aligned block's head
  std::size_t offset;  // aligned blocks: how far the real head lies before this one
};

constexpr std::size_t granule = 8;
constexpr std::size_t largest = SIZE_MAX / 4;

std::size_t blockSizeFor(std::size_t bytes) {
  if (bytes > largest) return 0;
  return (bytes + sizeof(Head) + granule - 1) & ~(granule - 1);
}

Head* headOf(void* pointer) {
  Head* head = static_cast<Head*>(pointer) - 1;
  if (head->size == 0) head = reinterpret_cast<Head*>(reinterpret_cast<char*>(head) - head->offset);
  return head;
}

}  // namespace

void Heap::init(char* begin, char* end) {
  char* first = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(begin) + granule - 1) &
                                        ~std::uintptr_t{granule - 1});
  freeList_ = nullptr;
  begin_ = first;
  highWater_ = 0;
  if (end > first + 2 * granule) give(first, static_cast<std::size_t>(end - first) & ~(granule - 1));
}

void* Heap::take(std::size_t size) {
  for (FreeBlock** link = &freeList_; *link != nullptr; link = &(*link)->next) {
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
    const std::size_t reach = static_cast<std::size_t>(reinterpret_cast<char*>(block) + size - begin_);
    if (reach > highWater_) highWater_ = reach;
    Head* head = reinterpret_cast<Head*>(block);
    head->size = size;
    head->offset = 0;
    return head + 1;
  }
  return nullptr;
}

void Heap::give(char* start, std::size_t size) {
  FreeBlock* before = nullptr;
  FreeBlock* after = freeList_;
  while (after != nullptr && reinterpret_cast<char*>(after) < start) {
    before = after;
    after = after->next;
  }
  FreeBlock* block = reinterpret_cast<FreeBlock*>(start);
  block->size = size;
  block->next = after;
  if (after != nullptr && start + size == reinterpret_cast<char*>(after)) {
    block->size += after->size;
    block->next = after->next;
  }
  if (before == nullptr) {
    freeList_ = block;
  } else if (reinterpret_cast<char*>(before) + before->size == start) {
    before->size += block->size;
    before->next = block->next;
  } else {
    before->next = block;
  }
}

void* Heap::allocate(std::size_t bytes) {
  const std::size_t size = blockSizeFor(bytes);
  return size == 0 ? nullptr : take(size);
}

void Heap::release(void* pointer) {
  if (pointer == nullptr) return;
  Head* head = headOf(pointer);
  give(reinterpret_cast<char*>(head), head->size);
}

void* Heap::reallocate(void* pointer, std::size_t bytes) {
  if (pointer == nullptr) return allocate(bytes);
  Head* head = headOf(pointer);
  const std::size_t room = head->size - static_cast<std::size_t>(static_cast<char*>(pointer) -
                                                                 reinterpret_cast<char*>(head));
  if (bytes <= room) return pointer;
  void* moved = allocate(bytes);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, pointer, room);
  release(pointer);
  return moved;
}

void* Heap::allocateAligned(std::size_t alignment, std::size_t bytes) {
  if (alignment <= granule) return allocate(bytes);
  if (bytes > largest || alignment > largest || (alignment & (alignment - 1)) != 0) return nullptr;
  char* block = static_cast<char*>(allocate(bytes + alignment + sizeof(Head)));
  if (block == nullptr) return nullptr;
  char* aligned = reinterpret_cast<char*>(
      (reinterpret_cast<std::uintptr_t>(block) + sizeof(Head) + alignment - 1) &
      ~std::uintptr_t{alignment - 1});
  Head* head = reinterpret_cast<Head*>(aligned) - 1;
  head->size = 0;
  head->offset = static_cast<std::size_t>(reinterpret_cast<char*>(head) - (block - sizeof(Head)));
  return aligned;
}

}  // namespace dosrt::detail
