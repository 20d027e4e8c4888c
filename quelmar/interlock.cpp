// The rules that tie option check boxes together.
#include "form1.h"

// Retry and reconnect on a YAPP error exclude each other: the box just checked wins. The
// other box's Click, raised inside SetValue, finds its own box clear and leaves this one alone.
void Form1::ErrCheck_Click() {
  if (ErrCheck.Value() == 1 && RiconnCheck.Value() == 1) RiconnCheck.SetValue(0);
}

void Form1::RiconnCheck_Click() {
  if (RiconnCheck.Value() == 1 && ErrCheck.Value() == 1) ErrCheck.SetValue(0);
}

// FBB's DOS mode fetches with YGET; unchecking keeps whatever the command is by then.
void Form1::FbbDosCheck_Click() {
  if (FbbDosCheck.Value() == 1) Combo1.SetText("YGET");
}
