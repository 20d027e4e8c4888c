// The help of the Linux quelmar: lines of at most 80 columns, UTF-8 on the command line; the
// whole of `create --help` at once, for the terminal's scrollback or a pager. The manual pages
// say the rest (man quelmar).
#include "help_text.h"

namespace quelmar {

namespace {

// The text starts right after the opening parenthesis, because a line break there would print a
// blank line before "Usage:", and the command line tests compare the first line of output.
constexpr std::string_view kUsage =
    R"(Usage: quelmar [--help | --version]
       quelmar create [OPTION]... [FILE]...   (Create Macro without the form)
Shows the form that writes TstHost macros into TSTHOST.MAC and TSTHOST.CRN of
the current directory. Runs on a terminal of at least 80 x 24.
  -h, --help  show this help and end
  --version   show the version and end
  quelmar create --help   the options of quelmar create

Exit status: 0 after Exit; 1 a bad argument or no usable terminal; after the
fatal report, the error's DOS number (2 File not found, 5 Path/File access
error, 101 Disk full, ...). The manual: man quelmar.
)";

// The first line is the same as that of kCreateOptions, so a change to the syntax belongs in both.
constexpr std::string_view kCreateUsage =
    "Usage: quelmar create [OPTION]... [FILE]...\n"
    "Try 'quelmar create --help' for more information.\n";

// A raw string keeps the backslashes, as in C:\UPLOAD, without doubling them. It ends at the first
// closing parenthesis directly followed by a double quote, so that pair cannot appear in the help.
// The topics named in the last line must match those in kCreatePages.
constexpr std::string_view kCreateOptions =
    R"(Usage: quelmar create [OPTION]... [FILE]...
Writes the transfer macro into TSTHOST.MAC, and for a timed transfer its entry
into TSTHOST.CRN, as the form's "Create Macro" button does, without a screen.
Run it in the station folder. The settings come from QUELMAR.CFG; the options
below replace them for this run only and QUELMAR.CFG is never written.

Each FILE is added to the transfer list marked, as if typed into the File box
and confirmed with Enter.

  --list NAME    add the names of the list file NAME of the work folder (as
                 Load File reads it), marked, in the place of the option
                 among the FILEs
  --prefix DIR   put DIR in front of each name of the list files, as Load
                 File's second question does: with a backslash after a DIR
                 that ends in none of \ / : (C:\UPLOAD)
  --macro NAME   the macro's name ("Macro")
  --at HH:MM     the start time ("Inizio ore"), and the timed transfer on
  --once         both "Elimina macro da TSTHOST.CRN" and "Elimina macro da
                 TSTHOST.MAC" on: the macro removes itself after its run
  --yes          answer Yes to Create Macro's questions: replace the older
                 block of the macro and its older cron entry
  --no           answer No: keep the older block (nothing is written), or keep
                 the older cron entry (TSTHOST.MAC is written, TSTHOST.CRN
                 stays as it was)
  --dry-run      write no file: print the block, and for a timed transfer the
                 cron entry, to standard output exactly as they would be
                 written (code page 437, CR LF)
  -h, --help     show this help (--help exit or --help run: that part alone)
)";

// Statuses 2 and 3 each have two meanings: a refusal or File not found, an unanswered question or
// Path not found. Standard error tells them apart, since a file error's line begins with "Error
// 2:" or "Error 3:".
constexpr std::string_view kCreateExitStatus =
    R"(Exit status:
  0  done; one line on standard output per host file written, such as
     "TSTHOST.MAC: macro AYAPP, 3 files" and "TSTHOST.CRN: * 02:30 AYAPP"
  1  a bad option or argument (usage on standard error)
  2  refused by the form (an empty list, a number out of range, a list too
     long, a name the host cannot read, a list file not found) or a No to the
     question about the older block: the form's message on standard error,
     nothing written
  3  a question would have to be asked: its text on standard error, nothing
     written
  N  a file error or memory run out: "Error N: message in place" on standard
     error, N being the DOS error number (2 File not found, 3 Path not found,
     5 Path/File access error, 7 Out of memory, 101 Disk full, 100 Input past
     end of file)
)";

// Because of the rehearsal, a cron question, which comes after the step that rewrites TSTHOST.MAC,
// still leaves both host files as they were.
constexpr std::string_view kCreateRun =
    R"(Without --yes or --no, a run that would have to ask a question writes nothing
and prints the question on standard error. Every run first goes through the
whole procedure on copies of the host files in a temporary folder, so that a
question, a refusal or a file error is found before the station's files are
touched.

Texts on the command line are UTF-8 and are turned into code page 437;
messages on standard error are the form's texts in UTF-8, one line each.
)";

// Pages are shown in this order, and createHelpTopics skips the empty topic and gives "exit, run".
// Each text ends in a line break and createHelpFor adds one more, so a blank line separates the
// pages.
constexpr HelpPage kCreatePages[] = {
    {"", kCreateOptions}, {"exit", kCreateExitStatus}, {"run", kCreateRun}};

// The first two members are both string views, so swapping them would still compile. The span only
// points at kCreatePages, which therefore needs static storage.
constexpr HelpText kHelp{kUsage, kCreateUsage, kCreatePages, true};

}  // namespace

// The reference stays valid until the program ends, so main can keep its address in
// Platform::help.
const HelpText& linuxHelp() { return kHelp; }

}  // namespace quelmar
