// The rewrites of QUELMAR's files under their locks: the DOS names resolved in the station
// folder and the places that an error report gives.
#pragma once

#include <string>

#include "dostext/guarded_rewrite.h"

namespace quelmar {

// hostName is rewritten through workName by `procedure` ("CmdCreate_Click").
dostext::HostRewrite hostRewrite(const std::string& procedure, const std::string& hostName,
                                 const std::string& workName);

// Where waiting too long for the lock of hostName is reported.
std::string lockPlace(const std::string& procedure, const std::string& hostName);

}  // namespace quelmar
