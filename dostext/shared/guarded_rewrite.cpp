// The lock, the identity check and the start-over of a host file's rewrite.
#include "dostext/guarded_rewrite.h"

#include <optional>

#include "dostext/error.h"
#include "dostext/file_lock.h"
#include "dostext/files.h"

namespace dostext {

bool rewriteUnderLock(const HostRewrite& rewrite, const std::function<bool()>& pass) {
  for (int changes = 0;;) {
    const FileLock lock(rewrite.hostPath, rewrite.lockPlace);
    std::optional<WorkCopyLock> workLock;
    if (rewrite.workCopyShared) workLock.emplace(rewrite.workPath, rewrite.lockPlace);
    if (!pass()) return false;
    if (replaceFileIfUnchanged(rewrite.workPath, rewrite.hostPath, lock.identity(),
                               rewrite.replacePlace))
      return true;
    if (++changes == kChangesBeforeGivingUp) {
      failingAs(Failure::Changed, [&] { deleteFile(rewrite.workPath, rewrite.changedPlace); });
      throw DosError(DosCode::AccessDenied, rewrite.changedPlace, Failure::Changed);
    }
  }
}

}  // namespace dostext
