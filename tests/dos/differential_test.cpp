// OSPRIND.COM in DOSBox against the Linux osprind on one table of cases: for each case the
// files left in its folder, the bytes on standard output and the exit code must be the same.
// All DOS runs are in one batch file, so DOSBox starts once. DOS names have no case, so the
// folders are compared by upper-cased names (DOSBox creates FILE.TMP where Linux File.Tmp).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "dosbox.h"
#include "fault_support.h"

namespace {

using faults::readBytes;
using faults::writeBytes;
namespace fs = std::filesystem;

struct Case {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // name on disk, bytes
  std::string tail;  // the command tail, as the host passes it after "OSPRIND"
};

const std::string kThreeBlocks =
    ":BYAPP 1\r\n2 CONNECT bbs\r\n\r\n"
    ":AYAPP 1\r\n\r\n2 CONNECT BBSNODE\r\n5003 RUN OSPRIND TSTHOST.MAC :AYAPP\r\n"
    ":CYAPP 2\r\n2 connect citt\x85\r\n";
const std::string kLong(100 * 1024, 'q');

std::vector<Case> cases() {
  return {
      {"macro block", {{"TSTHOST.MAC", kThreeBlocks}}, "TSTHOST.MAC :AYAPP"},
      {"name without colon", {{"TSTHOST.MAC", kThreeBlocks}}, "TSTHOST.MAC ayapp"},
      {"lower-case argument", {{"TSTHOST.MAC", kThreeBlocks}}, "tsthost.mac :AYAPP"},
      {"separators and extra words", {{"TSTHOST.CRN", "* 1 AYAPP\r\n* 2 B\r\n"}},
       "  TSTHOST.CRN \t AYAPP   more words"},
      {"names containing one another",
       {{"TSTHOST.MAC", ":AYAPP2 1\r\n1 x\r\n:AYAPP 1\r\n2 y\r\n:B 1\r\n3 +SAY :AYAPP\r\n"}},
       "TSTHOST.MAC :AYAPP"},
      {"accented name", {{"TSTHOST.CRN", "* 1 CITTA\r\n* 2 CITT\x85X\r\n:citt\x85\r\n"}},
       "TSTHOST.CRN citt\x85"},
      {"no macro name", {{"TSTHOST.MAC", kThreeBlocks}}, "TSTHOST.MAC"},
      {"lone cr", {{"TSTHOST.MAC", ":B\rb1\r:A\ra1\r:C\r"}}, "TSTHOST.MAC :A"},
      {"lone lf in a dos text", {{"TSTHOST.MAC", ":A 1\r\nx\ny\r\n:B\r\nx\ny\r\n"}},
       "TSTHOST.MAC :A"},
      {"unix text", {{"TSTHOST.MAC", ":AYAPP 1\n1 UL D\n:OTHER 2\n1 X\r\n2 Y\r"}},
       "TSTHOST.MAC :AYAPP"},
      {"unix cron text", {{"TSTHOST.CRN", "* 02:30 AYAPP\n* 03:00 OTHER\n"}},
       "TSTHOST.CRN AYAPP"},
      {"last line without line end", {{"TSTHOST.MAC", ":A\r\n1\r\n:B 1\r\nlast"}},
       "TSTHOST.MAC :A"},
      {"ctrl-z", {{"TSTHOST.MAC", ":B\r\nkept\r\n\x1A:A\r\nafter\r\n"}}, "TSTHOST.MAC :A"},
      {"empty file", {{"TSTHOST.MAC", ""}}, "TSTHOST.MAC :A"},
      {"100 KiB cron lines kept and dropped",
       {{"TSTHOST.CRN", kLong + " A\r\n" + kLong + "\r\n* 1 A\r\n" + kLong}},
       "TSTHOST.CRN A"},
      {"100 KiB lines in the macro file",
       {{"TSTHOST.MAC", ":B " + kLong + "\r\n" + kLong + "\r\n:A " + kLong + "\r\nx\r\n:" +
                            kLong + " 1\r\ny\r\n"}},
       "TSTHOST.MAC :A"},
      {"several MiB", {{"TSTHOST.MAC", faults::bigMacroFile(3 * 1024 * 1024, "AYAPP")}},
       "TSTHOST.MAC :AYAPP"},
      {"old work file", {{"TSTHOST.CRN", "* 1 A\r\n"}, {"FILE.TMP", "old"}}, "TSTHOST.CRN A"},
      {"missing file", {}, "TSTHOST.CRN AYAPP"},
      {"named file is a directory", {{"TSTHOST.CRN/", ""}}, "TSTHOST.CRN AYAPP"},
      {"not a host file", {{"TSTHOST.TXT", kThreeBlocks}}, "TSTHOST.TXT :AYAPP"},
      {"path in front", {{"TSTHOST.MAC", kThreeBlocks}}, ".\\TSTHOST.MAC :AYAPP"},
      {"no arguments", {{"TSTHOST.MAC", kThreeBlocks}}, ""},
  };
}

void lay(const fs::path& dir, const Case& c) {
  fs::create_directories(dir);
  for (const auto& [name, bytes] : c.files) {
    if (name.back() == '/')
      fs::create_directory(dir / name.substr(0, name.size() - 1));
    else
      writeBytes(dir / name, bytes);
  }
}

// The files of a case's folder by upper-cased name; a directory as "<dir>".
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    files[name] = entry.is_directory() ? "<dir>" : readBytes(entry.path()).value_or("<unreadable>");
  }
  return files;
}

// "" when the folders hold the same files; otherwise what differs, file by file.
std::string folderDifference(const fs::path& dosDir, const fs::path& linuxDir) {
  const auto dosFiles = contents(dosDir);
  const auto linuxFiles = contents(linuxDir);
  std::string report;
  for (const auto& [name, bytes] : linuxFiles) {
    const auto found = dosFiles.find(name);
    const std::string difference = dos::differenceOf(
        found == dosFiles.end() ? std::nullopt : std::optional<std::string>(found->second), bytes);
    if (!difference.empty()) report += name + ": " + difference + "\n";
  }
  for (const auto& [name, bytes] : dosFiles)
    if (linuxFiles.count(name) == 0) report += name + ": only under DOS\n";
  return report;
}

std::string caseFolder(std::size_t i) {
  char name[8];
  std::snprintf(name, sizeof name, "C%02zu", i);
  return name;
}

}  // namespace

// Osprind com does what the linux program does.
TEST(Differential, AsLinux) {
  faults::ScratchDir scratch("dos-differential");
  const fs::path linux = scratch.path() / "linux";
  const fs::path drive = scratch.path() / "c";
  fs::create_directories(drive);
  fs::copy_file(OSPRIND_COM, drive / "OSPRIND.COM");
  const std::vector<Case> table = cases();
  std::vector<std::string> batch;
  for (std::size_t i = 0; i < table.size(); ++i) {
    lay(linux / caseFolder(i), table[i]);
    lay(drive / caseFolder(i), table[i]);
    batch.push_back("CD \\" + caseFolder(i));
    for (const std::string& line : dos::runLines(caseFolder(i), table[i].tail)) batch.push_back(line);
  }
  batch.push_back("CD \\");
  ASSERT_TRUE(dos::runBatch(drive, batch)) << "DOSBox did not run the batch";

  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    const std::vector<std::string> args =
        table[i].tail.empty() ? std::vector<std::string>{} : std::vector<std::string>{table[i].tail};
    const faults::RunResult onLinux = faults::runOsprind(linux / caseFolder(i), args);
    EXPECT_EQ(readBytes(drive / "OUT" / (caseFolder(i) + ".TXT")), onLinux.out);
    EXPECT_EQ(dos::exitCodeOf(drive, caseFolder(i)), onLinux.exitCode);
    EXPECT_EQ(folderDifference(drive / caseFolder(i), linux / caseFolder(i)), "");
  }
}
