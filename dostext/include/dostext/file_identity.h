// What tells one state of a file from another without reading it. On Linux: the device and
// inode that the name refers to, the size and the modification time in nanoseconds. Where the
// platform knows no inode (DOS), device and inode stay 0 and the size and the date and time of
// the directory entry tell the states apart. A writer that takes no lock (TstHost, an editor,
// the DOS side of a share) changes at least one of them, whether it renames a new file into
// place or rewrites the old one.
#pragma once

#include <cstdint>
#include <string>

namespace dostext {

struct FileIdentity {
  bool exists = false;  // false: the name referred to nothing; the other fields are then 0
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of what `path` refers to now (symbolic links followed), or one with `exists`
// false when nothing is there. Any other failure of the lookup is a DosError with `place`.
FileIdentity identityOf(const std::string& path, const std::string& place);

}  // namespace dostext
