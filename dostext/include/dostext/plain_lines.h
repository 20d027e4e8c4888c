// Stretches of plain lines of a DOS text: lines that end in CR LF and are no block header (do
// not begin with ":"). In the macro file such a line shares the fate of the line before it, so
// the Linux programs take a stretch of them at once instead of line by line, as the bytes lie
// in their read buffer. Freestanding (only <cstddef>), as the 16-bit DOS build includes it.
#pragma once

#include <cstddef>

namespace dostext {

// Where a stretch of plain DOS lines in bytes [from, to) stops: one past the LF of the first
// LF followed by ":", or at the first CR not followed by LF; at most `to - 1`, whose byte has no
// known successor. Sixteen bytes are looked at in one step (GCC's vectors, which become SSE2
// on x86-64), and the first stop in them is found from the mask, whose lowest bits are the
// first byte on a little-endian machine.
inline std::size_t plainUpTo(const char* bytes, std::size_t from, std::size_t to) {
  using Bytes = char __attribute__((vector_size(16)));
  using Words = unsigned long long __attribute__((vector_size(16)));
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
  const Bytes cr = Bytes{} + '\r', lf = Bytes{} + '\n', colon = Bytes{} + ':';
  std::size_t at = from;
  for (; at + sizeof(Bytes) < to; at += sizeof(Bytes)) {
    Bytes here, after;
    __builtin_memcpy(&here, bytes + at, sizeof here);
    __builtin_memcpy(&after, bytes + at + 1, sizeof after);
    const Words stop = reinterpret_cast<Words>(((here == cr) & (after != lf)) |
                                               ((here == lf) & (after == colon)));
    if ((stop[0] | stop[1]) == 0) continue;
    at += stop[0] != 0 ? __builtin_ctzll(stop[0]) / 8 : 8 + __builtin_ctzll(stop[1]) / 8;
    return bytes[at] == '\r' ? at : at + 1;
  }
  for (; at + 1 < to; ++at) {
    const char byte = bytes[at], after = bytes[at + 1];
    if (byte == '\r' && after != '\n') return at;
    if (byte == '\n' && after == ':') return at + 1;
  }
  return at;
}

// The end of the plain lines that start at bytes[from] (just after the last one's LF), or
// `from` when none is whole before `to`. For a DOS text, from the start of a line.
inline std::size_t plainLinesEnd(const char* bytes, std::size_t from, std::size_t to) {
  if (from == to || bytes[from] == ':') return from;
  std::size_t next = plainUpTo(bytes, from, to);
  while (next > from + 1 && !(bytes[next - 1] == '\n' && bytes[next - 2] == '\r')) --next;
  return next > from + 1 ? next : from;
}

}  // namespace dostext
