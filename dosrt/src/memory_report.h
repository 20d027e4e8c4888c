// The benches' view of the program's memory use (memory_report.cpp).
#pragma once

namespace dosrt::detail {

// Writes the program's conventional and extended memory use to standard output when the
// environment has DOSRT_MEMORY; does nothing otherwise.
void reportMemoryUseIfAsked();

}  // namespace dosrt::detail
