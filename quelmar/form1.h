// Form1, QUELMAR's one form: its 43 controls by name, in the form's order, and its event
// procedures. The procedures reach the controls by name, as the form's language does.
#pragma once

#include "dostext/file_identity.h"
#include "forms/application.h"
#include "forms/button.h"
#include "forms/checkbox.h"
#include "forms/combobox.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/listbox.h"
#include "forms/textbox.h"

class Form1 : public forms::Form {
 public:
  explicit Form1(forms::Application& app);

  forms::Label Label3{"Label3"};
  forms::TextBox Tipofile{"Tipofile"};
  forms::Label Label2{"Label2"};
  forms::Label Label5{"Label5"};
  forms::Label Label10{"Label10"};
  forms::Label Label4{"Label4"};
  forms::Label Label11{"Label11"};
  forms::Label Label9{"Label9"};
  forms::Label Label7{"Label7"};
  forms::Label Label8{"Label8"};
  forms::Label Label12{"Label12"};
  forms::Label Label6{"Label6"};
  forms::Label Label1{"Label1"};
  forms::CheckBox UnprotoCheck{"UnprotoCheck"};
  forms::CheckBox TxTimeCheck{"TxTimeCheck"};
  forms::CheckBox ConnCheck{"ConnCheck"};
  forms::CheckBox FbbDosCheck{"FbbDosCheck"};
  forms::CheckBox ErrCheck{"ErrCheck"};
  forms::CheckBox RiconnCheck{"RiconnCheck"};
  forms::CheckBox PromptCheck{"PromptCheck"};
  forms::CheckBox CrnCheck{"CrnCheck"};
  forms::CheckBox MacCheck{"MacCheck"};
  forms::TextBox BBS{"BBS"};
  forms::TextBox Canale{"Canale"};
  forms::TextBox YappTime{"YappTime"};
  forms::ComboBox Combo1{"Combo1"};
  forms::TextBox Ritardo{"Ritardo"};
  forms::TextBox Secondi{"Secondi"};
  forms::TextBox BBSPrompt{"BBSPrompt"};
  forms::TextBox DOSPrompt{"DOSPrompt"};
  forms::TextBox PPassWord{"PPassWord"};
  forms::CheckBox PassTx{"PassTx"};
  forms::ListBox List1{"List1"};
  forms::TextBox NomeFile{"NomeFile"};
  forms::TextBox NomeMacro{"NomeMacro"};
  forms::TextBox NomeLista{"NomeLista"};
  forms::CommandButton CmdSavecfg{"CmdSavecfg"};
  forms::CommandButton CmdCron{"CmdCron"};
  forms::CommandButton CmdFile{"CmdFile"};
  forms::CommandButton CmdCreate{"CmdCreate"};
  forms::CommandButton CmdLoad{"CmdLoad"};
  forms::CommandButton CmdExit{"CmdExit"};
  forms::TextBox File{"File"};

  // 1 from E in List1 until Enter in NomeFile puts the edited item back; otherwise 0.
  int EditFlag = 0;
  // The index of the item that E took into NomeFile, kept on it while items above it are
  // removed; -1 once that item is gone (or none was taken).
  int EditedIndex = -1;
  // The host file that File shows, as it was when the viewer read it: Ctrl+F2 asks before it
  // overwrites a file that another program has changed since.
  dostext::FileIdentity FileOpenedAs;

  void Form1_Load();
  void CmdSavecfg_Click();
  void CmdCron_Click();
  void CmdFile_Click();
  void CmdCreate_Click();
  void CmdLoad_Click();
  void CmdExit_Click();
  void ErrCheck_Click();
  void RiconnCheck_Click();
  void FbbDosCheck_Click();
  void List1_GotFocus();
  void List1_KeyPress(int& KeyAscii);
  void NomeFile_KeyPress(int& KeyAscii);
  void File_KeyDown(int& KeyCode, int Shift);
  // Shows (1) or hides (0) the 19 controls of the settings group under the viewer.
  void ShowSettings(int& visible);
};
