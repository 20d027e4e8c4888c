// "&Load File": appends the names of a list file from the work folder to the transfer list,
// each behind the folder typed for them (its closing backslash added when it lacks one), as
// unmarked items. The one operation that traps its own failures: whatever goes wrong, one
// message, and the program goes on; only memory running out ends the program with the fatal
// report, as it does everywhere.
#include <algorithm>

#include "dostext/error.h"
#include "dostext/files.h"
#include "form1.h"
#include "hostfiles/station_files.h"
#include "list_file.h"

using hostfiles::station::kWorkFolder;

namespace {

void loadTrapped(Form1& form) {
  try {
    const std::string name = form.InputBox("Inserisci il nome del file da caricare");
    if (name.empty()) return;
    const std::string prefix = quelmar::folderPrefix(
        form.InputBox("Inserisci il nome della directory da cui prelevare i file"));

    const auto count = static_cast<std::size_t>(form.List1.ListCount());
    const std::size_t room = quelmar::kMaxListItems - std::min(count, quelmar::kMaxListItems);
    quelmar::readListFile(
        dostext::resolveDosName(kWorkFolder + name), room, quelmar::kMaxItemLength,
        [&](std::string line) {
          std::string item = quelmar::unmarkedItem(prefix + line);
          if (item.size() > quelmar::kMaxItemLength) throw quelmar::ListLimitExceeded();
          form.List1.AddItem(std::move(item));
        },
        "CmdLoad_Click: reading " + (kWorkFolder + name));
    form.List1.SetFocus();
  } catch (const dostext::DosError&) {
    form.MsgBox("File non trovato o file troppo lungo");
  } catch (const quelmar::ListLimitExceeded&) {
    form.MsgBox("File non trovato o file troppo lungo");
  }
}

}  // namespace

void Form1::CmdLoad_Click() {
  dostext::outOfMemoryAs("CmdLoad_Click", [this] { loadTrapped(*this); });
}
