// DOS names, the read-only test, deletion and the replacement of host files under DOS.
#include "dos_calls.h"
#include "dostext/delete_refusal.h"
#include "dostext/files.h"

namespace dostext {

namespace {

// The number of a delete that failed: a "not found" for a file still there is a refusal.
int deleteError(const std::string& path, const std::string& place) {
  dosrt::RealModeRegs regs;
  const int error = dos::callOnName(0x4100, path, regs, place);
  return deleteErrorNumber(error, [&path] { return dos::attributesOf(path) >= 0; });
}

// DOS cannot rename over a file: the target goes first (DOS refuses a read-only one with 5,
// and the committed work copy keeps the result), then the work copy takes its name. A target
// already gone is no failure. Should the rename fail, the target is gone and the report says
// where its new content is, so that the operator can finish with REN.
void deleteThenRename(const std::string& workCopy, const std::string& target,
                      const std::string& place) {
  const int gone = deleteError(target, place);
  if (gone != 0 && gone != static_cast<int>(DosCode::FileNotFound))
    dos::fail(gone, place, Failure::Replace);
  dosrt::RealModeRegs regs;
  regs.es = dos::putName(target, dos::kSecondName, place);
  regs.edi = dos::kSecondName;
  if (const int error = dos::callOnName(0x5600, workCopy, regs, place))
    throw DosError(static_cast<DosCode>(error), place, Failure::Replace,
                   workCopy + " holds the new " + target);
}

}  // namespace

// DOS finds a name whatever its case, so the name is its own lookup.
std::string resolveDosName(std::string_view dosName) {
  std::string name(dosName);
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

bool isReadOnly(const std::string& path) {
  const int attributes = dos::attributesOf(path);
  return attributes >= 0 && (attributes & (dos::kReadOnly | dos::kDirectory)) != 0;
}

void replaceFile(const std::string& workCopy, const std::string& target, const std::string& place) {
  deleteThenRename(workCopy, target, place);
}

bool replaceFileIfUnchanged(const std::string& workCopy, const std::string& target,
                            const FileIdentity& expected, const std::string& place) {
  if (failingAs(Failure::Replace, [&] { return identityOf(target, place); }) != expected)
    return false;
  deleteThenRename(workCopy, target, place);
  return true;
}

void deleteFile(const std::string& path, const std::string& place) {
  if (const int error = deleteError(path, place)) dos::fail(error, place);
}

}  // namespace dostext
