#include "macro_block.h"

#include "dostext/text.h"
#include "list_file.h"

namespace quelmar {

using dostext::numberField;
using dostext::trimTrailingSpaces;

namespace {

std::string trimmed(std::string_view text) { return std::string(trimTrailingSpaces(text)); }

// One item line: the number as a number field, then the text, which begins with a space.
void itemLine(const LineSink& sink, int number, std::string_view text) {
  sink(numberField(number) + std::string(text));
}

// " +WAITSTRING S (k) prompt" of line k.
std::string waitFor(const MacroSettings& s, int number, std::string_view prompt) {
  return " +WAITSTRING" + numberField(s.seconds) + "(" + numberField(number) + ") " +
         trimmed(prompt);
}

}  // namespace

std::string macroNameUpper(std::string_view typedName) {
  return dostext::upperCp437(trimTrailingSpaces(typedName));
}

std::string headerLine(const MacroSettings& s) {
  std::string line(1, ':');  // appended piece by piece: GCC 12 misreads ":" + std::string&&
  line += trimTrailingSpaces(s.typedName);
  line += ' ';
  line += trimTrailingSpaces(s.channel);
  return line;
}

void writeOpeningLines(const MacroSettings& s, const LineSink& sink) {
  const std::string S = numberField(s.seconds);
  if (isOn(s.unproto)) sink("1 UL D");
  sink("2 CONNECT " + s.bbs);
  sink("3 DELAY" + numberField(s.delay));
  if (isOn(s.sendPassword)) {
    sink("4 +WAITSTRING" + S + "(5000) " + trimmed(s.passwordPrompt));
    sink("5 +PASSWORD");
  }
  if (isOn(s.promptRecognition)) sink("6 +WAITSTRING" + S + "(5000) " + trimmed(s.bbsPrompt));
  if (isOn(s.fbbDos)) sink("7 +SAY D");
  if (isOn(s.fbbDos) && isOn(s.promptRecognition))
    sink("8 +WAITSTRING" + S + "(8) " + trimmed(s.dosPrompt));
  if (isOff(s.promptRecognition)) sink("8 DELAY" + S);
}

void writeItemLines(const MacroSettings& s, int position, std::string_view fileText,
                    bool lastOfList, const LineSink& sink) {
  const int b = 30 * position;
  const std::string S = numberField(s.seconds);
  const bool prompt = isOn(s.promptRecognition);
  const bool noPrompt = isOff(s.promptRecognition);
  const bool fbbDos = isOn(s.fbbDos);

  itemLine(sink, b, " +SAY " + s.command + " " + std::string(fileText));
  if (prompt && fbbDos) itemLine(sink, b + 1, waitFor(s, b + 1, s.dosPrompt));
  if (prompt && isOff(s.fbbDos)) itemLine(sink, b + 1, waitFor(s, b + 1, s.bbsPrompt));
  if (noPrompt) {
    itemLine(sink, b + 1, " DELAY" + S);
    itemLine(sink, b + 2, " +IFYAPPACTIVE" + numberField(b + 1));
  }
  if (isOn(s.retryOnError)) itemLine(sink, b + 3, " +IFYAPPERROR" + numberField(b));

  if (isOn(s.reconnectOnError)) {
    itemLine(sink, b + 3, " +IFNOTYAPPERROR" + numberField(b + 12));
    itemLine(sink, b + 4, " DISC");
    itemLine(sink, b + 5, " DELAY" + S);
    itemLine(sink, b + 6, " CONNECT " + s.bbs);
    itemLine(sink, b + 7, " DELEY" + numberField(s.delay));  // the host's keyword, as written
    if (prompt) itemLine(sink, b + 8, waitFor(s, b + 8, s.bbsPrompt));
    if (noPrompt) itemLine(sink, b + 8, " DELAY" + S);
    if (fbbDos) {
      itemLine(sink, b + 9, " +SAY D");
      if (prompt) itemLine(sink, b + 10, waitFor(s, b + 10, s.dosPrompt));
      if (noPrompt) itemLine(sink, b + 10, " DELAY" + S);
    }
    itemLine(sink, b + 11, " +GOTO" + numberField(b));
  }

  if (isOn(s.oneConnPerFile) && !lastOfList) {
    itemLine(sink, b + 12, " DISC");
    itemLine(sink, b + 13, " DELAY" + S);
    itemLine(sink, b + 14, " CONNECT " + s.bbs);
    itemLine(sink, b + 15, " DEALY" + numberField(s.delay));  // the host's keyword, as written
    if (prompt) itemLine(sink, b + 16, waitFor(s, b + 16, s.bbsPrompt));
    if (noPrompt) itemLine(sink, b + 16, " DELAY" + S);
    if (fbbDos) {
      itemLine(sink, b + 17, " +SAY D");
      if (prompt) itemLine(sink, b + 18, waitFor(s, b + 18, s.dosPrompt));
      if (noPrompt) itemLine(sink, b + 18, " DELAY" + S);
    }
  }
}

void writeClosingLines(const MacroSettings& s, const LineSink& sink) {
  sink("5000 DISC");
  if (isOn(s.unproto)) sink("5001 UL E");
  if (isOn(s.removeFromCron)) sink("5002 RUN OSPRIND TSTHOST.CRN " + s.typedName);
  if (isOn(s.removeFromMacro)) sink("5003 RUN OSPRIND TSTHOST.MAC :" + s.typedName);
}

bool isMarkedItem(std::string_view item) { return !item.empty() && item.front() == kUploadMark; }

std::string_view itemFileText(std::string_view item) {
  const std::string_view name = itemName(item);
  const auto space = name.find(' ');
  return space == std::string_view::npos ? name : name.substr(0, space + 1);
}

void writeMacroBlock(const MacroSettings& settings, int itemCount, const ItemAt& itemAt,
                     const LineSink& sink) {
  sink(headerLine(settings));
  writeOpeningLines(settings, sink);
  for (int p = 1; p <= itemCount; ++p) {
    const std::string_view item = itemAt(p);
    if (!isMarkedItem(item)) continue;
    writeItemLines(settings, p, itemFileText(item), p == itemCount, sink);
  }
  writeClosingLines(settings, sink);
}

int firstUnnumberablePosition(int itemCount, const ItemAt& itemAt) {
  for (int p = kLastNumberablePosition + 1; p <= itemCount; ++p)
    if (isMarkedItem(itemAt(p))) return p;
  return 0;
}

bool isHeaderOf(std::string_view line, std::string_view nameUpper) {
  const std::size_t n = nameUpper.size();
  if (line.size() < n + 1 || line.front() != ':') return false;
  if (line.size() > n + 1 && line[n + 1] != ' ') return false;
  return dostext::upperCp437(line.substr(1, n)) == nameUpper;
}

}  // namespace quelmar
