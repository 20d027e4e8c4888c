// Texts between the command line or the terminal (UTF-8) and the form (code page 437).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dostext/error.h"
#include "dostext/text_output.h"

namespace quelmar {

// The code page 437 bytes of a UTF-8 text; empty when the text is not UTF-8 or holds a
// character that the code page lacks.
std::optional<std::string> cp437FromUtf8(std::string_view utf8);

// A text of the form as one line of UTF-8: a CR (a new line of a message box) becomes a space,
// and every other byte the character that the code page shows for it, control bytes included,
// so that no byte of a host file reaches the terminal as a control code.
std::string utf8LineFromCp437(std::string_view cp437);

// A text of the form as one line for `out`: utf8LineFromCp437 for a UTF-8 console; for a
// code page 437 console its bytes, but a CR as a space and the other bytes that a console or a
// DOS text would act on (BEL, BS, TAB, LF, Ctrl+Z, ESC) as "?".
std::string consoleLine(const dostext::TextOutput& out, std::string_view cp437);

// Writes the line of a file error to `err` ("Error 5: Path/File access error in ..."); returns
// the error's number, the program's exit status.
int reportFileError(dostext::TextOutput& err, const dostext::DosError& error);
// The same line for memory running out at `place` (plain ASCII), made without taking memory.
int reportOutOfMemory(dostext::TextOutput& err, std::string_view place);

}  // namespace quelmar
