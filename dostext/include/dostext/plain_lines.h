// Stretches of plain lines of a DOS text: lines that end in CR LF and are no block header (do
// not begin with ":"). In the macro file such a line shares the fate of the line before it, so
// the Linux programs take a stretch of them at once instead of line by line, as the bytes lie
// in their read buffer. Freestanding (only <cstddef> and the upper-casing), as the 16-bit DOS
// build includes it.
#pragma once

#include <cstddef>

#include "dostext/upper_case.h"

namespace dostext {

// Which block headers stop a stretch, by the byte after their ":": every header, or only those
// that may be headers of one macro. For a macro the byte must be its name's first letter as
// upper-cased, that letter's lower-case ASCII form, or a byte from 0x80 on (an accented letter
// may upper-case to a plain one): every header of the macro stops, most others do not.
struct StoppingHeaders {
  bool all = true;
  char upper = 0;
  char lower = 0;
};

// The headers that may be headers of the macro whose name begins with `first`.
constexpr StoppingHeaders headersOfNameStarting(char first) {
  const char upper = upperCp437(first);
  const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper - 'A' + 'a') : upper;
  return {false, upper, lower};
}

constexpr bool stops(StoppingHeaders headers, char afterColon) {
  return headers.all || afterColon == headers.upper || afterColon == headers.lower ||
         (static_cast<unsigned char>(afterColon) & 0x80) != 0;
}

// GCC's vectors of `kSize` bytes.
template <std::size_t kSize>
struct VectorOf {
  typedef char Bytes __attribute__((vector_size(kSize)));
};

// Where a stretch of plain DOS lines in bytes [from, to) stops: one past the LF of the first
// LF followed by a stopping header's ":", or at the first CR not followed by LF; at most
// `to - 1`, whose byte has no known successor. A ":" whose next byte lies at `to` or beyond
// stops, as the header is not known. Sixty-four bytes are passed over in one step while none of
// them stops, in vectors of `kWide` bytes (GCC's vectors: 16 become SSE2 on x86-64; 32 want a
// caller compiled for AVX2, into which this is always inlined); the step with a stop is looked
// at again sixteen bytes at a time, and the first stop found from the mask, whose lowest bits
// are the first byte on a little-endian machine.
template <std::size_t kWide = 16>
[[gnu::always_inline]] inline std::size_t plainUpTo(const char* bytes, std::size_t from,
                                                    std::size_t to, StoppingHeaders headers = {}) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
  using Wide = typename VectorOf<kWide>::Bytes;
  using Bytes = char __attribute__((vector_size(16)));
  using Words = unsigned long long __attribute__((vector_size(16)));
  constexpr std::size_t kStep = 64;
  std::size_t at = from;
  for (; at + kStep + 2 <= to; at += kStep) {
    Wide stop{};
    for (std::size_t part = 0; part < kStep; part += kWide) {
      Wide here, after, second;
      __builtin_memcpy(&here, bytes + at + part, kWide);
      __builtin_memcpy(&after, bytes + at + part + 1, kWide);
      __builtin_memcpy(&second, bytes + at + part + 2, kWide);
      const Wide header = (headers.all ? ~Wide{} : Wide{}) | (second == headers.upper) |
                          (second == headers.lower) | ((second & static_cast<char>(0x80)) != 0);
      stop |= ((here == '\r') & ~(after == '\n')) | ((here == '\n') & (after == ':') & header);
    }
    Bytes folded{};
    for (std::size_t part = 0; part < kWide; part += sizeof(Bytes)) {
      Bytes half;
      __builtin_memcpy(&half, reinterpret_cast<const char*>(&stop) + part, sizeof half);
      folded |= half;
    }
    const Words words = reinterpret_cast<Words>(folded);
    if ((words[0] | words[1]) != 0) break;
  }
  for (; at + sizeof(Bytes) + 2 <= to; at += sizeof(Bytes)) {
    Bytes here, after, second;
    __builtin_memcpy(&here, bytes + at, sizeof here);
    __builtin_memcpy(&after, bytes + at + 1, sizeof after);
    __builtin_memcpy(&second, bytes + at + 2, sizeof second);
    const Bytes header = (headers.all ? ~Bytes{} : Bytes{}) | (second == headers.upper) |
                         (second == headers.lower) | ((second & static_cast<char>(0x80)) != 0);
    const Words stop = reinterpret_cast<Words>(((here == '\r') & ~(after == '\n')) |
                                               ((here == '\n') & (after == ':') & header));
    if ((stop[0] | stop[1]) == 0) continue;
    at += stop[0] != 0 ? __builtin_ctzll(stop[0]) / 8 : 8 + __builtin_ctzll(stop[1]) / 8;
    return bytes[at] == '\r' ? at : at + 1;
  }
  for (; at + 1 < to; ++at) {
    const char byte = bytes[at], after = bytes[at + 1];
    if (byte == '\r' && after != '\n') return at;
    if (byte == '\n' && after == ':' && (at + 2 == to || stops(headers, bytes[at + 2])))
      return at + 1;
  }
  return at;
}

// plainUpTo's stop for a CPU without vector registers (the 386, where GCC makes a vector of
// bytes into many times as many byte steps): the CRs found by memchr, which the DOS runtime
// does with the string instructions, a line at a time, and the colons, far fewer, beside them.
// An LF stops only before a colon, so the colons stand for the LFs: a colon stops after an LF
// and before a stopping header's next byte.
inline std::size_t plainUpToByLine(const char* bytes, std::size_t from, std::size_t to,
                                   StoppingHeaders headers = {}) {
  if (from + 1 >= to) return from;
  const std::size_t last = to - 1;  // a byte before it has a known successor
  const auto find = [bytes](char byte, std::size_t at, std::size_t end) {
    if (at >= end) return end;
    const void* found = __builtin_memchr(bytes + at, byte, end - at);
    return found == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
  };
  // A colon at c stands for the LF at c - 1, which lies from `from` to before `last`.
  std::size_t colon = find(':', from + 1, last + 1);
  for (std::size_t at = from;;) {
    const std::size_t cr = find('\r', at, last);
    for (; colon <= cr && colon <= last; colon = find(':', colon + 1, last + 1))
      if (bytes[colon - 1] == '\n' && (colon + 1 == to || stops(headers, bytes[colon + 1])))
        return colon;
    if (cr == last) return last;
    if (bytes[cr + 1] != '\n') return cr;
    at = cr + 2;
  }
}

// The end of the plain lines that start at bytes[from] (just after the last one's LF), or
// `from` when none is whole before `to`. For a DOS text, from the start of a line; `headers`
// are the headers that end the lines, others being taken as plain lines. `kWide` 0 looks for
// them line by line (plainUpToByLine).
template <std::size_t kWide = 16>
[[gnu::always_inline]] inline std::size_t plainLinesEnd(const char* bytes, std::size_t from,
                                                        std::size_t to,
                                                        StoppingHeaders headers = {}) {
  if (from == to || bytes[from] == ':') return from;
  std::size_t next;
  if constexpr (kWide == 0)
    next = plainUpToByLine(bytes, from, to, headers);
  else
    next = plainUpTo<kWide>(bytes, from, to, headers);
  while (next > from + 1 && !(bytes[next - 1] == '\n' && bytes[next - 2] == '\r')) --next;
  return next > from + 1 ? next : from;
}

}  // namespace dostext
