// Permissions: read-only host files, work copies that are read-only files or directories, a
// directory where a host file should be, a read-only or missing station or work folder. Each
// gives its report, and no file changes that should not. The tests run as root, for whom the
// permission bits block nothing: a read-only file is one whose owner-write bit is clear, a
// read-only folder a tmpfs remounted read-only.
#include <functional>

#include "form_faults.h"

namespace {

using namespace faults;

const std::string kMacro = "; top\r\n:AYAPP 1\r\n2 CONNECT OLD\r\n5000 DISC\r\n:OTHER 1\r\n5000 DISC\r\n";
const std::string kMacroKept = "; top\r\n:OTHER 1\r\n5000 DISC\r\n";

struct OsprindCase {
  const char* name;
  std::function<void(const fs::path&)> setUp;
  std::string report;  // after the banner
  int exitCode;
  // File.Tmp afterwards: its bytes, or absent
  std::optional<std::string> workFile;
};

void PrintTo(const OsprindCase& c, std::ostream* out) { *out << c.name; }

class Osprind : public ::testing::TestWithParam<OsprindCase> {};

// Reports and changes nothing else.
TEST_P(Osprind, Refuses) {
  const OsprindCase& c = GetParam();
  ScratchDir dir("perm-osprind");
  writeBytes(dir / "TSTHOST.MAC", kMacro);
  writeBytes(dir / "OTHER.TXT", "x\r\n");
  c.setUp(dir.path());
  const auto before = [&](const char* name) { return readBytes(dir / name); };
  const std::optional<std::string> host = before("TSTHOST.MAC");

  const RunResult run = runOsprind(dir.path(), {"TSTHOST.MAC", ":AYAPP"});
  EXPECT_EQ(run.out, kBanner + c.report);
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(readBytes(dir / "TSTHOST.MAC"), host);
  EXPECT_EQ(readBytes(dir / "OTHER.TXT"), "x\r\n");
  if (fs::is_directory(dir / "File.Tmp"))
    EXPECT_FALSE(c.workFile.has_value());
  else
    EXPECT_EQ(readBytes(dir / "File.Tmp"), c.workFile);
}

INSTANTIATE_TEST_SUITE_P(
    , Osprind,
    ::testing::Values(
        OsprindCase{"HostReadOnly", [](const fs::path& d) { setReadOnly(d / "TSTHOST.MAC", true); },
                    "Runtime error 005 at 0003:0003.\r\n", 5, kMacroKept},
        OsprindCase{"HostMissing", [](const fs::path& d) { fs::remove(d / "TSTHOST.MAC"); },
                    "Runtime error 002 at 0003:0001.\r\n", 2, ""},
        OsprindCase{"HostIsDir",
                    [](const fs::path& d) {
                      fs::remove(d / "TSTHOST.MAC");
                      fs::create_directory(d / "TSTHOST.MAC");
                    },
                    "Runtime error 005 at 0003:0001.\r\n", 5, ""},
        OsprindCase{"WorkIsDir", [](const fs::path& d) { fs::create_directory(d / "File.Tmp"); },
                    "Runtime error 005 at 0002:0001.\r\n", 5, std::nullopt},
        OsprindCase{"WorkReadOnly",
                    [](const fs::path& d) {
                      writeBytes(d / "File.Tmp", "old work\r\n");
                      setReadOnly(d / "File.Tmp", true);
                    },
                    "Runtime error 005 at 0002:0001.\r\n", 5, "old work\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a write into a read-only folder gives: a write-protected disk under a read-only mount,
// access denied in an immutable folder.
bool writeProtected(const ReadOnlyFolder& folder) {
  return folder.method() == ReadOnlyFolder::Method::ReadOnlyMount;
}

// Read only station folder.
TEST(OsprindPerm, ReadOnlyFolder) {
  ScratchDir dir("perm-osprind-ro");
  writeBytes(dir / "TSTHOST.MAC", kMacro);
  RunResult run;
  bool protectedDisk = false;
  {
    const ReadOnlyFolder readOnly(dir.path());
    if (!readOnly.made()) GTEST_SKIP() << "neither a read-only mount nor chattr +i can be made";
    protectedDisk = writeProtected(readOnly);
    run = runOsprind(dir.path(), {"TSTHOST.MAC", ":AYAPP"});
  }
  EXPECT_EQ(run.out, kBanner + (protectedDisk ? "Runtime error 150" : "Runtime error 005") + " at 0002:0001.\r\n");
  EXPECT_EQ(run.exitCode, protectedDisk ? 150 : 5);
  EXPECT_EQ(readBytes(dir / "TSTHOST.MAC"), kMacro);
  EXPECT_FALSE(faults::exists(dir / "File.Tmp"));
}

// QUELMAR: "Create &Macro" for a timed transfer, the viewer's save, "&Save Config" and the S
// key of List1, each against one obstacle.
class QuelmarPerm : public FaultForm {
 protected:
  void SetUp() override {
    CfgSettings s = defaultSettings();
    s.values[CfgTxTimeCheck] = 1;
    s.texts[CfgYappTime] = "02:30";
    cfg_ = cfgBytes(s);
    writeBytes("TSTHOST.MAC", kMacro);
    writeBytes("TSTHOST.CRN", "* 01:00 OTHER\r\n");
  }
  void load() {
    ASSERT_TRUE(loadForm(cfg_));
    form.List1.AddItem("\xFB FILE1.ZIP");
  }
  void create() {
    screen.type("y");  // replace the old AYAPP block
    call([&] { form.CmdCreate_Click(); });
  }
  // S on the selected item of List1, as the operator presses it.
  void saveList() {
    form.List1.SetFocus();
    form.List1.SetListIndex(0);
    screen.type("s");
    pump();
  }
  std::string cfg_;
};

// Read only macro file is refused and the work copy holds the result.
TEST_F(QuelmarPerm, ReadOnlyMacroFile) {
  setReadOnly("TSTHOST.MAC", true);
  load();
  create();
  EXPECT_TRUE(endedWith("Path/File access error"));
  EXPECT_EQ(readBytes("TSTHOST.MAC"), kMacro);
  const std::string work = readBytes("TSTMAC.BAK").value_or("");
  EXPECT_EQ(work.rfind(kMacroKept + ":AYAPP 1\r\n", 0), 0u) << work;
  EXPECT_EQ(readBytes("TSTHOST.CRN"), "* 01:00 OTHER\r\n");
}

// Read only cron file is refused after the macro file.
TEST_F(QuelmarPerm, ReadOnlyCronFile) {
  setReadOnly("TSTHOST.CRN", true);
  load();
  create();
  EXPECT_TRUE(endedWith("Path/File access error"));
  EXPECT_EQ(readBytes("TSTHOST.CRN"), "* 01:00 OTHER\r\n");
  EXPECT_EQ(readBytes("TSTCRN.BAK"), "* 01:00 OTHER\r\n* 02:30 AYAPP\r\n");
  EXPECT_NE(readBytes("TSTHOST.MAC"), kMacro);
}

struct WorkCopyObstacle {
  const char* name;
  const char* file;
  bool directory;
};

void PrintTo(const WorkCopyObstacle& o, std::ostream* out) { *out << o.name; }

class WorkCopy : public QuelmarPerm, public ::testing::WithParamInterface<WorkCopyObstacle> {};

// A work copy that is a read-only file or a directory cannot be written: the host file it
// stands for stays as it was, and so does the obstacle.
// Cannot be written and the host file stays.
TEST_P(WorkCopy, Refused) {
  const WorkCopyObstacle& o = GetParam();
  if (o.directory) {
    fs::create_directory(o.file);
  } else {
    writeBytes(o.file, "old\r\n");
    setReadOnly(o.file, true);
  }
  load();
  create();
  EXPECT_TRUE(endedWith("Path/File access error"));
  EXPECT_EQ(readBytes("TSTHOST.CRN"), "* 01:00 OTHER\r\n");
  if (std::string(o.file) == "TSTMAC.BAK") {
    EXPECT_EQ(readBytes("TSTHOST.MAC"), kMacro);
  }
  if (o.directory) {
    EXPECT_TRUE(fs::is_directory(o.file));
  } else {
    EXPECT_EQ(readBytes(o.file), "old\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(, WorkCopy,
                         ::testing::Values(WorkCopyObstacle{"MacReadOnly", "TSTMAC.BAK", false},
                                           WorkCopyObstacle{"MacDir", "TSTMAC.BAK", true},
                                           WorkCopyObstacle{"CrnReadOnly", "TSTCRN.BAK", false},
                                           WorkCopyObstacle{"CrnDir", "TSTCRN.BAK", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Directory as macro file.
TEST_F(QuelmarPerm, MacroFileIsDir) {
  fs::remove("TSTHOST.MAC");
  fs::create_directory("TSTHOST.MAC");
  load();
  create();
  EXPECT_TRUE(endedWith("Path/File access error"));
  EXPECT_TRUE(fs::is_directory("TSTHOST.MAC"));
  EXPECT_FALSE(faults::exists("TSTMAC.BAK"));
}

TEST_F(QuelmarPerm, MissingMacroFile) {
  fs::remove("TSTHOST.MAC");
  load();
  create();
  EXPECT_TRUE(endedWith("File not found"));
  EXPECT_FALSE(faults::exists("TSTMAC.BAK"));
  EXPECT_FALSE(faults::exists("TSTHOST.MAC"));
}

// Viewer save of a read only file.
TEST_F(QuelmarPerm, ViewerReadOnly) {
  setReadOnly("TSTHOST.MAC", true);
  load();
  call([&] { form.CmdFile_Click(); });
  screen.type("x");
  screen.key(forms::Key::F2, forms::ShiftCtrl);
  pump();
  EXPECT_TRUE(endedWith("Path/File access error"));
  EXPECT_EQ(readBytes("TSTHOST.MAC"), kMacro);
}

// Save config over a read only file.
TEST_F(QuelmarPerm, ConfigReadOnly) {
  load();
  setReadOnly("QUELMAR.CFG", true);
  form.BBS.SetText("CHANGED");
  call([&] { form.CmdSavecfg_Click(); });
  EXPECT_TRUE(endedWith("Path/File access error"));
  EXPECT_EQ(readBytes("QUELMAR.CFG"), cfg_);
}

// List save into a missing work folder.
TEST_F(QuelmarPerm, ListSaveNoWork) {
  load();
  saveList();  // no work folder
  EXPECT_TRUE(endedWith("Path not found"));
  EXPECT_FALSE(faults::exists("work"));
}

// List save where the work folder is a file.
TEST_F(QuelmarPerm, ListSaveWorkFile) {
  writeBytes("work", "not a folder\r\n");
  load();
  saveList();
  EXPECT_TRUE(endedWith("Path not found"));
  EXPECT_EQ(readBytes("work"), "not a folder\r\n");
}

// List save over a read only list file.
TEST_F(QuelmarPerm, ListSaveReadOnly) {
  writeBytes("work/LISTA.LST", "OLD.ZIP\r\n");
  setReadOnly("work/LISTA.LST", true);
  load();
  saveList();
  EXPECT_TRUE(endedWith("Path/File access error"));
  EXPECT_EQ(readBytes("work/LISTA.LST"), "OLD.ZIP\r\n");
}

// Load from a missing work folder shows the message and goes on.
TEST_F(QuelmarPerm, LoadNoWork) {
  load();
  screen.type("LISTA.LST\r\r\r");  // the two input boxes, then OK on the message
  call([&] { form.CmdLoad_Click(); });
  EXPECT_FALSE(app.ended());
  EXPECT_EQ(form.List1.ListCount(), 1);
  screen.type("LISTA.LST\r\r");
  EXPECT_THROW(call([&] { form.CmdLoad_Click(); }), forms::InputEnded);  // stops at the message
  EXPECT_NE(screenText().find("File non trovato o file troppo lungo"), std::string::npos);
}

// List save into a read only work folder.
TEST_F(QuelmarPerm, ListSaveRoWork) {
  writeBytes("work/OLD.LST", "OLD.ZIP\r\n");
  const ReadOnlyFolder readOnly("work");
  if (!readOnly.made()) GTEST_SKIP() << "neither a read-only mount nor chattr +i can be made";
  load();
  saveList();
  EXPECT_TRUE(endedWith(writeProtected(readOnly) ? "Disk write-protected" : "Path/File access error"));
  EXPECT_FALSE(faults::exists("work/LISTA.LST"));
  EXPECT_EQ(readBytes("work/OLD.LST"), "OLD.ZIP\r\n");
}

// Read only station folder stops create macro.
TEST_F(QuelmarPerm, ReadOnlyStation) {
  load();
  {
    const ReadOnlyFolder readOnly(dir());
    if (!readOnly.made()) GTEST_SKIP() << "neither a read-only mount nor chattr +i can be made";
    fs::current_path(dir());  // into the read-only view of the folder
    create();
    EXPECT_TRUE(endedWith(writeProtected(readOnly) ? "Disk write-protected" : "Path/File access error"));
    fs::current_path(dir());
  }
  fs::current_path(dir());
  EXPECT_EQ(readBytes("TSTHOST.MAC"), kMacro);
  EXPECT_FALSE(faults::exists("TSTMAC.BAK"));
}

}  // namespace
