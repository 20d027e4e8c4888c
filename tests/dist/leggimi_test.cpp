// LEGGIMI.TXT, the DOS operator's whole manual, holds what the programs take and give: every
// option of QUELMAR create in its chapter, and every exit code of QUELMAR.EXE, of QUELMAR create
// and of OSPRIND.COM in the chapter of their ERRORLEVELs. The options and codes are taken from
// the programs' own headers, and from their sources where a code is a constant of one file
// only (the DOS runtime's, OSPRIND.COM's Ctrl+Break); its form is check_dos_text.sh's.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "create_command.h"
#include "create_options.h"
#include "dostext/critical_error.h"
#include "dostext/error.h"
#include "removal_run.h"

namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The chapter whose heading is "N. title", up to the next heading: a line that begins with a
// number and a full stop and is underlined with dashes.
std::string chapter(const std::string& manual, const std::string& title) {
  std::istringstream lines(manual);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    all.push_back(line);
  }
  const std::regex heading(R"(^\d+\. (.*)$)");
  std::string text;
  bool inside = false;
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    std::smatch match;
    const bool isHeading = std::regex_match(all[i], match, heading) && all[i + 1].find("---") == 0;
    if (isHeading) {
      if (inside) break;
      inside = match[1] == title;
      continue;
    }
    if (inside) text += all[i] + "\n";
  }
  return text;
}

bool isWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

// `word` stands in `text` with no letter, digit or dash right before or after it.
bool hasWord(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool before = at > 0 && isWordCharacter(text[at - 1]);
    const std::size_t end = at + word.size();
    const bool after = end < text.size() && isWordCharacter(text[end]);
    if (!before && !after) return true;
  }
  return false;
}

// The numbers that `pattern`'s first group finds in the source file `path`; none found fails.
std::set<int> constantsIn(const std::string& path, const std::string& pattern, int base = 10) {
  const std::string source = fileText(path);
  std::set<int> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(source.begin(), source.end(), re);
       it != std::sregex_iterator(); ++it)
    found.insert(std::stoi((*it)[1].str(), nullptr, base));
  EXPECT_FALSE(found.empty()) << pattern << " is no longer in " << path;
  return found;
}

std::set<int> dosErrorNumbers() {
  std::set<int> numbers;
  for (dostext::DosCode code : dostext::kDosCodes) numbers.insert(static_cast<int>(code));
  return numbers;
}

// The exit code of a CPU exception under the DOS runtime.
std::set<int> runtimeFatalCodes() {
  return constantsIn(SOURCE_DIR "/dosrt/src/fatal.cpp", R"(fatalExitCode = (\d+);)");
}

void expectCodes(const std::string& title, const std::set<int>& codes) {
  const std::string text = chapter(fileText(LEGGIMI_TXT), title);
  ASSERT_FALSE(text.empty()) << "no chapter " << title;
  for (int code : codes) EXPECT_TRUE(hasWord(text, std::to_string(code))) << title << ": " << code;
}

TEST(Leggimi, QuelmarExeCodes) {
  std::set<int> codes = dosErrorNumbers();
  codes.insert({kQuelmarDone, kQuelmarNotRun});
  // the stub's own refusals (no 386, no extended memory, ...): INT 21h 4Ch with AL
  for (int code : constantsIn(SOURCE_DIR "/dosrt/stub/stub.S", R"(\$0x4c([0-9a-f]{2}), %ax)", 16))
    codes.insert(code);
  for (int code : runtimeFatalCodes()) codes.insert(code);
  expectCodes("ERRORLEVEL di QUELMAR.EXE", codes);
}

TEST(Leggimi, CreateCodes) {
  std::set<int> codes = dosErrorNumbers();
  for (int code : kCreateStatuses) codes.insert(code);
  for (int code : runtimeFatalCodes()) codes.insert(code);
  expectCodes("ERRORLEVEL di QUELMAR create", codes);
}

TEST(Leggimi, OsprindComCodes) {
  std::set<int> codes = dosErrorNumbers();
  // OSPRIND.COM works in its own 64 KiB and asks for no memory: it never runs out of it
  codes.erase(static_cast<int>(dostext::DosCode::OutOfMemory));
  codes.insert({0, osprind::removal::kExitBadArguments, osprind::removal::kInputPastEnd,
                dostext::kCriticalErrorBase});
  for (int code : constantsIn(SOURCE_DIR "/osprind/dos/dos_main.cpp", R"(kExitBreak = (\d+);)"))
    codes.insert(code);
  expectCodes("ERRORLEVEL di OSPRIND.COM", codes);
}

TEST(Leggimi, CreateOptions) {
  const std::string text = chapter(fileText(LEGGIMI_TXT), "QUELMAR create");
  ASSERT_FALSE(text.empty());
  for (const quelmar::OptionName& option : quelmar::kCreateOptionNames)
    EXPECT_TRUE(hasWord(text, std::string(option.name))) << option.name;
}

}  // namespace
