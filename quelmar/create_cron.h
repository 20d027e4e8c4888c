// The cron pass of "Create &Macro": TSTHOST.CRN rewritten through TSTCRN.BAK with the macro's
// entry, once, in place of the first line that names it (later ones are dropped), or appended
// when none does.
#pragma once

#include <string>

class Form1;

// Each line naming the macro asks whether to replace it; any answer but Yes ends the pass with
// TSTHOST.CRN unchanged and TSTCRN.BAK left holding the lines before the one asked about.
void rewriteCronFile(Form1& form, const std::string& entry, const std::string& typedName,
                     const std::string& nameUpper);
