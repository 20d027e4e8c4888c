// A full disk: the station folder on a small tmpfs filled up to a few kilobytes, so that the
// work copy cannot be written. OSPRIND reports run-time error 101, QUELMAR "Disk full", and the
// host file is unchanged. Where no file system can be mounted, a file-size limit makes the
// same write fail with EFBIG, which both programs take for a full disk.
#include "form_faults.h"

namespace {

using namespace faults;

constexpr std::size_t kDiskBytes = 1024 * 1024;

// Osprind reports runtime error 101 and keeps the host file.
TEST(FullDisk, Osprind) {
  ScratchDir scratch("full-osprind");
  const fs::path station = scratch / "station";
  SmallDisk disk(station, kDiskBytes);
  const std::string before = bigMacroFile(300 * 1024, "AYAPP");
  writeBytes(station / "TSTHOST.MAC", before);

  rlim_t limit = 0;
  if (disk.mounted())
    disk.fillLeaving(16 * 1024);
  else
    limit = 64 * 1024;  // File.Tmp may not grow past this
  const RunResult run = runOsprind(station, {"TSTHOST.MAC", ":AYAPP"}, limit);

  EXPECT_EQ(run.exitCode, 101) << run.out;
  EXPECT_EQ(run.out.substr(0, kBanner.size()), kBanner);
  const std::string report = run.out.substr(std::min(run.out.size(), kBanner.size()));
  EXPECT_EQ(report.rfind("Runtime error 101 at ", 0), 0u) << report;
  EXPECT_EQ(report.size(), std::string("Runtime error 101 at 0002:0002.\r\n").size()) << report;
  EXPECT_TRUE(holdsText(readBytes(station / "TSTHOST.MAC"), before));
  std::printf("full disk by %s\n", disk.mounted() ? "a 1 MiB tmpfs" : "a 64 KiB file-size limit");
}

class FullDiskForm : public FaultForm {
 protected:
  // The station on a small disk, or false when a file-size limit has to stand in for it.
  bool onSmallDisk() { return stationOnSmallDisk(kDiskBytes); }

  void load(bool timed = false) {
    CfgSettings s = defaultSettings();
    if (timed) {
      s.values[CfgTxTimeCheck] = 1;
      s.texts[CfgYappTime] = "02:30";
    }
    ASSERT_TRUE(loadForm(cfgBytes(s)));
    form.List1.AddItem("\xFB FILE1.ZIP");
  }
};

// Create macro reports disk full and keeps the macro file.
TEST_F(FullDiskForm, CreateMacro) {
  const bool mounted = onSmallDisk();
  const std::string before = bigMacroFile(200 * 1024, "");
  writeBytes("TSTHOST.MAC", before);
  load();
  {
    std::unique_ptr<FileSizeLimit> limit;
    if (mounted)
      disk().fillLeaving(8 * 1024);
    else
      limit = std::make_unique<FileSizeLimit>(64 * 1024);
    call([&] { form.CmdCreate_Click(); });
  }
  EXPECT_TRUE(endedWith("Disk full"));
  EXPECT_TRUE(holdsText(readBytes("TSTHOST.MAC"), before));
}

// Cron pass reports disk full after the macro file is in place.
TEST_F(FullDiskForm, CronPass) {
  const bool mounted = onSmallDisk();
  writeBytes("TSTHOST.MAC", "");
  std::string cron;
  for (int i = 0; cron.size() < 200 * 1024; ++i) cron += "* 01:00 M" + std::to_string(i) + "\r\n";
  writeBytes("TSTHOST.CRN", cron);
  load(true);
  {
    std::unique_ptr<FileSizeLimit> limit;
    if (mounted)
      disk().fillLeaving(32 * 1024);
    else
      limit = std::make_unique<FileSizeLimit>(64 * 1024);
    call([&] { form.CmdCreate_Click(); });
  }
  EXPECT_TRUE(endedWith("Disk full"));
  EXPECT_EQ(readBytes("TSTHOST.CRN"), cron);
  EXPECT_EQ(readBytes("TSTHOST.MAC").value_or("").rfind(":AYAPP 1\r\n", 0), 0u);
}

// Viewer save reports disk full and keeps the file.
TEST_F(FullDiskForm, ViewerSave) {
  const bool mounted = onSmallDisk();
  std::string before;
  for (int i = 0; before.size() < 20 * 1024; ++i) before += "* 01:00 M" + std::to_string(i) + "\r\n";
  writeBytes("TSTHOST.CRN", before);
  load();
  call([&] { form.CmdCron_Click(); });
  ASSERT_FALSE(app.ended());
  {
    std::unique_ptr<FileSizeLimit> limit;
    if (mounted)
      disk().fillLeaving(1);
    else
      limit = std::make_unique<FileSizeLimit>(4 * 1024);
    screen.key(forms::Key::F2, forms::ShiftCtrl);
    pump();
  }
  EXPECT_TRUE(endedWith("Disk full"));
  EXPECT_EQ(readBytes("TSTHOST.CRN"), before);
}

}  // namespace
