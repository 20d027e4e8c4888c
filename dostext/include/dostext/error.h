// Errors of the DOS file layer: a DOS error number, the message of the error table
// that the programs show, and the place where the failing step stands.
#pragma once

#include <stdexcept>
#include <string>

namespace dostext {

// DOS error numbers. Those above 99 follow the run-time errors of DOS programs.
enum class DosCode : int {
  IllegalFunctionCall = 1,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InputPastEnd = 100,
  DiskFull = 101,
  WriteProtected = 150,
  DriveNotReady = 152,
  GeneralFailure = 162,
};

// The message of the error table: "File not found", "Path not found",
// "Path/File access error", "Disk full", "Input past end of file", "Illegal function call", ...
const char* dosMessage(DosCode code);

// errno to DOS number: ENOENT 2, ENOTDIR 3, EMFILE/ENFILE 4, EACCES/EPERM/EISDIR 5,
// ENOSPC/EDQUOT/EFBIG 101, EROFS 150, EIO 162; anything else 162.
DosCode dosCodeFromErrno(int err);

class DosError : public std::runtime_error {
 public:
  DosError(DosCode code, std::string place);
  DosCode code() const { return code_; }
  int number() const { return static_cast<int>(code_); }
  const char* message() const { return dosMessage(code_); }
  const std::string& place() const { return place_; }

 private:
  DosCode code_;
  std::string place_;
};

// Throws the DosError for errno `err` at `place`.
[[noreturn]] void throwErrno(int err, const std::string& place);

// Like throwErrno for a failure to open or create `path`: ENOENT becomes PathNotFound when
// the directory that should hold `path` is missing, as DOS tells the two apart.
[[noreturn]] void throwErrnoForPath(int err, const std::string& path, const std::string& place);

}  // namespace dostext
