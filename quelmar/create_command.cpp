// The form is loaded as at start-up (QUELMAR.CFG read by Form1_Load), the command line goes
// into its controls as the operator would type it, and Create Macro's own procedure runs:
// first as a rehearsal on stand-ins of the host files, then, when that ran through without a
// question left open, a refusal or a file error, in the station folder itself.
#include "create_command.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <new>
#include <optional>
#include <string_view>

#include "command_text.h"
#include "create_options.h"
#include "create_rehearsal.h"
#include "dostext/error.h"
#include "dostext/file_identity.h"
#include "dostext/files.h"
#include "dostext/lines.h"
#include "dostext/text.h"
#include "dostext/text_output.h"
#include "form1.h"
#include "forms/headless.h"
#include "help_text.h"
#include "hostfiles/cron_entry.h"
#include "hostfiles/host_file_rules.h"
#include "hostfiles/station_files.h"
#include "list_block.h"
#include "list_file.h"

using dostext::TextOutput;
using hostfiles::station::kCronFile;
using hostfiles::station::kMacroFile;

namespace {

using quelmar::GivenAnswer;

constexpr int kEnter = forms::keyCode(forms::Key::Return);  // the KeyAscii of Enter

// What the form said in one procedure: its first OK box (every OK box of Create Macro and
// Load File ends the operation without a change) and its first question that had no answer.
struct Outcome {
  std::optional<std::string> refusal;
  std::optional<std::string> question;
  std::optional<dostext::DosError> error;
  const char* outOfMemoryIn = nullptr;  // the place: the procedure in which memory ran out
};

// Answers the form's boxes as the command line says. A question without an answer is
// answered No, which replaces nothing, and noted.
class Boxes {
 public:
  explicit Boxes(GivenAnswer given) : given_(given) {}

  forms::ModalAnswers answers() {
    return {
        [this](std::string_view text, forms::Buttons buttons) { return message(text, buttons); },
        [this](std::string_view) { return input(); }};
  }
  void typeIntoInputBoxes(std::deque<std::string> texts) { inputs_ = std::move(texts); }

  // `procedure` names the event procedure: the place of memory running out in it.
  Outcome run(const char* procedure, const std::function<void()>& body) {
    outcome_ = Outcome{};
    try {
      body();
    } catch (const dostext::DosError& error) {
      outcome_.error = error;
    } catch (const std::bad_alloc&) {
      outcome_.outOfMemoryIn = procedure;
    }
    return outcome_;
  }

 private:
  forms::Answer message(std::string_view text, forms::Buttons buttons) {
    if (buttons == forms::Buttons::Ok) {
      if (!outcome_.refusal) outcome_.refusal = std::string(text);
      return forms::Answer::Ok;
    }
    if (given_ == GivenAnswer::Yes) return forms::Answer::Yes;
    if (given_ == GivenAnswer::None && !outcome_.question) outcome_.question = std::string(text);
    return forms::Answer::No;
  }
  std::string input() {
    if (inputs_.empty()) return {};  // as a cancelled box
    std::string text = std::move(inputs_.front());
    inputs_.pop_front();
    return text;
  }

  GivenAnswer given_;
  std::deque<std::string> inputs_;
  Outcome outcome_;
};

void formLine(TextOutput& err, std::string_view cp437) {
  err << quelmar::consoleLine(err, cp437) << '\n';
}

void applySettings(Form1& form, const quelmar::CreateOptions& options) {
  if (options.macro) form.NomeMacro.SetText(*options.macro);
  if (options.at) {
    form.YappTime.SetText(*options.at);
    form.TxTimeCheck.SetValue(1);
  }
  if (options.once) {
    form.CrnCheck.SetValue(1);
    form.MacCheck.SetValue(1);
  }
}

// A FILE typed into the file box and confirmed with Enter. False when the list did not take
// it (the form beeps then).
bool typeFile(Form1& form, const std::string& name) {
  const int before = form.List1.ListCount();
  form.NomeFile.SetText(name);
  int key = kEnter;
  form.NomeFile_KeyPress(key);
  return form.List1.ListCount() > before;
}

// Load File with the list file's name and the prefix as the answers of its two boxes, then
// Enter in the list on each new item, which marks it.
Outcome loadListFile(Form1& form, Boxes& boxes, const std::string& name,
                     const std::string& prefix) {
  const int before = form.List1.ListCount();
  boxes.typeIntoInputBoxes({name, prefix});
  const Outcome outcome =
      boxes.run("quelmar create: CmdLoad_Click", [&form] { form.CmdLoad_Click(); });
  if (outcome.refusal || outcome.error || outcome.outOfMemoryIn) return outcome;
  for (int i = before; i < form.List1.ListCount(); ++i) {
    form.List1.SetListIndex(i);
    int key = kEnter;
    form.List1_KeyPress(key);
  }
  return outcome;
}

// The new block is the last one of a rewritten TSTHOST.MAC: its lines begin with a digit or a
// space, and no other line of the file can begin with ":" after it. Copied to `out` line by
// line, found in a first reading so that no block is held whole.
void copyLastBlock(const std::string& path, TextOutput& out) {
  const std::string place = std::string("quelmar create: ") + kMacroFile;
  std::size_t lines = 0;
  std::size_t lastHeader = 0;
  bool found = false;
  dostext::LineReader find(path, place);
  for (std::string_view line; find.nextView(line); ++lines) {
    if (hostfiles::isBlockHeader(line)) {
      lastHeader = lines;
      found = true;
    }
  }
  if (!found) return;
  dostext::LineReader copy(path, place);
  std::size_t at = 0;
  for (std::string_view line; copy.nextView(line); ++at)
    if (at >= lastHeader) out << line << "\r\n";
}

// Which file the DOS name stands for in the current directory, and how it is now.
dostext::FileIdentity identityOf(const std::string& dosName) {
  return dostext::identityOf(dostext::resolveDosName(dosName), "quelmar create: " + dosName);
}

// The rehearsal: Create Macro on stand-ins of the host files. For a dry run, what it wrote goes
// to `out`: the new block, and the cron entry when TSTHOST.CRN was rewritten.
Outcome rehearse(Form1& form, Boxes& boxes, const quelmar::CreateOptions& options,
                 TextOutput& out) {
  const bool dryRun = options.dryRun;
  quelmar::ScratchStation scratch(hostfiles::macroNameUpper(form.NomeMacro.Text()),
                                  options.answer == GivenAnswer::Yes);
  Outcome outcome;
  scratch.runInside([&] {
    const dostext::FileIdentity cronBefore = identityOf(kCronFile);
    outcome = boxes.run("quelmar create: CmdCreate_Click", [&form] { form.CmdCreate_Click(); });
    if (!dryRun || outcome.refusal || outcome.question || outcome.error || outcome.outOfMemoryIn)
      return;
    copyLastBlock(dostext::resolveDosName(kMacroFile), out);
    if (identityOf(kCronFile) != cronBefore)
      out << hostfiles::cronEntry(form.YappTime.Text(), form.NomeMacro.Text()) << "\r\n";
  });
  // A folder left behind is said before the station changes; after a failed rehearsal its
  // error is the one reported.
  if (!outcome.error) scratch.remove();
  return outcome;
}

int markedFiles(const Form1& form) {
  int count = 0;
  for (int i = 0; i < form.List1.ListCount(); ++i)
    if (quelmar::isMarkedItem(form.List1.List(i))) ++count;
  return count;
}

// Create Macro in the station folder; one line on `out` for each host file it rewrote.
Outcome createInStation(Form1& form, Boxes& boxes, TextOutput& out) {
  const dostext::FileIdentity macBefore = identityOf(kMacroFile);
  const dostext::FileIdentity cronBefore = identityOf(kCronFile);
  const Outcome outcome =
      boxes.run("quelmar create: CmdCreate_Click", [&form] { form.CmdCreate_Click(); });
  if (identityOf(kMacroFile) != macBefore) {
    const int files = markedFiles(form);
    out << kMacroFile << ": macro "
        << quelmar::consoleLine(out, dostext::trimTrailingSpaces(form.NomeMacro.Text())) << ", "
        << files << (files == 1 ? " file" : " files") << '\n';
  }
  if (identityOf(kCronFile) != cronBefore)
    out << kCronFile << ": "
        << quelmar::consoleLine(out,
                                hostfiles::cronEntry(form.YappTime.Text(), form.NomeMacro.Text()))
        << '\n';
  return outcome;
}

// The status of a finished procedure, its message on `err`; -1 when it ended normally.
int statusOf(const Outcome& outcome, TextOutput& err) {
  if (outcome.outOfMemoryIn) return quelmar::reportOutOfMemory(err, outcome.outOfMemoryIn);
  if (outcome.question) {
    formLine(err, *outcome.question);
    return kCreateQuestionLeft;
  }
  if (outcome.error) return quelmar::reportFileError(err, *outcome.error);
  if (outcome.refusal) {
    formLine(err, *outcome.refusal);
    return kCreateRefused;
  }
  return -1;
}

int create(const quelmar::CreateOptions& options, TextOutput& out, TextOutput& err) {
  forms::HeadlessBackend noScreen;
  forms::Application app(noScreen);
  Form1 form(app);
  Boxes boxes(options.answer);
  app.SetModalAnswers(boxes.answers());

  if (int status =
          statusOf(boxes.run("quelmar create: Form1_Load", [&form] { form.Form1_Load(); }), err);
      status >= 0)
    return status;
  applySettings(form, options);
  for (const quelmar::ListSource& source : options.sources) {
    if (source.kind == quelmar::ListSource::Kind::File) {
      if (!typeFile(form, source.text)) {
        err << "quelmar create: the transfer list cannot take "
            << quelmar::consoleLine(err, source.text) << " (at most " << quelmar::kMaxListItems
            << " items of " << quelmar::kMaxItemLength << " characters)\n";
        return kCreateRefused;
      }
    } else if (int status = statusOf(loadListFile(form, boxes, source.text, options.prefix), err);
               status >= 0) {
      return status;
    }
  }

  try {
    if (int status = statusOf(rehearse(form, boxes, options, out), err); status >= 0) return status;
  } catch (const dostext::DosError& error) {
    return quelmar::reportFileError(err, error);
  }
  if (options.dryRun) return 0;
  try {
    const int status = statusOf(createInStation(form, boxes, out), err);
    return status >= 0 ? status : kCreateDone;
  } catch (const dostext::DosError& error) {
    return quelmar::reportFileError(err, error);
  }
}

int createFromCommandLine(const std::vector<std::string>& args, const quelmar::HelpText& help,
                          TextOutput& out, TextOutput& err) {
  const quelmar::ParsedOptions parsed = quelmar::parseCreateOptions(args, out.charset());
  if (!parsed.options) {
    err << "quelmar create: " << parsed.error << '\n' << help.createUsage;
    return kCreateBadUsage;
  }
  if (parsed.options->help) {
    const std::string& topic = parsed.options->helpTopic;
    const std::optional<std::string> text = quelmar::createHelpFor(help, topic);
    if (!text) {
      err << "quelmar create: no help on '" << quelmar::consoleLine(err, topic)
          << "'; the topics are " << quelmar::createHelpTopics(help) << '\n'
          << help.createUsage;
      return kCreateBadUsage;
    }
    out << *text;
    return 0;
  }
  const int status = create(*parsed.options, out, err);
  try {
    out.flush();
  } catch (const dostext::DosError& error) {
    return quelmar::reportFileError(err, error);
  }
  return status;
}

}  // namespace

int runCreateCommand(const std::vector<std::string>& args, const quelmar::HelpText& help,
                     TextOutput& out, TextOutput& err) {
  try {
    return createFromCommandLine(args, help, out, err);
  } catch (const std::bad_alloc&) {  // outside the procedures: the options, the list, the output
    return quelmar::reportOutOfMemory(err, "quelmar create");
  }
}
