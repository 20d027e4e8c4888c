// The scratch folder under the system's temporary directory, and running inside it.
#include "dostext/scratch_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "dostext/errno_error.h"
#include "dostext/files.h"
#include "../shared/scratch_stand_in.h"

namespace dostext {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::error_code& error, const std::string& place) {
  throwErrno(error.value(), place);
}

void copyInto(const fs::path& folder, const ScratchFile& file, const std::string& who) {
  const std::string& dosName = file.dosName;
  const fs::path source = resolveDosName(dosName);
  const std::string place =
      who + ": copying " + dosName + " to " + folder.string() + " for the rehearsal";
  std::error_code error;
  const fs::file_status status = fs::status(source, error);
  if (!fs::exists(status)) return;
  const fs::path target = folder / source.filename();
  if (fs::is_directory(status)) {
    if (!fs::create_directory(target, error)) fail(error, place);
    return;
  }
  if (scratch::isStandIn(file))
    scratch::writeStandIn(source.string(), target.string(), file, place);
  else if (!fs::copy_file(source, target, error))
    fail(error, place);
  fs::permissions(target, status.permissions(), error);
  if (error) fail(error, place);
}

}  // namespace

ScratchFolder::ScratchFolder(const std::vector<std::string>& dosNames, std::string who)
    : ScratchFolder(scratch::copiesOf(dosNames), std::move(who)) {}

ScratchFolder::ScratchFolder(const std::vector<ScratchFile>& files, std::string who)
    : who_(std::move(who)) {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "quelmar-create-XXXXXX").string();
  if (error) fail(error, who_ + ": temporary folder");
  if (::mkdtemp(pattern.data()) == nullptr)
    throwErrno(errno, who_ + ": making " + pattern);
  path_ = pattern;
  try {
    for (const ScratchFile& file : files) copyInto(path_, file, who_);
  } catch (...) {
    fs::remove_all(path_, error);
    throw;
  }
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code error;
  fs::remove_all(path_, error);
}

void ScratchFolder::remove() {
  std::error_code error;
  fs::remove_all(path_, error);
  if (error) fail(error, who_ + ": removing " + path_);
  path_.clear();
}

void ScratchFolder::runInside(const std::function<void()>& procedure) const {
  const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (back < 0) throwErrno(errno, who_ + ": current folder");
  struct Return {
    int fd;
    ~Return() {
      // the folder left was open a moment ago; failing to return to it is beyond repair
      if (::fchdir(fd) != 0) std::abort();
      ::close(fd);
    }
  } returnTo{back};
  if (::chdir(path_.c_str()) != 0) throwErrno(errno, who_ + ": entering " + path_);
  procedure();
}

}  // namespace dostext
