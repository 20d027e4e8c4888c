// The command tail of a .COM program, as DOS leaves it in the PSP: a length byte, at most 126
// characters and a CR, in 128 bytes. Pure, so that it is tested on Linux too.
#pragma once

#include <cstddef>

namespace com {

inline constexpr std::size_t kTailRoom = 126;  // the most DOS gives, the CR after them

// The tail in `pspTail` (com_psp_tail, as start.S copied it), ended by a NUL in place; a
// length byte beyond what DOS gives is taken as the most it gives, so the NUL stays inside.
inline char* commandTail(unsigned char (&pspTail)[128]) {
  const std::size_t length = pspTail[0] < kTailRoom ? pspTail[0] : kTailRoom;
  char* const tail = reinterpret_cast<char*>(pspTail + 1);
  tail[length] = '\0';
  return tail;
}

}  // namespace com
