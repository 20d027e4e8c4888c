// The command tail read from the PSP's 128 bytes, held on the heap at their exact size so
// that the sanitizer sees a write past them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "com_tail.h"

namespace {

// Any length byte, DOS's own and the malformed ones, leaves the tail and its NUL inside the
// 128 bytes: at most 126 characters, as DOS gives.
TEST(CommandTail, AnyLengthByte) {
  for (const int length : {0, 5, 125, 126, 127, 128, 255}) {
    SCOPED_TRACE(length);
    const auto bytes = std::make_unique<unsigned char[]>(128);
    std::memset(bytes.get(), 'x', 128);
    bytes[0] = static_cast<unsigned char>(length);
    auto& psp = *reinterpret_cast<unsigned char(*)[128]>(bytes.get());
    const char* const tail = com::commandTail(psp);
    EXPECT_EQ(static_cast<const void*>(tail), static_cast<const void*>(bytes.get() + 1));
    const std::size_t kept = length < 126 ? static_cast<std::size_t>(length) : 126;
    EXPECT_EQ(std::string(tail), std::string(kept, 'x'));
    EXPECT_EQ(bytes[1 + kept], '\0');
  }
}

}  // namespace
