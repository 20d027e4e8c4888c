/*
 * Puts one macro's entry into the cron file. rewriteCronFile names the host file and its work copy
 * and runs the pass inside rewriteUnderLock. copyCronFile copies line by line, asks the form about
 * a matching line, and reports through its bool whether the work copy is complete. typedName
 * serves the message, nameUpper the comparison.
 */
#include "create_cron.h"

#include <string_view>

#include "dostext/guarded_rewrite.h"
#include "dostext/lines.h"
#include "form1.h"
#include "host_rewrite.h"
#include "hostfiles/cron_entry.h"
#include "hostfiles/host_file_rules.h"
#include "hostfiles/station_files.h"

using hostfiles::station::kCronFile;
using hostfiles::station::kCronWorkCopy;

namespace {

// One pass over TSTHOST.CRN into TSTCRN.BAK; false when an answer keeps TSTHOST.CRN as it is.
bool copyCronFile(Form1& form, const dostext::HostRewrite& rewrite, const std::string& entry,
                  const std::string& typedName, const std::string& nameUpper) {
  dostext::LineReader host(rewrite.hostPath, std::string("CmdCreate_Click: open ") + kCronFile);
  dostext::LineWriter work(rewrite.workPath, std::string("CmdCreate_Click: write ") + kCronWorkCopy);

  bool replaced = false;
  std::string_view line;
  while (host.nextView(line)) {
    if (hostfiles::isCronEntryOf(line, nameUpper)) {
      const forms::Answer answer =
          form.MsgBox("Il comando " + typedName + " \x82 presente nel file TSTHOST.CRN.\r" +
                          "Bisogna sostituirlo ?       [" + std::string(line) + "]",
                      forms::Buttons::YesNo);
      if (answer != forms::Answer::Yes) {
        host.close();
        work.close();
        return false;
      }
      // The question comes before this test, so a second match needs its own Yes. With three
      // matching lines and three Yes answers, the first becomes the entry and the other two are
      // left out.
      if (replaced) continue;  // an older entry of the same macro: the macro runs once
      replaced = true;
      // Only the view moves; entry outlives the loop.
      line = entry;
    }
    work.writeLine(line);
  }
  if (!replaced) work.writeLine(entry);

  host.close();
  work.close(true);
  return true;
}

}  // namespace

void rewriteCronFile(Form1& form, const std::string& entry, const std::string& typedName,
                     const std::string& nameUpper) {
  const dostext::HostRewrite rewrite =
      quelmar::hostRewrite("CmdCreate_Click", kCronFile, kCronWorkCopy);
  dostext::rewriteUnderLock(
      rewrite, [&] { return copyCronFile(form, rewrite, entry, typedName, nameUpper); });
}
