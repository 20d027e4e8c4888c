#include "form1.h"

void Form1::List1_GotFocus() {}
void Form1::List1_KeyPress(int& KeyAscii) { KeyAscii = 0; }
void Form1::NomeFile_KeyPress(int&) {}
