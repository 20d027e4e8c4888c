// An allocator that fails on request, for the tests of memory running out: this test program
// replaces operator new and delete, counts the bytes in use, and while an AllocationLimit
// lives refuses any allocation that would take them past its limit with std::bad_alloc.
#pragma once

#include <cstddef>

namespace test_support {

std::size_t bytesInUse();

class AllocationLimit {
 public:
  // At most `more` bytes beyond those in use now.
  explicit AllocationLimit(std::size_t more);
  // At most `total.bytes` bytes in use.
  struct InAll {
    std::size_t bytes;
  };
  explicit AllocationLimit(InAll total);
  ~AllocationLimit();
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;
};

}  // namespace test_support
