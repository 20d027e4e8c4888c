// Start-up of Form1 and "&Save Config": the screen, the caption, the transfer commands and
// the 20 settings of QUELMAR.CFG.
#include <array>
#include <string>
#include <variant>

#include "config_file.h"
#include "dostext/file_lock.h"
#include "dostext/files.h"
#include "dostext/text.h"
#include "form1.h"
#include "host_rewrite.h"
#include "hostfiles/station_files.h"

using hostfiles::station::kSettingsFile;
using hostfiles::station::kSettingsWorkCopy;

namespace {

// The check boxes in the order of QUELMAR.CFG's number lines, which is not the screen's order.
std::array<forms::CheckBox*, 10> cfgCheckBoxes(Form1& form) {
  return {&form.UnprotoCheck, &form.ConnCheck,   &form.TxTimeCheck, &form.FbbDosCheck,
          &form.ErrCheck,     &form.RiconnCheck, &form.PromptCheck, &form.CrnCheck,
          &form.MacCheck,     &form.PassTx};
}

// The controls of QUELMAR.CFG's text lines, in the file's order; BBS and NomeMacro are held
// upper-cased in the file. Combo1 is the one that is not a text box.
struct CfgTextLine {
  std::variant<forms::TextBox*, forms::ComboBox*> control;
  bool upperCased = false;
};

std::array<CfgTextLine, 10> cfgTextLines(Form1& form) {
  return {{{&form.YappTime},
           {&form.Canale},
           {&form.Combo1},
           {&form.BBS, true},
           {&form.BBSPrompt},
           {&form.DOSPrompt},
           {&form.PPassWord},
           {&form.NomeMacro, true},
           {&form.Secondi},
           {&form.Ritardo}}};
}

std::string fileText(const CfgTextLine& line, const std::string& text) {
  return line.upperCased ? dostext::upperCp437(text) : text;
}

}  // namespace

void Form1::Form1_Load() {
  app().SetScreenSize(80, 25);
  app().SetTitleBarBackColor(forms::Cyan);
  app().SetDesktopBackColor(forms::Red);
  SetCaption("Quelmar ver 1.5");
  for (const char* command : {"YD", "YU", "YGET", "YPUT", "GET"}) Combo1.AddItem(command);

  // Each control is set as soon as its line is read: checking FbbDosCheck puts "YGET" into
  // Combo1 before line 13 overwrites it, and of ErrCheck and RiconnCheck the later one wins.
  quelmar::ConfigReader cfg(dostext::resolveDosName(kSettingsFile), "Form1_Load");
  for (forms::CheckBox* box : cfgCheckBoxes(*this)) box->SetValue(cfg.readNumberLine());
  for (const CfgTextLine& line : cfgTextLines(*this)) {
    std::string text = fileText(line, cfg.readTextLine());
    std::visit([&](auto* control) { control->SetText(std::move(text)); }, line.control);
  }
  cfg.close();
}

// The controls keep what was typed; only the file gets BBS and NomeMacro upper-cased.
// The settings go to the work copy QUELMAR.BAK, which then takes QUELMAR.CFG's place in one
// step: a full disk or a crash while saving never leaves a short QUELMAR.CFG that would stop
// the next start. A second QUELMAR saving at the same time waits for this one.
void Form1::CmdSavecfg_Click() {
  const std::string cfgPath = dostext::resolveDosName(kSettingsFile);
  const dostext::FileLock lock(cfgPath, quelmar::lockPlace("CmdSavecfg_Click", kSettingsFile));
  const std::string workCopy = dostext::resolveDosName(kSettingsWorkCopy);
  quelmar::ConfigWriter cfg(workCopy, "CmdSavecfg_Click");
  for (const forms::CheckBox* box : cfgCheckBoxes(*this)) cfg.writeNumberLine(box->Value());
  for (const CfgTextLine& line : cfgTextLines(*this))
    std::visit([&](const auto* control) { cfg.writeTextLine(fileText(line, control->Text())); },
               line.control);
  cfg.close(true);
  dostext::replaceFile(workCopy, cfgPath, std::string("CmdSavecfg_Click: ") + kSettingsFile);
}
