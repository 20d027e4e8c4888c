#include "mz_header.h"

#include <gtest/gtest.h>

namespace {

std::size_t word(const std::array<std::uint8_t, dosrt::mzHeaderSize>& header, std::size_t at) {
  return header[at] | std::size_t{header[at + 1]} << 8;
}

// Covers the stub and gives it one segment.
TEST(MzHeader, CoversStub) {
  struct Case {
    std::size_t stub, lastPage, pages, extra;
  };
  // Load modules ending inside a page, on a page boundary, and one byte past it.
  for (const Case& c : {Case{2000, 2032 % 512, 4, (0xFEF0 - 2000) / 16},
                        Case{480, 0, 1, (0xFEF0 - 480) / 16},
                        Case{481, 1, 2, (0xFEF0 - 496) / 16}}) {
    SCOPED_TRACE(c.stub);
    const auto header = dosrt::mzHeader(c.stub, 0x0123ABCD);
    ASSERT_TRUE(header);
    EXPECT_EQ((*header)[0], 'M');
    EXPECT_EQ((*header)[1], 'Z');
    EXPECT_EQ(word(*header, 2), c.lastPage);
    EXPECT_EQ(word(*header, 4), c.pages);
    EXPECT_EQ(word(*header, 6), 0u);       // relocations
    EXPECT_EQ(word(*header, 8), 2u);       // header paragraphs
    EXPECT_EQ(word(*header, 10), c.extra);
    EXPECT_EQ(word(*header, 12), c.extra);
    EXPECT_EQ(word(*header, 16), 0xFEE0u); // SP
    EXPECT_EQ(dosrt::loadModuleEnd(*header), dosrt::mzHeaderSize + c.stub);
    EXPECT_EQ(word(*header, 28), 0xABCDu);  // the program's size, for the stub
    EXPECT_EQ(word(*header, 30), 0x0123u);
    // The stub, rounded to paragraphs, and the extra memory fill the segment; with the PSP
    // and the paragraph DOS adds they are 64 KiB.
    EXPECT_EQ((c.stub + 15) / 16 * 16 + c.extra * 16, dosrt::stubSegmentSize);
    EXPECT_EQ(dosrt::stubSegmentSize + 0x100 + 0x10, 0x10000u);
  }
}

// Refuses a stub that fills its segment.
TEST(MzHeader, RefusesStubFills) {
  EXPECT_FALSE(dosrt::mzHeader(dosrt::stubSegmentSize - 0x1000 + 1, 0));
  EXPECT_TRUE(dosrt::mzHeader(dosrt::stubSegmentSize - 0x1000, 0));
}

// A padded stub ends on a page, so every loader gives it the same block.
TEST(MzHeader, PaddedStub) {
  for (const std::size_t stub : {std::size_t{1}, std::size_t{480}, std::size_t{481}, std::size_t{3356}}) {
    SCOPED_TRACE(stub);
    const std::size_t padded = dosrt::paddedStubSize(stub);
    EXPECT_GE(padded, stub);
    EXPECT_LT(padded - stub, 512u);
    const auto header = dosrt::mzHeader(padded, 0);
    ASSERT_TRUE(header);
    EXPECT_EQ(word(*header, 2), 0u);  // no part-used last page
    // Whole pages less the header, as DOSBox reads it, is the exact load module.
    EXPECT_EQ(word(*header, 4) * 512 - dosrt::mzHeaderSize, padded);
  }
}

}  // namespace
