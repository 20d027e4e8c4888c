#include "create_cron.h"

#include <string_view>

#include "cron_entry.h"
#include "dostext/files.h"
#include "dostext/lines.h"
#include "form1.h"

void rewriteCronFile(Form1& form, const std::string& entry, const std::string& typedName,
                     const std::string& nameUpper) {
  const std::string hostPath = dostext::resolveDosName("TSTHOST.CRN");
  const std::string workPath = dostext::resolveDosName("TSTCRN.BAK");
  dostext::LineReader host(hostPath, "CmdCreate_Click: open TSTHOST.CRN");
  dostext::LineWriter work(workPath, "CmdCreate_Click: write TSTCRN.BAK");

  bool replaced = false;
  std::string_view line;
  while (host.nextView(line)) {
    if (quelmar::namesMacro(line, nameUpper)) {
      const forms::Answer answer =
          form.MsgBox("Il comando " + typedName + " \x82 presente nel file TSTHOST.CRN.\r" +
                          "Bisogna sostituirlo ?       [" + std::string(line) + "]",
                      forms::Buttons::YesNo);
      if (answer != forms::Answer::Yes) {
        host.close();
        work.close();
        return;
      }
      replaced = true;
      line = entry;
    }
    work.writeLine(line);
  }
  if (!replaced) work.writeLine(entry);

  host.close();
  work.close(true);
  dostext::replaceFile(workPath, hostPath, "CmdCreate_Click: replace TSTHOST.CRN");
}
