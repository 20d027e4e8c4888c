#include "hostfiles/macro_block.h"

#include "dostext/text.h"

namespace hostfiles {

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

namespace {

// Hang up and connect again from line `first` on: the reconnect group after a YAPP error
// (first = b + 4) and the next-connection group between files (first = b + 12). After the
// CONNECT they wait R seconds with DELAY, as the first connection does.
void writeReconnection(const MacroSettings& s, int first, const LineSink& sink) {
  const std::string S = numberField(s.seconds);
  const bool prompt = isOn(s.promptRecognition);
  itemLine(sink, first, " DISC");
  itemLine(sink, first + 1, " DELAY" + S);
  itemLine(sink, first + 2, " CONNECT " + s.bbs);
  itemLine(sink, first + 3, " DELAY" + numberField(s.delay));
  itemLine(sink, first + 4, prompt ? waitFor(s, first + 4, s.bbsPrompt) : " DELAY" + S);
  if (isOn(s.fbbDos)) {
    itemLine(sink, first + 5, " +SAY D");
    itemLine(sink, first + 6, prompt ? waitFor(s, first + 6, s.dosPrompt) : " DELAY" + S);
  }
}

}  // namespace

void writeItemLines(const MacroSettings& s, int position, std::string_view fileText,
                    bool lastOfList, const LineSink& sink) {
  const int b = 30 * position;
  const bool prompt = isOn(s.promptRecognition);

  itemLine(sink, b, " +SAY " + s.command + " " + std::string(fileText));
  if (prompt) {
    itemLine(sink, b + 1, waitFor(s, b + 1, isOn(s.fbbDos) ? s.dosPrompt : s.bbsPrompt));
  } else {
    itemLine(sink, b + 1, " DELAY" + numberField(s.seconds));
    itemLine(sink, b + 2, " +IFYAPPACTIVE" + numberField(b + 1));
  }
  if (isOn(s.retryOnError)) itemLine(sink, b + 3, " +IFYAPPERROR" + numberField(b));
  if (isOn(s.reconnectOnError)) {
    itemLine(sink, b + 3, " +IFNOTYAPPERROR" + numberField(b + 12));
    writeReconnection(s, b + 4, sink);
    itemLine(sink, b + 11, " +GOTO" + numberField(b));
  }
  if (isOn(s.oneConnPerFile) && !lastOfList) writeReconnection(s, b + 12, sink);
}

void writeClosingLines(const MacroSettings& s, const LineSink& sink) {
  sink("5000 DISC");
  if (isOn(s.unproto)) sink("5001 UL E");
  if (isOn(s.removeFromCron)) sink("5002 RUN OSPRIND TSTHOST.CRN " + s.typedName);
  if (isOn(s.removeFromMacro)) sink("5003 RUN OSPRIND TSTHOST.MAC :" + s.typedName);
}

}  // namespace hostfiles
