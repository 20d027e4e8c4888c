#include "mz_header.h"

namespace dosrt {
namespace {

void putWord(std::array<std::uint8_t, mzHeaderSize>& header, std::size_t at, std::size_t value) {
  header[at] = static_cast<std::uint8_t>(value & 0xFF);
  header[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::size_t wordAt(const std::array<std::uint8_t, mzHeaderSize>& header, std::size_t at) {
  return header[at] | std::size_t{header[at + 1]} << 8;
}

}  // namespace

std::optional<std::array<std::uint8_t, mzHeaderSize>> mzHeader(std::size_t stubSize,
                                                               std::uint32_t programSize) {
  const std::size_t stubParagraphs = (stubSize + 15) / 16;
  constexpr std::size_t minimumRoom = 0x1000;  // stack and a small transfer buffer
  if (stubParagraphs * 16 + minimumRoom > stubSegmentSize) return std::nullopt;
  const std::size_t fileBytes = mzHeaderSize + stubSize;
  const std::size_t extraParagraphs = (stubSegmentSize - stubParagraphs * 16) / 16;
  std::array<std::uint8_t, mzHeaderSize> header{};
  header[0] = 'M';
  header[1] = 'Z';
  putWord(header, 2, fileBytes % 512);
  putWord(header, 4, (fileBytes + 511) / 512);
  putWord(header, 6, 0);                   // no relocations
  putWord(header, 8, mzHeaderSize / 16);
  putWord(header, 10, extraParagraphs);    // minimum = maximum: DOS leaves the rest free
  putWord(header, 12, extraParagraphs);
  putWord(header, 14, 0);                  // SS:SP at the top of the segment
  putWord(header, 16, stubSegmentSize - 16);
  putWord(header, 18, 0);
  putWord(header, 20, 0);                  // CS:IP at the stub's first byte
  putWord(header, 22, 0);
  putWord(header, 24, mzHeaderSize);
  putWord(header, 26, 0);
  putWord(header, programSizeOffset, programSize & 0xFFFF);
  putWord(header, programSizeOffset + 2, programSize >> 16);
  return header;
}

std::size_t paddedStubSize(std::size_t stubSize) {
  return (mzHeaderSize + stubSize + 511) / 512 * 512 - mzHeaderSize;
}

std::size_t loadModuleEnd(const std::array<std::uint8_t, mzHeaderSize>& header) {
  const std::size_t lastPage = wordAt(header, 2);
  const std::size_t pages = wordAt(header, 4);
  return lastPage == 0 ? pages * 512 : (pages - 1) * 512 + lastPage;
}

}  // namespace dosrt
