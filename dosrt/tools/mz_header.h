// The MZ header of our DOS programs: it covers only the real-mode stub, which DOS loads into
// one segment (the stub, then its transfer buffer and stack); the 32-bit program follows the
// stub in the file, where the stub reads it from. The segment, the PSP before it and the
// paragraph DOS adds to a load module make 64 KiB of conventional memory. The header's last
// four bytes, which DOS does not read, hold the program's size, so that the stub can tell a
// program read whole from a cut one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace dosrt {

constexpr std::size_t mzHeaderSize = 32;
constexpr std::size_t stubSegmentSize = 0x10000 - 0x100 - 0x10;
constexpr std::size_t programSizeOffset = 28;

// The header for a stub of `stubSize` bytes followed by a program of `programSize` bytes, or
// nullopt when the stub leaves its segment no room.
std::optional<std::array<std::uint8_t, mzHeaderSize>> mzHeader(std::size_t stubSize,
                                                               std::uint32_t programSize);

// The stub's size padded so that the header and the stub fill whole 512-byte pages. Some DOS
// loaders (DOSBox's) take the load module as whole pages and ignore the last page's byte
// count; with no part-used page both readings agree, and the 64 KiB hold.
std::size_t paddedStubSize(std::size_t stubSize);

// Where the load module that `header` describes ends in the file: the program's first byte.
std::size_t loadModuleEnd(const std::array<std::uint8_t, mzHeaderSize>& header);

}  // namespace dosrt
