#include "create_rehearsal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "dostext/error.h"
#include "dostext/files.h"
#include "dostext/host_file_rules.h"
#include "dostext/lines.h"

namespace quelmar {

namespace {

// What Create Macro opens, creates, deletes or renames in the station folder.
constexpr const char* kMacroFile = "TSTHOST.MAC";
constexpr const char* kStationFiles[] = {kMacroFile, "TSTHOST.CRN", "TSTMAC.BAK", "TSTCRN.BAK"};

[[noreturn]] void fail(const std::error_code& error, const std::string& place) {
  dostext::throwErrno(error.value(), place);
}

// The rehearsal's TSTHOST.MAC: the station's block headers of the macro `name` (upper-cased),
// in their order, after an empty line that makes it a DOS text whatever bytes they hold. Create
// Macro asks about those alone, so the rehearsal asks what the station's run will ask, and the
// file is read once (a stretch at a time up to the next such header) instead of copied.
void writeHeadersOf(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::string_view name, const std::string& place) {
  dostext::LineReader in(source.string(), place);
  dostext::LineWriter out(target.string(), place);
  out.writeLine("");
  std::string_view line;
  for (;;) {
    if (!in.takePlainLines(name).empty()) continue;
    if (!in.nextView(line)) break;
    if (dostext::isHeaderOf(line, name)) out.writeLine(line);
  }
  in.close();
  out.close();
}

void copyInto(const std::filesystem::path& folder, const char* dosName, std::string_view name) {
  namespace fs = std::filesystem;
  const fs::path source = dostext::resolveDosName(dosName);
  const std::string place = std::string("quelmar create: copying ") + dosName + " to " +
                            folder.string() + " for the rehearsal";
  std::error_code error;
  const fs::file_status status = fs::status(source, error);
  if (!fs::exists(status)) return;
  const fs::path target = folder / source.filename();
  if (fs::is_directory(status)) {
    // a folder in the way of a file gives the rehearsal the same failure as the station
    if (!fs::create_directory(target, error)) fail(error, place);
    return;
  }
  if (std::string_view(dosName) == kMacroFile)
    writeHeadersOf(source, target, name, place);
  else if (!fs::copy_file(source, target, error))
    fail(error, place);
  fs::permissions(target, status.permissions(), error);
  if (error) fail(error, place);
}

}  // namespace

ScratchStation::ScratchStation(std::string_view macroName) {
  std::error_code error;
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / "quelmar-create-XXXXXX").string();
  if (error) fail(error, "quelmar create: temporary folder");
  if (::mkdtemp(pattern.data()) == nullptr)
    dostext::throwErrno(errno, "quelmar create: making " + pattern);
  path_ = pattern;
  try {
    for (const char* file : kStationFiles) copyInto(path_, file, macroName);
  } catch (...) {
    std::filesystem::remove_all(path_, error);
    throw;
  }
}

ScratchStation::~ScratchStation() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

void runInFolder(const std::filesystem::path& folder, const std::function<void()>& procedure) {
  const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (back < 0) dostext::throwErrno(errno, "quelmar create: current folder");
  struct Return {
    int fd;
    ~Return() {
      // the station folder was open a moment ago; failing to return to it is beyond repair
      if (::fchdir(fd) != 0) std::abort();
      ::close(fd);
    }
  } returnTo{back};
  if (::chdir(folder.c_str()) != 0)
    dostext::throwErrno(errno, "quelmar create: entering " + folder.string());
  procedure();
}

FileIdentity identityOf(const std::string& dosName) {
  struct stat st {};
  if (::stat(dostext::resolveDosName(dosName).c_str(), &st) != 0) return {};
  return FileIdentity{
      true, st.st_dev, st.st_ino, st.st_size,
      static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

}  // namespace quelmar
