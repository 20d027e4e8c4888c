// What both platforms' scratch folders share: the headers-only stand-in of a host file, and
// the plain copies that a list of names asks for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dostext/scratch_folder.h"

namespace dostext::scratch {

// Whether `file` is written as a stand-in rather than copied.
bool isStandIn(const ScratchFile& file);

// Writes to `target` the stand-in of `file`: an empty line, then the block headers of the macro
// it names that `source` holds, in their order, reading `source` once; with `noLines`, the
// empty line alone. `source` is opened either way, so that a file that cannot be read fails
// here as it would in the station.
void writeStandIn(const std::string& source, const std::string& target, const ScratchFile& file,
                  const std::string& place);

std::vector<ScratchFile> copiesOf(const std::vector<std::string>& dosNames);

}  // namespace dostext::scratch
