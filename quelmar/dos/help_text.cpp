// The help of QUELMAR.EXE: at the DOS prompt, in screens of at most 24 lines of at most 79
// columns (DOS wraps a line that fills the 80th column), code page 437, DOS paths, ERRORLEVEL.
#include "help_text.h"

namespace quelmar {

namespace {

// Takes 23 lines, one below the screen limit. The text begins right after the opening parenthesis
// so that no blank line comes first. It is plain ASCII, the same bytes in UTF-8 and code page 437;
// an accented letter saved as UTF-8 would show as two wrong characters.
constexpr std::string_view kUsage =
    R"(Usage: QUELMAR              the form, for the station in the current folder
       QUELMAR create [OPTION]... [FILE]...
                            Create Macro without the form, for a batch file
       QUELMAR create /?    the options of QUELMAR create
       QUELMAR /?           this help (also -h or --help)
       QUELMAR --version    the version

QUELMAR writes TstHost's transfer macros into TSTHOST.MAC and TSTHOST.CRN of
the current folder, which holds QUELMAR.CFG and the folder WORK for the list
files. Every file is code page 437 text with CR LF line ends. The form needs
an 80 x 25 text screen, a 386, DOS 3.3 and extended memory (HIMEM.SYS, the
BIOS's, EMM386's by VCPI or a DPMI host's). LEGGIMI.TXT is the manual, in
Italian.

ERRORLEVEL after QUELMAR (IF ERRORLEVEL n holds for n and every higher code):
  0    Exit, Ctrl+C, this help or the version
  1    a bad argument (with this usage), or the PC lacks what the program
       needs: a line says what (no 386, DOS before 3.3, a memory manager
       without VCPI or DPMI, not enough extended memory)
  N    after "Press any key to return to system": the DOS error number, as
       2 File not found, 5 Path/File access error, 7 Out of memory, 101 Disk
       full
  255  a processor exception, told in one line
)";

// Two lines only, since a bad command line also shows the reason for the refusal.
constexpr std::string_view kCreateUsage =
    "Usage: QUELMAR create [OPTION]... [FILE]...\n"
    "Type QUELMAR create /? for the options.\n";

// A raw literal, because the backslash in C:\UPLOAD would otherwise start an escape sequence. The
// options repeat kCreateOptionNames by hand, so one added there needs its line here, within the
// two lines still free on the screen. The topics after "More:" must match the names in
// kCreatePages.
constexpr std::string_view kCreateOptions =
    R"(Usage: QUELMAR create [OPTION]... [FILE]...
Create Macro without the form: writes the macro into TSTHOST.MAC, and for a
timed transfer its entry into TSTHOST.CRN, of the current folder, as the
button does. The settings come from QUELMAR.CFG; the options replace them for
this run only. Each FILE, a DOS path (A.ZIP, C:\UPLOAD\A.ZIP), goes into the
transfer list marked.

  --list NAME    the names of the list file WORK\NAME, marked, in its place
                 among the FILEs
  --prefix DIR   DIR in front of each name of the list files, with a \ added
                 after a DIR that ends in none of \ / : (C:\UPLOAD)
  --macro NAME   the macro's name (Macro)
  --at HH:MM     the start time (Inizio ore), 00:00 to 23:59: a timed transfer
  --once         the macro removes itself after its run, through OSPRIND.COM
  --yes          answer Yes: replace the older block and the older cron entry
  --no           answer No: keep the older block (nothing is written) or the
                 older cron entry (only TSTHOST.MAC is written)
  --dry-run      write no file: show the block, and the cron entry, instead
  /?, -h, --help this help

More:  QUELMAR create /? ERRORLEVEL    the exit codes
       QUELMAR create /? RUN           how a run goes, texts and names
)";

// Codes 0 to 3 are the constants of create_command.h and must change with them. 2 and 3 are also
// DOS error numbers; the "Error N:" message marks that case. In the closing example IF ERRORLEVEL
// 1 holds for 1, 5 or 101 alike, so the batch file goes on only after 0. Quotation marks need no
// escape here, but one directly after a closing parenthesis would end the literal.
constexpr std::string_view kCreateErrorLevels =
    R"(ERRORLEVEL after QUELMAR create (IF ERRORLEVEL n holds for n and every higher
code, so a batch file tests the highest first):
  0    done: one line on standard output for each host file written, as
         TSTHOST.MAC: macro AYAPP, 3 files
         TSTHOST.CRN: * 02:30 AYAPP
  1    a bad option or argument: the reason and the usage
  2    refused by the form (an empty list, a number out of range, a list too
       long, a macro name that is empty or holds a space, a list file not
       found), or No to the question about the older block: the form's
       message, nothing written
  3    a question would have to be asked and neither --yes nor --no was
       given: the question, nothing written
  N    a file error or memory run out, "Error N: message in place", N the
       DOS error number: 2 File not found, 3 Path not found, 4 Too many
       files, 5 Path/File access error, 7 Out of memory, 100 Input past end
       of file, 101 Disk full, 150 Disk write-protected, 152 Disk not ready,
       162 Device I/O error
  255  a processor exception, told in one line

Messages come on the screen; > takes only standard output:
  QUELMAR create --yes --list WEEKLY.LST >MADE.TXT
  IF ERRORLEVEL 1 GOTO FAILED
)";

// Tells the operator the order of a run: rehearsal, rewrite, removal of the folder. A change to
// that order in the program has to be repeated here, as has a new name for a host file or work
// copy, since the names are spelled out.
constexpr std::string_view kCreateRun =
    R"(How QUELMAR create runs

It loads QUELMAR.CFG as the form does, puts the options into the form's
fields and the FILEs and list files into the transfer list, and presses
Create Macro. First it does so on copies of the host files in a folder of its
own, QCREATE.000 or the next free number, in the current folder: a question,
a refusal or a file error is found before TSTHOST.MAC and TSTHOST.CRN are
touched. Only then does it rewrite them, through TSTMAC.BAK and TSTCRN.BAK,
and removes its folder. QUELMAR.CFG is never written.

Texts on the command line are code page 437, as typed at the DOS prompt or in
a batch file; the messages are the form's, in code page 437, one line each.
--dry-run shows the block and the cron entry with CR LF, as they would be
written, so that > makes a file of them.

DOS passes at most 126 characters of a command line: for many files, write
their names into a list file of WORK, one a line, and give --list NAME.
)";

// The parser stores the topic as typed: "/? RUN" puts RUN into helpTopic, and "/? run" leaves it
// in lower case.
constexpr HelpPage kCreatePages[] = {
    {"", kCreateOptions}, {"ERRORLEVEL", kCreateErrorLevels}, {"RUN", kCreateRun}};

// A compile-time constant, so it does not depend on the order of start-up.
constexpr HelpText kHelp{kUsage, kCreateUsage, kCreatePages, false};

}  // namespace

// kHelp lives for the whole run, so a caller may keep the reference.
const HelpText& dosHelp() { return kHelp; }

}  // namespace quelmar
