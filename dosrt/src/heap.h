// The program's heap: the extended memory from the end of its image and stack to the end of
// its block.
#pragma once

namespace dosrt::detail {

void initHeap(char* begin, char* end);

}  // namespace dosrt::detail
