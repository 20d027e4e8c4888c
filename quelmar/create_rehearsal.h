// The rehearsal of `quelmar create`: Create Macro runs first on stand-ins of the station's host
// files in a scratch folder, so that its questions, refusals and file errors are known before
// anything in the station changes.
#pragma once

#include <string>
#include <vector>

#include "dostext/scratch_folder.h"
#include "hostfiles/station_files.h"

namespace quelmar {

// A scratch folder with stand-ins for those of TSTHOST.MAC, TSTHOST.CRN and their work copies
// TSTMAC.BAK and TSTCRN.BAK that the current directory holds: what Create Macro opens,
// creates, deletes or renames in the station folder. They are copies, but for TSTHOST.MAC only
// its block headers of the macro `macroName` (upper-cased), the only lines Create Macro asks
// about; it is read, not copied. When every question is answered Yes, what those lines are
// changes nothing the rehearsal finds out (a Yes is neither a refusal nor a question left
// open), and TSTHOST.MAC is not read at all.
class ScratchStation : public dostext::ScratchFolder {
 public:
  ScratchStation(const std::string& macroName, bool everyQuestionAnsweredYes)
      : ScratchFolder(std::vector<dostext::ScratchFile>{{hostfiles::station::kMacroFile, macroName,
                                                         everyQuestionAnsweredYes},
                                                        {hostfiles::station::kCronFile, {}},
                                                        {hostfiles::station::kMacroWorkCopy, {}},
                                                        {hostfiles::station::kCronWorkCopy, {}}},
                      "quelmar create") {}
};

}  // namespace quelmar
