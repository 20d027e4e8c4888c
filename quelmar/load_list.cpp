#include "form1.h"

void Form1::CmdLoad_Click() {}
