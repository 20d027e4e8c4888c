#include "form1.h"

void Form1::CmdCron_Click() {}
void Form1::CmdFile_Click() {}
void Form1::File_KeyDown(int&, int) {}
void Form1::ShowSettings(int&) {}
