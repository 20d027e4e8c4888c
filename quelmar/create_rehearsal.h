// The rehearsal of `quelmar create`: Create Macro runs first on stand-ins of the station's
// host files in a temporary folder, so that its questions, refusals and file errors are known
// before anything in the station changes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quelmar {

// A temporary folder with stand-ins for those of TSTHOST.MAC, TSTHOST.CRN and their work
// copies TSTMAC.BAK and TSTCRN.BAK that the current directory holds, under the names they have
// there and with their permission bits: copies, but for TSTHOST.MAC only its block headers of
// the macro `macroName` (upper-cased), which are all that Create Macro asks about. Removed with
// everything in it at the end.
class ScratchStation {
 public:
  // DosError when the folder or a stand-in cannot be made.
  explicit ScratchStation(std::string_view macroName);
  ~ScratchStation();
  ScratchStation(const ScratchStation&) = delete;
  ScratchStation& operator=(const ScratchStation&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs `procedure` with `folder` as the current directory; the previous one comes back
// afterwards, also when the procedure throws.
void runInFolder(const std::filesystem::path& folder, const std::function<void()>& procedure);

// Which file a name stands for, and how it was when looked at: a rewrite through a work copy
// gives the name a new file.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of the DOS name `dosName` in the current directory.
FileIdentity identityOf(const std::string& dosName);

}  // namespace quelmar
