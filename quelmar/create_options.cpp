#include "create_options.h"

#include <algorithm>
#include <cctype>

#include "command_text.h"

namespace quelmar {

namespace {

// A text for the form: characters that code page 437 has and that can be typed into a
// one-line box (no control characters), given in UTF-8 or in code page 437 itself.
std::optional<std::string> formText(std::string_view given, dostext::Charset charset) {
  const bool typeable = std::none_of(given.begin(), given.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  if (!typeable) return std::nullopt;
  if (charset == dostext::Charset::Cp437) return std::string(given);
  return cp437FromUtf8(given);
}

// HH:MM, 00:00 to 23:59.
bool isClockTime(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
  return hours < 24 && minutes < 60;
}

class Parser {
 public:
  Parser(const std::vector<std::string>& args, dostext::Charset charset)
      : args_(args), charset_(charset) {}

  ParsedOptions run() {
    bool optionsEnded = false;
    for (next_ = 0; next_ < args_.size() && error_.empty();) {
      const std::string& arg = args_[next_++];
      if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-')
        addSource(ListSource::Kind::File, arg, "FILE");
      else if (arg == "--")
        optionsEnded = true;
      else
        option(arg);
    }
    if (error_.empty() && !options_.prefix.empty() &&
        std::none_of(options_.sources.begin(), options_.sources.end(),
                     [](const ListSource& s) { return s.kind == ListSource::Kind::ListFile; }))
      error_ = "--prefix is for the names of a --list";
    if (!error_.empty()) return {std::nullopt, error_};
    return {options_, ""};
  }

 private:
  void option(const std::string& arg) {
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const std::optional<std::string> attached =
        equals == std::string::npos ? std::nullopt : std::optional(arg.substr(equals + 1));
    if (name == "--list" || name == "--prefix" || name == "--macro" || name == "--at") {
      const std::optional<std::string> value = valueOf(name, attached);
      if (value) withValue(name, *value);
      return;
    }
    if (attached) {
      error_ = "option " + name + " takes no value";
      return;
    }
    if (name == "--once")
      options_.once = true;
    else if (name == "--yes" || name == "--no")
      answer(name == "--yes" ? GivenAnswer::Yes : GivenAnswer::No);
    else if (name == "--dry-run")
      options_.dryRun = true;
    else if (name == "--help" || name == "-h")
      options_.help = true;
    else
      error_ = "unknown option " + arg;
  }

  std::optional<std::string> valueOf(const std::string& name,
                                     const std::optional<std::string>& attached) {
    if (attached) return attached;
    if (next_ < args_.size()) return args_[next_++];
    error_ = "option " + name + " needs a value";
    return std::nullopt;
  }

  void withValue(const std::string& name, const std::string& value) {
    if (name == "--list") {
      if (value.empty())
        error_ = "--list needs the name of a list file of the work folder";
      else
        addSource(ListSource::Kind::ListFile, value, name);
      return;
    }
    if (name == "--at" && !isClockTime(value)) {
      error_ = "--at takes a time HH:MM (00:00 to 23:59), not '" + value + "'";
      return;
    }
    const std::optional<std::string> text = formText(value, charset_);
    if (!text) {
      error_ = name + ": '" + value + "' holds a character that code page 437 lacks";
      return;
    }
    if (name == "--prefix")
      options_.prefix = *text;
    else if (name == "--macro")
      options_.macro = *text;
    else
      options_.at = *text;
  }

  void addSource(ListSource::Kind kind, const std::string& value, const std::string& what) {
    const std::optional<std::string> text = formText(value, charset_);
    if (!text)
      error_ = what + ": '" + value + "' holds a character that code page 437 lacks";
    else
      options_.sources.push_back(ListSource{kind, *text});
  }

  void answer(GivenAnswer given) {
    if (options_.answer != GivenAnswer::None && options_.answer != given)
      error_ = "--yes and --no answer the same questions: give one of them";
    options_.answer = given;
  }

  const std::vector<std::string>& args_;
  dostext::Charset charset_;
  std::size_t next_ = 0;
  CreateOptions options_;
  std::string error_;
};

}  // namespace

ParsedOptions parseCreateOptions(const std::vector<std::string>& args, dostext::Charset charset) {
  return Parser(args, charset).run();
}

std::string_view createUsage() {
  return "Usage: quelmar create [OPTION]... [FILE]...\n"
         "Try 'quelmar create --help' for more information.\n";
}

std::string_view createHelp() {
  return R"(Usage: quelmar create [OPTION]... [FILE]...
Writes the transfer macro into TSTHOST.MAC, and for a timed transfer its entry into
TSTHOST.CRN, as the form's "Create Macro" button does, without a screen. Run it in the
station folder. The settings come from QUELMAR.CFG; the options below replace them for
this run only and QUELMAR.CFG is never written.

Each FILE is added to the transfer list marked, as if typed into the File box and
confirmed with Enter.

  --list NAME    add the names of the list file NAME of the work folder (as Load File
                 reads it), marked, in the place of the option among the FILEs
  --prefix DIR   put DIR in front of each name of the list files (as Load File's second
                 question does; a backslash is added after a DIR that lacks one)
  --macro NAME   the macro's name ("Macro")
  --at HH:MM     the start time ("Inizio ore"), and the timed transfer on
  --once         both "Elimina macro da TSTHOST.CRN" and "Elimina macro da TSTHOST.MAC"
                 on: the macro removes itself after its run
  --yes          answer Yes to Create Macro's questions: replace the older block of the
                 macro and its older cron entry
  --no           answer No: keep the older block (nothing is written), or keep the older
                 cron entry (TSTHOST.MAC is written, TSTHOST.CRN stays as it was)
  --dry-run      write no file: print the block, and for a timed transfer the cron entry,
                 to standard output exactly as they would be written (code page 437, CR LF)
  -h, --help     show this help

Without --yes or --no, a run that would have to ask a question writes nothing and prints
the question on standard error. Every run first goes through the whole procedure on copies
of the host files in a temporary folder, so that a question, a refusal or a file error is
found before the station's files are touched.

Texts on the command line are UTF-8 and are turned into code page 437; messages on
standard error are the form's texts in UTF-8, one line each.

Exit status:
  0  done; one line on standard output per host file written, such as
     "TSTHOST.MAC: macro AYAPP, 3 files" and "TSTHOST.CRN: * 02:30 AYAPP"
  1  a bad option or argument (usage on standard error)
  2  refused by the form (an empty list, a number out of range, a list too long, a name
     the host cannot read, a list file not found) or a No to the question about the older
     block: the form's message on standard error, nothing written
  3  a question would have to be asked: its text on standard error, nothing written
  N  a file error: "Error N: message in place" on standard error, N being the DOS error
     number (2 File not found, 3 Path not found, 5 Path/File access error, 101 Disk full,
     100 Input past end of file)
)";
}

}  // namespace quelmar
