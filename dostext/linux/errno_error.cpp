// errno to DOS error numbers.
#include "dostext/errno_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace dostext {

DosCode dosCodeFromErrno(int err) {
  switch (err) {
    case ENOENT: return DosCode::FileNotFound;
    case ENOTDIR: return DosCode::PathNotFound;
    case EMFILE:
    case ENFILE: return DosCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR: return DosCode::AccessDenied;
    case ENOMEM: return DosCode::OutOfMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosCode::DiskFull;
    case EROFS: return DosCode::WriteProtected;
    default: return DosCode::GeneralFailure;
  }
}

void throwErrno(int err, const std::string& place) { throw DosError(dosCodeFromErrno(err), place); }

void throwErrnoForPath(int err, const std::string& path, const std::string& place) {
  if (err == ENOENT) {
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash != 0) {
      struct stat st {};
      const std::string dir = path.substr(0, slash);
      if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw DosError(DosCode::PathNotFound, place);
    }
  }
  throwErrno(err, place);
}

}  // namespace dostext
