// The file cases in DOSBox, by FILECASE.EXE over the DOS file layer, and on Linux over the
// Linux layer: each platform ends every case with the DOS error number and the note the table
// expects, and the cases leave the same files on both, byte for byte. One DOSBox start,
// with ROATTR.COM resident for the read-only attribute that DOSBox does not keep; both runs cap
// the size of a file, which is how the full disk is made (see full_disk_test.cpp).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>

#include "dosbox.h"
#include "file_cases.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr rlim_t kFileSizeLimit = 64 * 1024;

void makeFolders(const fs::path& root) {
  for (const filecases::Case& c : filecases::cases()) fs::create_directories(root / c.folder);
}

std::vector<std::string> resultLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> expectedLines() {
  std::vector<std::string> lines;
  for (const filecases::Case& c : filecases::cases()) lines.push_back(filecases::expectedLine(c));
  return lines;
}

void setReadOnly(const std::string& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// Runs every case in `folder` in a child process whose files are capped as DOSBox's are.
bool runOnLinux(const fs::path& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the cap comes up short instead
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::chdir(folder.c_str()) != 0) _exit(2);
    try {
      filecases::writeFile("RESULTS.TXT", filecases::runCases({setReadOnly}));
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The files under `folder`, by upper-cased relative name (DOS names have no case).
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = entry.is_directory() ? "(folder)"
                                       : std::string(std::istreambuf_iterator<char>(in),
                                                     std::istreambuf_iterator<char>());
  }
  return files;
}

// The file cases end alike in dos box and on linux.
TEST(FileLayer, CasesAsOnLinux) {
  const test_support::ScratchDir scratch("file-cases");
  const fs::path dosDrive = scratch.path() / "dos";
  const fs::path linuxFolder = scratch.path() / "linux";
  makeFolders(dosDrive);
  makeFolders(linuxFolder);
  fs::copy_file(FILECASE_EXE, dosDrive / "FILECASE.EXE");
  fs::copy_file(ROATTR_COM, dosDrive / "ROATTR.COM");

  dos::Options options;
  options.fileSizeLimit = kFileSizeLimit;
  ASSERT_TRUE(dos::runBatch(
      dosDrive,
      {"C:\\ROATTR.COM", "CALL C:\\EL.BAT ROATTR", "C:\\FILECASE.EXE", "CALL C:\\EL.BAT FILECASE"},
      options));
  EXPECT_EQ(dos::exitCodeOf(dosDrive, "ROATTR"), 0);
  EXPECT_EQ(dos::exitCodeOf(dosDrive, "FILECASE"), 0);
  EXPECT_EQ(resultLines(dosDrive / "RESULTS.TXT"), expectedLines());

  ASSERT_TRUE(runOnLinux(linuxFolder));
  EXPECT_EQ(resultLines(linuxFolder / "RESULTS.TXT"), expectedLines());

  for (const filecases::Case& c : filecases::cases()) {
    SCOPED_TRACE(c.name);
    const auto dosFiles = filesUnder(dosDrive / c.folder);
    const auto linuxFiles = filesUnder(linuxFolder / c.folder);
    for (const auto& [name, bytes] : linuxFiles) {
      const auto found = dosFiles.find(name);
      EXPECT_EQ(dos::differenceOf(
                    found == dosFiles.end() ? std::nullopt : std::optional(found->second), bytes),
                "")
          << name;
    }
    for (const auto& [name, bytes] : dosFiles)
      EXPECT_EQ(linuxFiles.count(name), 1u) << name << ": only under DOS";
  }
}

}  // namespace
