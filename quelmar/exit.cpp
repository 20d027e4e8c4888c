// "E&xit": the program ends at once; nothing is asked and nothing is saved.
#include "form1.h"

void Form1::CmdExit_Click() {
  app().unload(*this);
  End(0);
}
