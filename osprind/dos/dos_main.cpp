// OSPRIND.COM: the DOS side of OSPRIND. The rules and the pass are the Linux program's
// (removal_rules.h, removal_run.h); this file gives them DOS's files through INT 21h.
//
// Where it differs from the Linux program, and why:
// - DOS cannot rename over an existing file. File.Tmp is written whole, committed (INT 21h
//   68h, from DOS 3.3) and closed; then the named file is deleted and File.Tmp renamed to it.
//   A read-only named file is refused by DOS with error 5, File.Tmp left holding the result;
//   so is one that DOSBox's host refuses to delete, which DOSBox answers with 2
//   (dostext/delete_refusal.h). Should the rename fail after the deletion, the report's line
//   is followed by one more, "File.Tmp holds the new TSTHOST.MAC" (the name as given), for the
//   operator's REN.
// - A short write (DOS's way of saying the disk is full) is error 101.
// - A critical error (INT 24h) fails the call instead of asking "Abort, Retry, Fail?":
//   150 plus the critical error code (150 write-protected, 152 not ready, 162 general failure).
// - Ctrl+C and Ctrl+Break end the run with exit code 255, as SIGINT does on Linux; between the
//   deletion of the named file and the rename of File.Tmp they wait for the rename.
// - DOS names have no case: the named file is whatever DOS finds under the name as typed.
//
// The places of the run-time error report are the Linux program's (removal_run.h's
// kStepPlaces), except that DOS replaces in two steps: deleting the named file, then renaming
// File.Tmp to it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "com_calls.h"
#include "dos_errors.h"
#include "dostext/delete_refusal.h"
#include "hostfiles/station_files.h"
#include "removal_run.h"

extern "C" {
extern unsigned char com_psp_tail[128];
extern volatile unsigned char osprind_critical_error;  // critical error code + 1; 0: none
extern volatile unsigned char osprind_break_held;
extern volatile unsigned char osprind_break_pending;
void osprind_critical_handler();
void osprind_break_handler();
int com_main();
}

namespace {

using com::offsetOf;
using com::Registers;
using osprind::removal::Buffer;
using osprind::removal::Step;

constexpr int kDiskFull = 101;
constexpr std::uint16_t kInvalidFunction = 1;
constexpr int kExitBreak = 255;
constexpr std::uint16_t kStdout = 1;

char gReadBuffer[32 * 1024];
char gWriteBuffer[4 * 1024];

class DosFiles {
 public:
  bool say(std::string_view bytes) { return writeAll(kStdout, bytes.data(), bytes.size()); }

  bool createTemp() {
    Registers r;
    r.ax = 0x3C00;  // create or truncate, normal attributes
    r.dx = offsetOf(hostfiles::station::kRemovalWorkCopy);
    if (!call(r)) return false;
    temp_ = r.ax;
    return true;
  }

  bool openHost(std::string_view name) {
    name = dostext::leading(name, sizeof name_ - 1);
    __builtin_memcpy(name_, name.data(), name.size());
    name_[name.size()] = '\0';
    Registers r;
    r.ax = 0x3D00;  // open for reading
    r.dx = offsetOf(name_);
    if (!call(r)) return false;
    host_ = r.ax;
    return true;
  }

  bool read(char* into, std::size_t max, std::size_t& got) {
    Registers r;
    r.ax = 0x3F00;
    r.bx = host_;
    r.cx = static_cast<std::uint16_t>(max);
    r.dx = offsetOf(into);
    if (!call(r)) return false;
    got = r.ax;
    return true;
  }

  bool seek(std::uint64_t offset) {
    Registers r;
    r.ax = 0x4200;  // from the start
    r.bx = host_;
    r.cx = static_cast<std::uint16_t>(offset >> 16);
    r.dx = static_cast<std::uint16_t>(offset);
    return call(r);
  }

  bool writeTemp(const char* data, std::size_t size) { return writeAll(temp_, data, size); }

  bool closeTemp() {
    if (dosVersion() >= 0x031E) {  // commit: DOS 3.30 and later
      Registers r;
      r.ax = 0x6800;
      r.bx = temp_;
      if (!call(r) && error_ != kInvalidFunction) return false;
    }
    return close(temp_);
  }

  bool closeHost() { return close(host_); }

  template <class CopyToTemp>
  Step rewrite(std::string_view, CopyToTemp copyToTemp) {
    const Step copied = copyToTemp();
    return copied == Step::None ? replaceHost() : copied;
  }

  // A byte loop is slower under DOS than the string instructions that find each line end.
  static constexpr bool kSkipsPlainLines = false;
  static constexpr bool kCopiesKeptBytes = false;
  int error() const { return error_; }
  void setError(int number) { error_ = number; }
  Buffer readBuffer() { return {gReadBuffer, sizeof gReadBuffer}; }
  Buffer writeBuffer() { return {gWriteBuffer, sizeof gWriteBuffer}; }

 private:
  // The named file deleted, then File.Tmp renamed to it; Ctrl+Break waits in between.
  Step replaceHost() {
    osprind_break_held = 1;
    Registers r;
    r.ax = 0x4100;
    r.dx = offsetOf(name_);
    if (!call(r)) {
      error_ = dostext::deleteErrorNumber(error_, [this] { return found(name_); });
      return release(Step::DeleteHost);
    }
    r = Registers{};
    r.ax = 0x5600;
    r.dx = offsetOf(hostfiles::station::kRemovalWorkCopy);
    r.di = offsetOf(name_);  // ES:DI, and ES = DS in a .COM
    return release(call(r) ? Step::None : Step::RenameTemp);
  }

  // The call, with its error number kept: a critical error becomes 150 + its code.
  bool call(Registers& r) {
    osprind_critical_error = 0;
    if (com::dosInOurSegments(r)) return true;
    error_ = osprind::dos::errorNumber(r.ax, osprind_critical_error);
    return false;
  }

  bool writeAll(std::uint16_t handle, const char* data, std::size_t size) {
    Registers r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = static_cast<std::uint16_t>(size);
    r.dx = offsetOf(data);
    if (!call(r)) return false;
    if (r.ax == size) return true;
    error_ = kDiskFull;  // DOS writes fewer bytes than asked when the disk is full
    return false;
  }

  // Whether DOS finds the file (its attributes), without touching error_.
  static bool found(const char* name) {
    Registers r;
    r.ax = 0x4300;
    r.dx = offsetOf(name);
    return com::dosInOurSegments(r);
  }

  bool close(std::uint16_t handle) {
    Registers r;
    r.ax = 0x3E00;
    r.bx = handle;
    return call(r);
  }

  static std::uint16_t dosVersion() {
    Registers r;
    r.ax = 0x3000;
    com::dosInOurSegments(r);
    return static_cast<std::uint16_t>((r.ax & 0xFF) << 8 | r.ax >> 8);  // major.minor
  }

  static Step release(Step step) {
    osprind_break_held = 0;
    return step;
  }

  char name_[128] = {};
  std::uint16_t temp_ = 0;
  std::uint16_t host_ = 0;
  int error_ = 0;
};
static_assert(osprind::removal::RemovalPlatform<DosFiles>);

DosFiles gFiles;

std::string_view commandTail() {
  const std::size_t length = com_psp_tail[0] < 127 ? com_psp_tail[0] : 127;
  return std::string_view(reinterpret_cast<const char*>(com_psp_tail + 1), length);
}

}  // namespace

int com_main() {
  com::setVector(0x23, com::farPointer(com::codeSegment(), osprind_break_handler));
  com::setVector(0x24, com::farPointer(com::codeSegment(), osprind_critical_handler));
  const int code = osprind::removal::runOsprind(gFiles, commandTail());
  return osprind_break_pending != 0 ? kExitBreak : code;
}
