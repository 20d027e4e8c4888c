// The macro block that QUELMAR writes into TSTHOST.MAC, line by line. Plain functions of the
// form's values, no screen. An older block of the same macro is found by the header test
// OSPRIND removes blocks by (host_file_rules.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hostfiles {

// A check box's value: 1 is on, anything else off. A grayed box (2, only from a hand-edited
// QUELMAR.CFG) counts as off, so that every block still waits, sends and hangs up whole.
inline bool isOn(int checkValue) { return checkValue == 1; }
inline bool isOff(int checkValue) { return !isOn(checkValue); }

// The values a block is made of, as the form holds them: texts exactly as typed (the block
// trims and upper-cases where its lines need it), check boxes as their values.
struct MacroSettings {
  std::string typedName;       // NomeMacro
  std::string channel;         // Canale
  std::string bbs;             // BBS
  std::string command;         // Combo1: the transfer command, such as "YU"
  std::string bbsPrompt;       // BBSPrompt
  std::string dosPrompt;       // DOSPrompt
  std::string passwordPrompt;  // PPassWord
  int seconds = 0;             // S: mean response time, from Secondi
  int delay = 0;               // R: delay after connecting, from Ritardo

  int unproto = 0;            // UnprotoCheck
  int oneConnPerFile = 0;     // ConnCheck
  int fbbDos = 0;             // FbbDosCheck
  int retryOnError = 0;       // ErrCheck
  int reconnectOnError = 0;   // RiconnCheck
  int promptRecognition = 0;  // PromptCheck
  int sendPassword = 0;       // PassTx
  int removeFromCron = 0;     // CrnCheck
  int removeFromMacro = 0;    // MacCheck
};

// Receives the lines of a block one at a time, without their line ends.
using LineSink = std::function<void(std::string_view line)>;

// The item lines' numbers are signed 16-bit: b + 18 = 30 * p + 18 stays below 32768 up to here.
inline constexpr int kLastNumberablePosition = 1091;

// The macro's name as its cron entry and the header test use it: trailing spaces removed, then
// upper-cased (NAME).
std::string macroNameUpper(std::string_view typedName);

// ":" + name + " " + channel.
std::string headerLine(const MacroSettings& settings);
// Lines 1 to 8, those whose condition holds.
void writeOpeningLines(const MacroSettings& settings, const LineSink& sink);
// The lines of the item at `position` (1 for the list's first item, marked or not) with file
// text `fileText`; `lastOfList` leaves out the next-connection group.
void writeItemLines(const MacroSettings& settings, int position, std::string_view fileText,
                    bool lastOfList, const LineSink& sink);
// Lines 5000 to 5003, those whose condition holds.
void writeClosingLines(const MacroSettings& settings, const LineSink& sink);

}  // namespace hostfiles
