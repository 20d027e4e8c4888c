// The host-file viewer: TSTHOST.CRN or TSTHOST.MAC shown whole in the multi-line box File,
// laid over the settings area, with its title in Tipofile. Esc closes it, Ctrl+F2 saves, and
// so does F2 alone: the Linux console sends Ctrl+F2 as plain F2.
#include <string>
#include <string_view>

#include "dostext/error.h"
#include "dostext/file_lock.h"
#include "dostext/files.h"
#include "form1.h"
#include "host_rewrite.h"
#include "hostfiles/station_files.h"
#include "viewer_text.h"

using hostfiles::station::kCronFile;
using hostfiles::station::kMacroFile;

namespace {

constexpr std::size_t kHostNameLength = 11;  // "TSTHOST.CRN", "TSTHOST.MAC"

void openViewer(Form1& form, std::string_view hostName, const char* procedure) {
  form.File.SetVisible(true);
  int hidden = 0;
  form.ShowSettings(hidden);
  form.Tipofile.SetText("File " + std::string(hostName));
  form.Tipofile.SetVisible(true);
  // Read afresh at every opening: unsaved edits of an earlier opening are dropped.
  const std::string path = dostext::resolveDosName(hostName);
  const std::string place = std::string(procedure) + ": reading " + std::string(hostName);
  form.FileOpenedAs = dostext::identityOf(path, place);
  form.File.SetText({});  // the earlier text goes before the new one is read
  dostext::outOfMemoryAs(place, [&form, &path, &place] {
    form.File.SetText(quelmar::readViewerText(path, place));
  });
  form.File.SetFocus();
}

void closeViewer(Form1& form) {
  int shown = 1;
  form.ShowSettings(shown);
  form.File.SetVisible(false);
  form.Tipofile.SetVisible(false);
}

// A file that another program changed since the viewer read it is overwritten only when the
// operator says so; with No the viewer keeps its text, for the operator to copy from before
// opening the file again.
void saveAsked(Form1& form, const std::string& hostName, const std::string& workName,
               const std::string& hostPath, const std::string& place) {
  for (dostext::FileIdentity expected = form.FileOpenedAs;;) {
    {
      const dostext::FileLock lock(hostPath, quelmar::lockPlace("File_KeyDown", hostName));
      if (lock.identity() == expected &&
          quelmar::saveViewerText(form.File.Text(), dostext::resolveDosName(workName), hostPath,
                                  expected, place)) {
        form.FileOpenedAs = dostext::identityOf(hostPath, place);
        return;
      }
      expected = dostext::identityOf(hostPath, place);
    }
    // Asked without the lock, which would keep OSPRIND waiting for the answer.
    const forms::Answer answer = form.MsgBox(
        "Il file " + hostName +
            " \x8A stato modificato da un altro programma dopo l'apertura. Sovrascriverlo?",
        forms::Buttons::YesNo);
    if (answer != forms::Answer::Yes) return;
  }
}

// The title names the file: its last 11 characters.
void saveViewer(Form1& form) {
  const std::string& title = form.Tipofile.Text();
  const std::string hostName =
      title.size() > kHostNameLength ? title.substr(title.size() - kHostNameLength) : title;
  const std::string workName = quelmar::viewerWorkCopyName(hostName);
  const std::string hostPath = dostext::resolveDosName(hostName);
  const std::string place = "File_KeyDown: Ctrl+F2, saving " + hostName + " through " + workName;
  dostext::outOfMemoryAs(place, [&] { saveAsked(form, hostName, workName, hostPath, place); });
}

}  // namespace

void Form1::CmdCron_Click() { openViewer(*this, kCronFile, "CmdCron_Click"); }

void Form1::CmdFile_Click() { openViewer(*this, kMacroFile, "CmdFile_Click"); }

void Form1::File_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == forms::keyCode(forms::Key::Escape)) {
    closeViewer(*this);
    KeyCode = 0;
  } else if (KeyCode == forms::keyCode(forms::Key::F2) &&
             (Shift == forms::ShiftCtrl || Shift == forms::ShiftNone)) {
    saveViewer(*this);
    KeyCode = 0;
  }
}

void Form1::ShowSettings(int& visible) {
  forms::Control* const settings[] = {
      &UnprotoCheck, &ConnCheck, &TxTimeCheck, &FbbDosCheck, &ErrCheck,  &RiconnCheck, &PromptCheck,
      &CrnCheck,     &MacCheck,  &YappTime,    &Canale,      &Combo1,    &BBS,         &BBSPrompt,
      &DOSPrompt,    &Secondi,   &Ritardo,     &PassTx,      &PPassWord,
  };
  for (forms::Control* control : settings) control->SetVisible(visible != 0);
}
