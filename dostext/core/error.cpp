// DOS error numbers and their messages.
#include "dostext/error.h"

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

static std::string describe(DosCode code, const std::string& place) {
  std::string text = dosMessage(code);
  if (!place.empty()) text.append(" (").append(place).append(")");
  return text;
}

DosError::DosError(DosCode code, std::string place, Failure failure, std::string note)
    : std::runtime_error(describe(code, place)),
      code_(code),
      place_(std::move(place)),
      failure_(failure),
      note_(std::move(note)) {}

}  // namespace dostext
