// Directory entries through find first and find next (4Eh, 4Fh) in DOS's disk transfer area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dostext::dos {

struct DirectoryEntry {
  std::string name;
  std::uint16_t attributes = 0;
  std::uint16_t time = 0;  // DOS's packed time: 2-second steps
  std::uint16_t date = 0;
  std::uint32_t size = 0;
};

// The first entry that `pattern` matches (files, hidden, system and directories); false when
// none does or the path is not there. Any other failure is a DosError with `place`.
bool findFirst(const std::string& pattern, DirectoryEntry& entry, const std::string& place);

// Every entry `pattern` matches, "." and ".." left out.
std::vector<DirectoryEntry> findAll(const std::string& pattern, const std::string& place);

}  // namespace dostext::dos
