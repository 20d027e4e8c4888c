// What both platforms' scratch folders share: the headers-only stand-in of a host file, and
// the plain copies that a list of names asks for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dostext/scratch_folder.h"

namespace dostext::scratch {

// Writes to `target` an empty line and then the block headers of the macro `name` that
// `source` holds, in their order, reading `source` once.
void writeHeadersOf(const std::string& source, const std::string& target, std::string_view name,
                    const std::string& place);

std::vector<ScratchFile> copiesOf(const std::vector<std::string>& dosNames);

}  // namespace dostext::scratch
