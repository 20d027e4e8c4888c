/*
 * Every replaced form of new goes through take and every form of delete through give, which share
 * one running count and one limit. Setting a limit frees nothing; it only decides whether later
 * calls to take succeed.
 */
#include "allocation_limit.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Each block keeps its size in a head of its own, aligned as malloc aligns.
constexpr std::size_t kHead = alignof(std::max_align_t);

std::size_t inUse = 0;
std::size_t limit = SIZE_MAX;

void* take(std::size_t size) noexcept {
  // Testing size against limit first keeps the subtraction from wrapping. With limit 100 and 60 in
  // use, 40 passes and 41 fails, as 60 > 59.
  if (size > limit || inUse > limit - size) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHead));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<std::size_t*>(block) = size;
  // Only the requested size counts, without the head.
  inUse += size;
  return block + kHead;
}

void give(void* pointer) noexcept {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHead;
  // The size must be read before free releases the head that holds it.
  inUse -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

void* takeOrThrow(std::size_t size) {
  void* pointer = take(size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

}  // namespace

namespace test_support {

std::size_t bytesInUse() { return inUse; }

AllocationLimit::AllocationLimit(std::size_t more) { limit = inUse + more; }
AllocationLimit::AllocationLimit(InAll total) { limit = total.bytes; }
// Lifts the limit entirely instead of restoring an earlier one, so limits do not nest.
AllocationLimit::~AllocationLimit() { limit = SIZE_MAX; }

}  // namespace test_support

void* operator new(std::size_t size) { return takeOrThrow(size); }
void* operator new[](std::size_t size) { return takeOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return take(size); }
void operator delete(void* pointer) noexcept { give(pointer); }
void operator delete[](void* pointer) noexcept { give(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { give(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { give(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { give(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { give(pointer); }
