// DOS error numbers, their messages and the errno mapping.
#include "dostext/error.h"

#include <sys/stat.h>

#include <cerrno>

namespace dostext {

const char* dosMessage(DosCode code) {
  switch (code) {
    case DosCode::IllegalFunctionCall: return "Illegal function call";
    case DosCode::FileNotFound: return "File not found";
    case DosCode::PathNotFound: return "Path not found";
    case DosCode::TooManyOpenFiles: return "Too many files";
    case DosCode::AccessDenied: return "Path/File access error";
    case DosCode::InputPastEnd: return "Input past end of file";
    case DosCode::DiskFull: return "Disk full";
    case DosCode::WriteProtected: return "Disk write-protected";
    case DosCode::DriveNotReady: return "Disk not ready";
    case DosCode::GeneralFailure: return "Device I/O error";
  }
  return "Device I/O error";
}

DosCode dosCodeFromErrno(int err) {
  switch (err) {
    case ENOENT: return DosCode::FileNotFound;
    case ENOTDIR: return DosCode::PathNotFound;
    case EMFILE:
    case ENFILE: return DosCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR: return DosCode::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosCode::DiskFull;
    case EROFS: return DosCode::WriteProtected;
    default: return DosCode::GeneralFailure;
  }
}

static std::string describe(DosCode code, const std::string& place) {
  std::string text = dosMessage(code);
  if (!place.empty()) text.append(" (").append(place).append(")");
  return text;
}

DosError::DosError(DosCode code, std::string place)
    : std::runtime_error(describe(code, place)), code_(code), place_(std::move(place)) {}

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
