// The Linux file layer's failures as DOS errors: errno to the DOS error number.
#pragma once

#include <string>

#include "dostext/error.h"

namespace dostext {

// errno to DOS number: ENOENT 2, ENOTDIR 3, EMFILE/ENFILE 4, EACCES/EPERM/EISDIR 5,
// ENOSPC/EDQUOT/EFBIG 101, EROFS 150, EIO 162; anything else 162.
DosCode dosCodeFromErrno(int err);

// Throws the DosError for errno `err` at `place`.
[[noreturn]] void throwErrno(int err, const std::string& place);

// Like throwErrno for a failure to open or create `path`: ENOENT becomes PathNotFound when
// the directory that should hold `path` is missing, as DOS tells the two apart.
[[noreturn]] void throwErrnoForPath(int err, const std::string& path, const std::string& place);

}  // namespace dostext
