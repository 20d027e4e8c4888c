// A rewrite keeps the file's owner, group and mode. Run as root on a file of another user,
// each of our writers gives the new file back to that user. Run as a user who may not give
// files away, the rewrite still goes ahead, with the mode kept.
#include <grp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "form_faults.h"

namespace {

using namespace faults;

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr gid_t kOtherGroup = 65534;

enum class Writer { Osprind, CreateMacro, ViewerSave, SaveConfig };

struct Stat {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};

Stat statOf(const char* path) {
  struct stat st {};
  EXPECT_EQ(::stat(path, &st), 0) << path;
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

class Ownership : public FaultForm, public ::testing::WithParamInterface<Writer> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of another user";
    ASSERT_TRUE(loadForm());
    writeFile("TSTHOST.MAC", ":AYAPP 1\r\n5000 DISC\r\n:OTHER 1\r\n5000 DISC\r\n");
  }

  const char* fileOf(Writer w) const {
    return w == Writer::SaveConfig ? "QUELMAR.CFG" : "TSTHOST.MAC";
  }

  void rewrite(Writer w) {
    const std::string before = readFile(fileOf(w));
    switch (w) {
      case Writer::Osprind:
        EXPECT_EQ(runOsprind(dir(), {"TSTHOST.MAC", ":AYAPP"}).exitCode, 0);
        break;
      case Writer::CreateMacro:
        form.List1.AddItem("\xFB FILE.ZIP");
        screen.type("y");  // replace the old AYAPP block
        call([&] { form.CmdCreate_Click(); });
        break;
      case Writer::ViewerSave:
        call([&] { form.CmdFile_Click(); });
        form.File.SetText("edited");
        call([&] {
          int key = forms::keyCode(forms::Key::F2);
          form.File_KeyDown(key, forms::ShiftCtrl);
        });
        break;
      case Writer::SaveConfig:
        form.Canale.SetText("7");
        call([&] { form.CmdSavecfg_Click(); });
        break;
    }
    ASSERT_FALSE(app.ended()) << screenText();
    EXPECT_NE(readFile(fileOf(w)), before) << "nothing was rewritten";
  }
};

// Root gives the new file back to its owner.
TEST_P(Ownership, OwnerKept) {
  const char* file = fileOf(GetParam());
  ASSERT_EQ(::chown(file, kOtherUser, kOtherGroup), 0);
  ASSERT_EQ(::chmod(file, 0640), 0);
  rewrite(GetParam());
  const Stat after = statOf(file);
  EXPECT_EQ(after.uid, kOtherUser);
  EXPECT_EQ(after.gid, kOtherGroup);
  EXPECT_EQ(after.mode, 0640u);
}

INSTANTIATE_TEST_SUITE_P(Table, Ownership,
                         ::testing::Values(Writer::Osprind, Writer::CreateMacro, Writer::ViewerSave,
                                           Writer::SaveConfig));

// OSPRIND run as nobody on root's file in a folder open to all: nobody may not give the file
// to root, so the new file is nobody's, and the rewrite is done all the same.
// The rewrite goes ahead with the mode kept.
TEST(OwnerNotRoot, ModeKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  ScratchDir dir("owner");
  fs::permissions(dir.path(), fs::perms::all);
  writeBytes(dir / "TSTHOST.MAC", ":AYAPP 1\r\n5000 DISC\r\n:OTHER 1\r\n5000 DISC\r\n");
  ASSERT_EQ(::chmod((dir / "TSTHOST.MAC").c_str(), 0666), 0);
  // nobody runs a copy of the program held in memory: the build tree may lie under a folder
  // closed to others (a checkout in a `mktemp -d` folder), or be built with a umask that
  // leaves the program to its owner.
  const int program = ::memfd_create("osprind", MFD_CLOEXEC);
  ASSERT_GE(program, 0) << std::strerror(errno);
  const std::string bytes = readBytes(OSPRIND_BINARY).value_or("");
  ASSERT_FALSE(bytes.empty()) << OSPRIND_BINARY;
  ASSERT_EQ(::write(program, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  char name[] = "osprind", file[] = "TSTHOST.MAC", macro[] = ":AYAPP";
  char* argv[] = {name, file, macro, nullptr};
  constexpr int kFolderClosed = 122;
  constexpr int kNoExec = 123;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0)
      _exit(120);
    if (::chdir(dir.path().c_str()) != 0) _exit(kFolderClosed);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::fexecve(program, argv, environ);
    _exit(errno == EACCES || errno == EPERM ? kNoExec : 121);
  }
  ::close(program);
  const RunResult run = waitFor(pid);
  if (run.exitCode == kFolderClosed)
    GTEST_SKIP() << "nobody cannot enter " << dir.path()
                 << ": a folder above it is closed to others (choose another TMPDIR)";
  if (run.exitCode == kNoExec)
    GTEST_SKIP() << "the system runs no program from memory (vm.memfd_noexec or a security policy)";
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(readBytes(dir / "TSTHOST.MAC"), ":OTHER 1\r\n5000 DISC\r\n");
  const Stat after = statOf((dir / "TSTHOST.MAC").c_str());
  EXPECT_EQ(after.uid, kOtherUser);
  EXPECT_EQ(after.mode, 0666u);
}

}  // namespace
