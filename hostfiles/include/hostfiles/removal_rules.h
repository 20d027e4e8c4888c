// OSPRIND's rules, one source for the Linux program and the DOS OSPRIND.COM: the command tail,
// which host file the first argument names, the name searched for, and which lines are kept.
// Freestanding (no allocation, no exceptions, no library beyond <string_view>), so that the
// 16-bit DOS build compiles it as it is.
#pragma once

#include <cstddef>
#include <string_view>

#include "dostext/upper_case.h"
#include "hostfiles/host_file_rules.h"
#include "hostfiles/station_files.h"

namespace hostfiles {

enum class HostFile { Cron, Macro, Unknown };

namespace removal {

// DOS splits a command tail at every byte up to 0x20.
constexpr bool isDosSeparator(char c) { return static_cast<unsigned char>(c) <= 0x20; }

struct TailWords {
  std::string_view fileName;   // as typed: names the file that is read and replaced
  std::string_view macroName;  // as typed
};

// The first two words of the command tail; a missing word is empty, later words are ignored.
constexpr TailWords splitCommandTail(std::string_view tail) {
  std::string_view words[2];
  std::size_t pos = 0;
  for (std::string_view& word : words) {
    while (pos < tail.size() && isDosSeparator(tail[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < tail.size() && !isDosSeparator(tail[pos])) ++pos;
    word = std::string_view(tail.data() + start, pos - start);
  }
  return {words[0], words[1]};
}

constexpr bool equalsAscii(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (dostext::upperAscii(text[i]) != upper[i]) return false;
  return true;
}

// TSTHOST.CRN or TSTHOST.MAC after a-z upper-casing, exactly; anything else is Unknown.
constexpr HostFile hostFileOf(std::string_view fileName) {
  if (equalsAscii(fileName, station::kCronFile)) return HostFile::Cron;
  if (equalsAscii(fileName, station::kMacroFile)) return HostFile::Macro;
  return HostFile::Unknown;
}

// The name searched for, as typed: one leading ":" removed for the macro file, where the host
// passes ":" joined to the name. It is compared with QUELMAR's upper-casing.
constexpr std::string_view searchedName(HostFile file, std::string_view macroName) {
  if (file == HostFile::Macro && !macroName.empty() && macroName.front() == ':')
    macroName.remove_prefix(1);
  return macroName;
}

// Decides line by line what is kept. In the macro file the named block goes from its header
// up to the next header; in the cron file the entries of the name go. An empty name, or an
// Unknown file, drops nothing. A line may be given whole (keep) or in pieces (beginLine,
// feed, endLine), for lines longer than a buffer; `name` must outlive the filter.
class LineFilter {
 public:
  constexpr LineFilter(HostFile file, std::string_view macroName)
      : file_(file), name_(searchedName(file, macroName)), header_(name_), cron_(name_) {}

  constexpr void beginLine() {
    started_ = false;
    header_ = HeaderMatcher(name_);
    cron_ = CronEntryMatcher(name_);
  }

  constexpr void feed(std::string_view bytes) {
    if (bytes.empty()) return;
    if (!started_) {
      started_ = true;
      isHeader_ = isBlockHeader(bytes);
    }
    if (file_ == HostFile::Macro && isHeader_) header_.feed(bytes);
    if (file_ == HostFile::Cron) cron_.feed(bytes);
  }

  // Whether the line is kept; ends the line.
  constexpr bool endLine() {
    switch (file_) {
      case HostFile::Cron:
        return !cron_.matches();
      case HostFile::Macro:
        if (started_ && isHeader_) inNamedBlock_ = header_.matches();
        return !inNamedBlock_;
      case HostFile::Unknown:
        break;
    }
    return true;
  }

  constexpr bool keep(std::string_view line) {
    beginLine();
    feed(line);
    return endLine();
  }

  std::string_view name() const { return name_; }
  // In the macro file a line that is no header shares the fate of the line before it: kept
  // outside the named block, dropped inside it.
  constexpr bool macroFile() const { return file_ == HostFile::Macro; }
  constexpr bool inNamedBlock() const { return inNamedBlock_; }

 private:
  HostFile file_;
  std::string_view name_;
  HeaderMatcher header_;
  CronEntryMatcher cron_;
  bool started_ = false;
  bool isHeader_ = false;
  bool inNamedBlock_ = false;
};

}  // namespace removal
}  // namespace hostfiles
