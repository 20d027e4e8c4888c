// "Create &Macro": writes the macro block of the form's settings and marked files into
// TSTHOST.MAC and, for a timed transfer, its entry into TSTHOST.CRN. Both host files are
// streamed line by line into their work copies, which then replace them in one atomic step.
#include <optional>
#include <string>
#include <string_view>

#include "create_cron.h"
#include "dostext/files.h"
#include "dostext/guarded_rewrite.h"
#include "dostext/lines.h"
#include "dostext/text.h"
#include "form1.h"
#include "form_number.h"
#include "host_rewrite.h"
#include "hostfiles/cron_entry.h"
#include "hostfiles/host_file_rules.h"
#include "hostfiles/station_files.h"
#include "list_block.h"

using hostfiles::station::kMacroFile;
using hostfiles::station::kMacroWorkCopy;

namespace {

// S and R must fit the host's signed 16-bit numbers; a value that does not is refused before
// any file is touched, naming the field as its label shows it. The field is under the viewer
// while that is open, and a hidden control cannot take the focus.
std::optional<int> numberOf(Form1& form, forms::TextBox& box, std::string_view label) {
  const std::optional<int> value = quelmar::wholeNumberFromText(box.Text());
  if (!value) {
    form.MsgBox("Il valore di \"" + std::string(label) + "\" \x82 fuori dai limiti\r" +
                "(da -32768 a 32767) : macro non creata");
    if (box.Visible()) box.SetFocus();
  }
  return value;
}

// The host reads a header as ":" + name + " " + channel, so the name (without its trailing
// spaces) must be one word of at least one character.
bool hostCanReadName(Form1& form) {
  const std::string_view name = dostext::trimTrailingSpaces(form.NomeMacro.Text());
  if (!name.empty() && name.find(' ') == std::string_view::npos) return true;
  form.MsgBox(
      "Il nome della macro non pu\x95 essere vuoto n\x82 contenere spazi : macro non creata");
  form.NomeMacro.SetFocus();
  return false;
}

quelmar::MacroSettings settingsOf(const Form1& form, int seconds, int delay) {
  quelmar::MacroSettings s;
  s.typedName = form.NomeMacro.Text();
  s.channel = form.Canale.Text();
  s.bbs = form.BBS.Text();
  s.command = form.Combo1.Text();
  s.bbsPrompt = form.BBSPrompt.Text();
  s.dosPrompt = form.DOSPrompt.Text();
  s.passwordPrompt = form.PPassWord.Text();
  s.seconds = seconds;
  s.delay = delay;
  s.unproto = form.UnprotoCheck.Value();
  s.oneConnPerFile = form.ConnCheck.Value();
  s.fbbDos = form.FbbDosCheck.Value();
  s.retryOnError = form.ErrCheck.Value();
  s.reconnectOnError = form.RiconnCheck.Value();
  s.promptRecognition = form.PromptCheck.Value();
  s.sendPassword = form.PassTx.Value();
  s.removeFromCron = form.CrnCheck.Value();
  s.removeFromMacro = form.MacCheck.Value();
  return s;
}

quelmar::ItemAt itemsOf(const Form1& form) {
  return [&form](int position) -> std::string_view { return form.List1.List(position - 1); };
}

// Copies TSTHOST.MAC into its work copy, leaving out each older block of this macro that the
// operator agrees to replace. False when the operator keeps one: nothing is to change.
bool copyMacroFile(Form1& form, dostext::LineReader& host, dostext::LineWriter& work,
                   const std::string& typedName, const std::string& nameUpper) {
  bool copying = true;
  std::string_view line;
  for (;;) {
    // While copying, the lines up to the next header of this macro share one fate.
    const std::string_view plain = host.takePlainLines(copying ? nameUpper : std::string_view{});
    if (!plain.empty()) {
      if (copying) work.write(plain);
      continue;
    }
    if (!host.nextView(line)) break;
    if (hostfiles::isBlockHeader(line)) copying = true;
    if (hostfiles::isHeaderOf(line, nameUpper)) {  // the header test OSPRIND removes by
      const forms::Answer answer =
          form.MsgBox("La macro " + typedName + " \x82 gia presente nel file TSTHOST.MAC.\r" +
                          "Bisogna sostituirla ?",
                      forms::Buttons::YesNo);
      if (answer == forms::Answer::No) return false;
      copying = false;
    }
    if (copying) work.writeLine(line);
  }
  return true;
}

}  // namespace

void Form1::CmdCreate_Click() {
  const std::optional<int> seconds = numberOf(*this, Secondi, "Tempo medio di risp.");
  if (!seconds) return;
  const std::optional<int> delay = numberOf(*this, Ritardo, "Ritardo di connesione");
  if (!delay) return;
  if (!hostCanReadName(*this)) return;

  if (List1.ListCount() == 0) {
    MsgBox("Lista vuota : macro non creata");
    NomeFile.SetFocus();
    return;
  }
  if (quelmar::firstUnnumberablePosition(List1.ListCount(), itemsOf(*this)) != 0) {
    MsgBox(
        "Lista troppo lunga per una sola macro : macro non creata\r"
        "(i file da inviare devono stare entro la posizione " +
        std::to_string(hostfiles::kLastNumberablePosition) + ")");
    return;
  }

  const quelmar::MacroSettings settings = settingsOf(*this, *seconds, *delay);
  const std::string nameUpper = hostfiles::macroNameUpper(settings.typedName);

  const dostext::HostRewrite rewrite =
      quelmar::hostRewrite("CmdCreate_Click", kMacroFile, kMacroWorkCopy);
  const bool created = dostext::rewriteUnderLock(rewrite, [&] {
    dostext::LineReader host(rewrite.hostPath, std::string("CmdCreate_Click: open ") + kMacroFile);
    dostext::LineWriter work(rewrite.workPath, std::string("CmdCreate_Click: write ") + kMacroWorkCopy);
    if (!copyMacroFile(*this, host, work, settings.typedName, nameUpper)) {
      host.close();
      work.close();
      dostext::deleteFile(rewrite.workPath, std::string("CmdCreate_Click: delete ") + kMacroWorkCopy);
      return false;
    }
    quelmar::writeMacroBlock(settings, List1.ListCount(), itemsOf(*this),
                             [&work](std::string_view line) { work.writeLine(line); });
    host.close();
    work.close(true);
    return true;
  });
  if (!created) {
    MsgBox("La macro non \x82 stata creata");
    return;
  }

  if (hostfiles::isOff(TxTimeCheck.Value())) return;
  rewriteCronFile(*this, hostfiles::cronEntry(YappTime.Text(), settings.typedName),
                  settings.typedName, nameUpper);
}
