// Crash consistency: OSPRIND and "Create &Macro" are killed with SIGKILL at random moments of
// a run on a macro file of some megabytes. Afterwards every host file must be whole: the old
// bytes or the new bytes exactly, never missing and never short.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "fault_support.h"
#include "form_faults.h"

namespace {

using namespace faults;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMacroBytes = 4 * 1024 * 1024;

long microsecondsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

// The kills fall anywhere in [0, upper]. The bound starts at one and a half times the longest
// of three whole runs and follows the machine's load: it grows a little after a run that was
// killed before its file was replaced and shrinks after one that ran through, so that both
// kinds keep coming and the kills crowd around the moment of the replacement.
class KillWindow {
 public:
  explicit KillWindow(long runUs) : upper_(static_cast<double>(runUs) * 1.5) {}
  long next(std::mt19937& random) {
    return std::uniform_int_distribution<long>(0, static_cast<long>(upper_))(random);
  }
  void killedEarly() { upper_ *= 1.05; }
  void ranThrough() { upper_ *= 0.95; }

 private:
  double upper_;
};

// Kills `pid` after `delayUs` microseconds unless it ended before. True when it was killed.
bool killAfter(pid_t pid, long delayUs) {
  std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Osprind killed at random leaves the old or the new file.
TEST(OsprindCrash, KilledAtRandom) {
  ScratchDir dir("crash-osprind");
  const std::string before = bigMacroFile(kMacroBytes, "AYAPP");
  const fs::path host = dir / "TSTHOST.MAC";

  // The kills are spread over the longest of three whole runs and a half more: the time the
  // work file takes to reach the disk varies from run to run.
  long runUs = 0;
  for (int i = 0; i < 3; ++i) {
    writeBytes(host, before);
    const auto start = Clock::now();
    const RunResult clean = runOsprind(dir.path(), {"TSTHOST.MAC", ":AYAPP"});
    runUs = std::max(runUs, microsecondsSince(start));
    ASSERT_EQ(clean.exitCode, 0) << clean.out;
  }
  const std::string after = readBytes(host).value_or("");
  ASSERT_EQ(after, joinCrLf(keptMacroLines(referenceLines(before), "AYAPP")));
  ASSERT_NE(after, before);

  std::mt19937 random(testSeed());
  KillWindow window(runUs);
  int killed = 0, oldContent = 0, newContent = 0;
  for (int run = 0; run < 200; ++run) {
    writeBytes(host, before);
    std::error_code ec;
    fs::remove(dir / "File.Tmp", ec);
    const pid_t pid = startOsprind(dir.path(), {"TSTHOST.MAC", ":AYAPP"});
    ASSERT_GT(pid, 0);
    const bool wasKilled = killAfter(pid, window.next(random));
    killed += wasKilled;
    const std::optional<std::string> now = readBytes(host);
    ASSERT_TRUE(now.has_value()) << "TSTHOST.MAC missing after run " << run;
    ASSERT_TRUE(*now == before || *now == after)
        << "TSTHOST.MAC torn after run " << run << ": " << now->size() << " bytes";
    (*now == before ? oldContent : newContent) += 1;
    if (*now == before) window.killedEarly();
    if (!wasKilled) window.ranThrough();
  }
  std::printf("OSPRIND: one run %ld us; 200 runs, %d killed; old content %d, new content %d\n",
              runUs, killed, oldContent, newContent);
  EXPECT_GT(killed, 20) << "the kills came too late to test anything";
  EXPECT_GT(oldContent, 0);
  EXPECT_GT(newContent, 0);
}

// "Create &Macro" for a timed transfer, replacing an older block and an older cron entry
// (both questions answered Yes), run in a forked child of a headless form that is killed.
class CreateMacroCrash : public FaultForm {};

// Killed at random leaves each host file old or new.
TEST_F(CreateMacroCrash, RandomKill) {
  const std::string macBefore = bigMacroFile(kMacroBytes, "AYAPP");
  const std::string crnBefore = "* 01:00 OTHER\r\n* 01:00 AYAPP\r\n* 05:00 LAST\r\n";
  CfgSettings settings = defaultSettings();
  settings.values[CfgTxTimeCheck] = 1;
  settings.texts[CfgYappTime] = "02:30";
  ASSERT_TRUE(loadForm(cfgBytes(settings)));
  form.List1.AddItem("\xFB FILE1.ZIP");
  form.List1.AddItem("\xFB FILE2.ZIP");
  // Yes to the two old blocks of AYAPP, Yes to the cron entry.
  screen.type("yyy");

  long runUs = 0;
  for (int i = 0; i < 3; ++i) {
    writeBytes("TSTHOST.MAC", macBefore);
    writeBytes("TSTHOST.CRN", crnBefore);
    const auto start = Clock::now();
    const RunResult clean = waitFor(startCreate());
    runUs = std::max(runUs, microsecondsSince(start));
    ASSERT_EQ(clean.exitCode, 0) << "the unkilled run did not end normally";
  }
  const std::string macAfter = readBytes("TSTHOST.MAC").value_or("");
  const std::string crnAfter = readBytes("TSTHOST.CRN").value_or("");
  ASSERT_NE(macAfter, macBefore);
  ASSERT_EQ(crnAfter, "* 01:00 OTHER\r\n* 02:30 AYAPP\r\n* 05:00 LAST\r\n");

  std::mt19937 random(testSeed());
  KillWindow window(runUs);
  int killed = 0, macNew = 0, crnNew = 0;
  for (int run = 0; run < 100; ++run) {
    writeBytes("TSTHOST.MAC", macBefore);
    writeBytes("TSTHOST.CRN", crnBefore);
    const pid_t pid = startCreate();
    ASSERT_GT(pid, 0);
    const bool wasKilled = killAfter(pid, window.next(random));
    killed += wasKilled;
    const std::optional<std::string> mac = readBytes("TSTHOST.MAC");
    const std::optional<std::string> crn = readBytes("TSTHOST.CRN");
    ASSERT_TRUE(mac.has_value()) << "TSTHOST.MAC missing after run " << run;
    ASSERT_TRUE(crn.has_value()) << "TSTHOST.CRN missing after run " << run;
    ASSERT_TRUE(*mac == macBefore || *mac == macAfter)
        << "TSTHOST.MAC torn after run " << run << ": " << mac->size() << " bytes";
    ASSERT_TRUE(*crn == crnBefore || *crn == crnAfter) << "TSTHOST.CRN torn after run " << run;
    // The cron pass starts only after the macro file is in place.
    ASSERT_FALSE(*crn == crnAfter && *mac == macBefore) << "run " << run;
    macNew += *mac == macAfter;
    crnNew += *crn == crnAfter;
    if (*crn == crnBefore) window.killedEarly();
    if (!wasKilled) window.ranThrough();
  }
  std::printf("Create Macro: one run %ld us; 100 runs, %d killed; TSTHOST.MAC new %d, "
              "TSTHOST.CRN new %d\n",
              runUs, killed, macNew, crnNew);
  EXPECT_GT(killed, 10) << "the kills came too late to test anything";
  EXPECT_GT(macNew, 0);
  EXPECT_LT(macNew, 100);
  EXPECT_GT(crnNew, 0);
}

}  // namespace
