// The rehearsal of `quelmar create`: Create Macro runs first on copies of the station's host
// files in a scratch folder, so that its questions, refusals and file errors are known before
// anything in the station changes.
#pragma once

#include "dostext/scratch_folder.h"
#include "dostext/station_files.h"

namespace quelmar {

// A scratch folder with copies of those of TSTHOST.MAC, TSTHOST.CRN and their work copies
// TSTMAC.BAK and TSTCRN.BAK that the current directory holds: what Create Macro opens,
// creates, deletes or renames in the station folder.
class ScratchStation : public dostext::ScratchFolder {
 public:
  ScratchStation()
      : ScratchFolder({dostext::station::kMacroFile, dostext::station::kCronFile,
                       dostext::station::kMacroWorkCopy, dostext::station::kCronWorkCopy},
                      "quelmar create") {}
};

}  // namespace quelmar
