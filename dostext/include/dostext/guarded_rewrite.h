// A host file rewritten whole through its work copy, safe against other writers: ours wait
// for one another on the file's lock, and a change by a writer that takes no lock (TstHost, an
// editor, the DOS side of a share) makes the rewrite start over from the new content instead
// of undoing it. What is left is the few microseconds between the last check and the rename.
#pragma once

#include <functional>
#include <string>

namespace dostext {

// How many changes by other writers in a row a rewrite starts over from.
inline constexpr int kChangesBeforeGivingUp = 3;

struct HostRewrite {
  std::string hostPath;
  std::string workPath;
  bool workCopyShared = false;  // the work copy serves other host files too: locked as well
  std::string lockPlace;        // where waiting too long for the lock is reported
  std::string replacePlace;     // where a failure to put the work copy in place is reported
  std::string changedPlace;     // where giving up on a changing host file is reported
};

// Runs `pass` under the host file's lock. The pass opens and reads the host file, writes the
// whole work copy and closes both (the work copy synced); it returns false when the host file
// is to stay as it is, and the work copy is then the pass's business. When it returns true the
// work copy replaces the host file, if no other writer changed the host file since the lock was
// taken; otherwise the pass runs again on the new content. The third change in a row gives up
// with DosError AccessDenied at changedPlace, the work copy deleted and the host file as the
// other writer left it. Returns whether the host file was replaced. The lock is released on
// every way out.
bool rewriteUnderLock(const HostRewrite& rewrite, const std::function<bool()>& pass);

}  // namespace dostext
