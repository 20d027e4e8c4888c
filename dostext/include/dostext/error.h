// Errors of the DOS file layer: a DOS error number, the message of the error table
// that the programs show, the place where the failing step stands, and the kind of step that
// failed, which callers test (the place is for the operator). No platform code: the forms
// toolkit reports its own errors with it too.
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
// Every code above, for what lists them all (the operator's manual is held to it).
inline constexpr DosCode kDosCodes[] = {DosCode::IllegalFunctionCall,
                                        DosCode::FileNotFound,
                                        DosCode::PathNotFound,
                                        DosCode::TooManyOpenFiles,
                                        DosCode::AccessDenied,
                                        DosCode::InputPastEnd,
                                        DosCode::DiskFull,
                                        DosCode::WriteProtected,
                                        DosCode::DriveNotReady,
                                        DosCode::GeneralFailure};

// The message of the error table: "File not found", "Path not found",
// "Path/File access error", "Disk full", "Input past end of file", "Illegal function call", ...
const char* dosMessage(DosCode code);

// What a failure stopped, for callers that act on it: a file operation of its own, waiting
// for the lock of a host file, putting a work copy in the host file's place, or giving up on a
// host file that other writers kept changing.
enum class Failure { FileOperation, Lock, Replace, Changed };

class DosError : public std::runtime_error {
 public:
  // `note` tells the operator what the failure left where a file is not where it belongs
  // ("TSTMAC.BAK holds the new TSTHOST.MAC"); reports give it on a line of its own.
  DosError(DosCode code, std::string place, Failure failure = Failure::FileOperation,
           std::string note = {});
  DosCode code() const { return code_; }
  Failure failure() const { return failure_; }
  int number() const { return static_cast<int>(code_); }
  const char* message() const { return dosMessage(code_); }
  const std::string& place() const { return place_; }
  const std::string& note() const { return note_; }

 private:
  DosCode code_;
  std::string place_;
  Failure failure_;
  std::string note_;
};

// Runs `step`; a DosError of an ordinary file operation that it throws comes out as one of
// `failure` (a kind already given stays).
template <class Step>
decltype(auto) failingAs(Failure failure, Step&& step) {
  try {
    return step();
  } catch (const DosError& error) {
    if (error.failure() != Failure::FileOperation) throw;
    throw DosError(error.code(), error.place(), failure, error.note());
  }
}

}  // namespace dostext
