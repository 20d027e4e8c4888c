// The file layer's names and whole-file operations: case-blind DOS names with "\" separators,
// the read-only test, deletion, and the replacement of a host file by its work copy. The
// platform's implementation is linked (dostext_linux on Linux).
#pragma once

#include <string>
#include <string_view>

#include "dostext/file_identity.h"

namespace dostext {

// Resolves a DOS name ("work\LISTA.LST", "WORK\lista.lst", "TSTHOST.MAC") against the current
// directory, component by component: an entry that matches exactly is taken first, otherwise
// one that matches ignoring case (a-z / A-Z); a component that does not exist keeps the name as
// written. Both "\" and "/" separate components. Returns a Linux path relative to the current
// directory (or absolute when the name was).
std::string resolveDosName(std::string_view dosName);

// Whether DOS would refuse to delete or overwrite what `path` names: a read-only file (on Linux
// the owner-write bit clear, even for root, or not writable by this user) or a directory.
// False when nothing is there.
bool isReadOnly(const std::string& path);

// Replaces `target` by `workCopy`, which the caller has written, flushed, committed to the
// disk and closed. A read-only target (isReadOnly) is refused as DOS refuses to delete it:
// DosError AccessDenied, the work copy is left holding the result and the target is unchanged.
// Otherwise the work copy takes the target's name. On Linux that is one atomic rename, the
// target keeps its permission bits, its owner and its group (as far as this process may give
// them: the group alone, or neither, when it may not), and the directory is fsync'd. Where a
// rename cannot go over a file (DOS), the target is deleted and the committed work copy renamed.
// A missing target is simply created by the rename. Errors are DosErrors with `place`, of the
// kind Failure::Replace.
void replaceFile(const std::string& workCopy, const std::string& target, const std::string& place);

// Like replaceFile, but only when the target still has the identity `expected`, checked right
// before the rename. Returns false, renaming nothing, when a writer changed it meanwhile.
bool replaceFileIfUnchanged(const std::string& workCopy, const std::string& target,
                            const FileIdentity& expected, const std::string& place);

// Deletes a file; DosError on failure. A read-only file (as for replaceFile) is refused with
// AccessDenied, as DOS refuses it.
void deleteFile(const std::string& path, const std::string& place);

}  // namespace dostext
