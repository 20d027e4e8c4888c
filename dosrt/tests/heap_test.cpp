#include "heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using dosrt::detail::Heap;

class HeapTest : public ::testing::Test {
 protected:
  static constexpr std::size_t arenaSize = 64 * 1024;
  alignas(16) char arena[arenaSize];
  Heap heap;

  void SetUp() override { heap.init(arena + 3, arena + arenaSize); }

  bool inArena(const void* pointer, std::size_t bytes) const {
    const char* at = static_cast<const char*>(pointer);
    return at >= arena && at + bytes <= arena + arenaSize;
  }
};

// Blocks are aligned disjoint and inside the arena.
TEST_F(HeapTest, BlocksAlignedDisjoint) {
  std::vector<std::pair<char*, std::size_t>> blocks;
  for (std::size_t size : {1u, 7u, 8u, 9u, 100u, 0u, 1000u}) {
    char* block = static_cast<char*>(heap.allocate(size));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
    EXPECT_TRUE(inArena(block, size));
    std::memset(block, static_cast<int>(blocks.size()), size);
    blocks.emplace_back(block, size);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t j = 0; j < blocks[i].second; ++j)
      ASSERT_EQ(blocks[i].first[j], static_cast<char>(i)) << "block " << i << " overwritten";
}

// Freed blocks merge so the whole arena fits again in any order.
TEST_F(HeapTest, FreedBlocksMergeWhole) {
  const std::size_t nearlyAll = arenaSize - 64;
  for (int order = 0; order < 3; ++order) {
    SCOPED_TRACE(order);
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(heap.allocate(static_cast<std::size_t>(i % 13 + 1) * 40));
    for (void* block : blocks) ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.allocate(nearlyAll), nullptr);
    // Forwards, backwards, and odd blocks before even ones: each merges with both neighbours.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const std::size_t at = order == 0 ? i : order == 1 ? blocks.size() - 1 - i
                             : i < blocks.size() / 2 ? 2 * i + 1 : 2 * (i - blocks.size() / 2);
      heap.release(blocks[at]);
    }
    void* all = heap.allocate(nearlyAll);
    EXPECT_NE(all, nullptr);
    heap.release(all);
  }
}

// High water is the farthest reach and stays after frees.
TEST_F(HeapTest, HighWaterFarthest) {
  EXPECT_EQ(heap.highWater(), 0u);
  void* first = heap.allocate(1000);
  void* second = heap.allocate(3000);
  ASSERT_NE(second, nullptr);
  const std::size_t reach = heap.highWater();
  EXPECT_GE(reach, 4000u);
  EXPECT_LT(reach, 4000u + 64);
  heap.release(first);
  heap.release(second);
  EXPECT_EQ(heap.highWater(), reach);
  void* again = heap.allocate(2000);  // first fit: back at the start, below the mark
  EXPECT_EQ(heap.highWater(), reach);
  heap.release(again);
  ASSERT_NE(heap.allocate(5000), nullptr);
  EXPECT_GT(heap.highWater(), reach);
}

// Too large and exhausted requests give null.
TEST_F(HeapTest, TooLargeAndExhausted) {
  EXPECT_EQ(heap.allocate(arenaSize), nullptr);
  EXPECT_EQ(heap.allocate(SIZE_MAX), nullptr);
  EXPECT_EQ(heap.allocateAligned(64, SIZE_MAX - 8), nullptr);
  EXPECT_EQ(heap.allocateAligned(24, 10), nullptr);  // not a power of two
  heap.release(nullptr);
}

// Reallocate keeps the bytes and grows in place when there is room.
TEST_F(HeapTest, ReallocateKeepsBytes) {
  char* block = static_cast<char*>(heap.reallocate(nullptr, 10));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abcdefghij", 10);
  EXPECT_EQ(heap.reallocate(block, 12), block);  // within the rounded block
  char* grown = static_cast<char*>(heap.reallocate(block, 5000));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::memcmp(grown, "abcdefghij", 10), 0);
  EXPECT_EQ(heap.reallocate(grown, arenaSize), nullptr);
  EXPECT_EQ(std::memcmp(grown, "abcdefghij", 10), 0);  // a failed grow leaves the block
  heap.release(grown);
  EXPECT_NE(heap.allocate(arenaSize - 64), nullptr);
}

// Aligned blocks are aligned and free like any other.
TEST_F(HeapTest, AlignedBlocksAligned) {
  for (std::size_t alignment : {16u, 64u, 4096u}) {
    SCOPED_TRACE(alignment);
    void* before = heap.allocate(3);
    char* aligned = static_cast<char*>(heap.allocateAligned(alignment, 100));
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % alignment, 0u);
    EXPECT_TRUE(inArena(aligned, 100));
    std::memset(aligned, 0x5A, 100);
    char* moved = static_cast<char*>(heap.reallocate(aligned, 20000));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved[99], 0x5A);
    heap.release(moved);
    heap.release(before);
    void* all = heap.allocate(arenaSize - 64);
    EXPECT_NE(all, nullptr);
    heap.release(all);
  }
}

}  // namespace
