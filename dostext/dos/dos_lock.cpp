// DOS runs one program at a time, so no other writer of ours can be between our steps: the
// locks only note the file's identity.
#include "dostext/file_lock.h"

#include "dostext/error.h"

namespace dostext {

FileLock::FileLock(const std::string& path, const std::string& place, std::chrono::milliseconds)
    : identity_(failingAs(Failure::Lock, [&] { return identityOf(path, place); })) {}

void FileLock::release() {}

WorkCopyLock::WorkCopyLock(const std::string&, const std::string&, std::chrono::milliseconds) {}

void WorkCopyLock::release() {}

}  // namespace dostext
