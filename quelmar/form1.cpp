// Form1 as designed: its 43 controls in the form's order with place, size, caption or text,
// tab index, colours and state, and the wiring of events to event procedures.
#include "form1.h"

#include <initializer_list>

namespace {

// Places a control, gives it its tab index and the form's colours (black on light grey).
void design(forms::Control& control, int left, int top, int width, int height, int tabIndex) {
  // Positions and sizes are character cells counted from 0, in the order left, top, width, height.
  // The colours set here are defaults, so a caller wanting another colour must set it after this
  // call.
  control.Place(left, top, width, height);
  control.SetTabIndex(tabIndex);
  control.SetForeColor(forms::Black);
  control.SetBackColor(forms::LightGray);
}

void label(forms::Label& control, const char* caption, int left, int top, int width, int tabIndex) {
  design(control, left, top, width, 1, tabIndex);
  control.SetCaption(caption);
}

void check(forms::CheckBox& control, const char* caption, int left, int top, int width,
           int tabIndex) {
  design(control, left, top, width, 1, tabIndex);
  control.SetCaption(caption);
}

void text(forms::TextBox& control, const char* initial, int left, int top, int width,
          int tabIndex) {
  design(control, left, top, width, 1, tabIndex);
  control.SetText(initial);
}

// Command buttons have only the background setting: their text keeps the toolkit's colour.
void button(forms::CommandButton& control, const char* caption, int left, int width, int tabIndex) {
  // All buttons share rows 20 to 22, so callers give only the column and width. Each starts where
  // the one before ends: 1 + 13 = 14, 14 + 13 = 27, and so on up to column 77.
  control.Place(left, 20, width, 3);
  control.SetTabIndex(tabIndex);
  control.SetBackColor(forms::LightGray);
  control.SetCaption(caption);
}

}  // namespace

// The controls are members of the form; the constructor first designs them, then adds them to the
// form and connects the events last. The tab indexes run from 0 to 42, each used once, so a new
// control needs a free number or a renumbering.
Form1::Form1(forms::Application& app) : forms::Form(app) {
  Place(0, 0, 80, 25);
  SetCaption("Quelmar");
  SetForeColor(forms::Black);
  SetBackColor(forms::LightGray);

  label(Label3, "Inizio ore", 40, 2, 10, 29);
  text(Tipofile, "", 3, 0, 18, 37);
  Tipofile.SetVisible(false);
  Tipofile.SetEnabled(false);
  label(Label2, "File", 2, 19, 4, 35);
  // Must follow label(), which sets black through design(); the same holds for the two other red
  // labels.
  Label2.SetForeColor(forms::Red);
  label(Label5, "Macro", 31, 19, 5, 31);
  Label5.SetForeColor(forms::Red);
  label(Label10, "Lista", 56, 19, 5, 40);
  Label10.SetForeColor(forms::Red);
  label(Label4, "Tipo di trasferimento", 40, 3, 22, 30);
  label(Label11, "Ritardo di connesione", 40, 4, 22, 41);
  label(Label9, "Tempo medio di risp.", 40, 5, 21, 39);
  label(Label7, "Prompt BBS", 40, 6, 12, 33);
  label(Label8, "Prompt DOS", 40, 7, 11, 34);
  label(Label12, "Prompt P.W.", 40, 8, 12, 42);
  label(Label6, "BBS", 40, 1, 4, 32);
  label(Label1, "Canale", 60, 1, 8, 38);

  // An ampersand marks the access key of a caption. The check boxes and buttons together use
  // sixteen different letters, so a new caption should pick one that is still free.
  check(UnprotoCheck, "Disabilita lista &unproto", 3, 1, 30, 2);
  check(TxTimeCheck, "Trasferimento &orario", 3, 2, 25, 3);
  check(ConnCheck, "Una connesione per &yapp", 3, 3, 29, 4);
  // The byte 0x85 is an accented a in code page 437. The space after it also ends the hex escape:
  // without it the F of FBB would be read as another hex digit.
  check(FbbDosCheck, "Modalit\x85 FBB &DOS", 3, 4, 28, 5);
  check(ErrCheck, "Riprova in caso di &errore", 3, 5, 30, 6);
  check(RiconnCheck, "Rico&nnetti in caso di errore", 3, 6, 34, 7);
  check(PromptCheck, "Abilita riconoscimanto &prompt", 3, 7, 36, 8);
  check(CrnCheck, "Elimina macro da TSTHOST.C&RN", 3, 8, 34, 9);
  check(MacCheck, "Elimina macro da TSTHOST.M&AC", 3, 9, 32, 10);

  text(BBS, "", 45, 1, 11, 11);
  text(Canale, "", 68, 1, 6, 12);
  text(YappTime, "", 51, 2, 5, 13);
  design(Combo1, 62, 3, 9, 1, 14);
  Combo1.SetText("Combo1");
  text(Ritardo, "", 62, 4, 8, 15);
  text(Secondi, "", 62, 5, 8, 16);
  text(BBSPrompt, "", 52, 6, 25, 17);
  text(DOSPrompt, "", 52, 7, 25, 18);
  text(PPassWord, "", 52, 8, 25, 19);
  check(PassTx, "Invio pass&word", 40, 9, 21, 20);

  // Fills rows 11 to 18, between the check boxes and the row of names at 19. Tab index 1 puts it
  // straight after the file box.
  design(List1, 1, 11, 76, 8, 1);
  // Tab index 0 makes this the first stop in the tab order, although it is designed near the end.
  text(NomeFile, "", 7, 19, 16, 0);
  text(NomeMacro, "AYAPP", 37, 19, 10, 21);
  text(NomeLista, "LISTA.LST", 62, 19, 15, 22);

  button(CmdSavecfg, "&Save Config", 1, 13, 23);
  button(CmdCron, "&Cron File", 14, 13, 24);
  button(CmdFile, "Macro &File", 27, 13, 25);
  button(CmdCreate, "Create &Macro", 40, 14, 26);
  button(CmdLoad, "&Load File", 54, 13, 27);
  button(CmdExit, "E&xit", 67, 10, 28);

  // Covers rows 1 to 10, the same area as the settings, and therefore starts hidden. It goes
  // through design() because text() would give it a single row.
  design(File, 1, 1, 76, 10, 36);
  File.SetMultiLine(true);
  File.SetText("");
  File.SetVisible(false);

  // A control missing from this list would be designed but never added to the form. Pointers to
  // the base class let the different control types share one loop.
  for (forms::Control* control : std::initializer_list<forms::Control*>{
           &Label3,      &Tipofile,     &Label2,      &Label5,    &Label10,     &Label4,
           &Label11,     &Label9,       &Label7,      &Label8,    &Label12,     &Label6,
           &Label1,      &UnprotoCheck, &TxTimeCheck, &ConnCheck, &FbbDosCheck, &ErrCheck,
           &RiconnCheck, &PromptCheck,  &CrnCheck,    &MacCheck,  &BBS,         &Canale,
           &YappTime,    &Combo1,       &Ritardo,     &Secondi,   &BBSPrompt,   &DOSPrompt,
           &PPassWord,   &PassTx,       &List1,       &NomeFile,  &NomeMacro,   &NomeLista,
           &CmdSavecfg,  &CmdCron,      &CmdFile,     &CmdCreate, &CmdLoad,     &CmdExit,
           &File})
    add(*control);

  // Handlers are assigned after the initial texts and states are set, so none of those calls can
  // reach an event procedure. Each lambda captures this form's address, so the form has to stay
  // where it was built.
  Load = [this] { Form1_Load(); };
  CmdSavecfg.Click = [this] { CmdSavecfg_Click(); };
  CmdCron.Click = [this] { CmdCron_Click(); };
  CmdFile.Click = [this] { CmdFile_Click(); };
  CmdCreate.Click = [this] { CmdCreate_Click(); };
  CmdLoad.Click = [this] { CmdLoad_Click(); };
  CmdExit.Click = [this] { CmdExit_Click(); };
  ErrCheck.Click = [this] { ErrCheck_Click(); };
  RiconnCheck.Click = [this] { RiconnCheck_Click(); };
  FbbDosCheck.Click = [this] { FbbDosCheck_Click(); };
  List1.GotFocus = [this] { List1_GotFocus(); };
  // The key code is passed by reference all the way through, so the event procedure can change it
  // for the caller.
  List1.KeyPress = [this](int& KeyAscii) { List1_KeyPress(KeyAscii); };
  NomeFile.KeyPress = [this](int& KeyAscii) { NomeFile_KeyPress(KeyAscii); };
  File.KeyDown = [this](int& KeyCode, int Shift) { File_KeyDown(KeyCode, Shift); };
}
