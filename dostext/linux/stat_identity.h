// The identity of a file from what stat tells of it.
#pragma once

#include <sys/stat.h>

#include "dostext/file_identity.h"

namespace dostext {

FileIdentity identityFromStat(const struct ::stat& st);

}  // namespace dostext
