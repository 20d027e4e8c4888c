// A writer of ours that got stuck holding the lock of TSTHOST.MAC: OSPRIND and Create Macro,
// started together, each wait their 10 seconds for it, then give up with error 5 ("Path/File
// access error"), having changed nothing and created no work copy.
#include <chrono>
#include <csignal>
#include <cstdio>

#include "dostext/file_lock.h"
#include "form_faults.h"

namespace {

using namespace faults;
using Clock = std::chrono::steady_clock;

// A child process that takes the lock of `name` and then hangs until it is killed.
pid_t startStuckHolder(const char* name) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    const dostext::FileLock lock(name, "stuck holder");
    if (::write(ready[1], "x", 1) != 1) _exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  const bool locked = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  return locked ? pid : -1;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class StuckLock : public FaultForm {};

// Osprind and create macro give up after their wait changing nothing.
TEST_F(StuckLock, BothGiveUp) {
  ASSERT_TRUE(loadForm());
  form.List1.AddItem("\xFB FILE.ZIP");
  const std::string macro = ":AYAPP 1\r\n5000 DISC\r\n:OTHER 1\r\n5000 DISC\r\n";
  writeFile("TSTHOST.MAC", macro);
  const pid_t holder = startStuckHolder("TSTHOST.MAC");
  ASSERT_GT(holder, 0);

  const auto start = Clock::now();
  int out = -1;
  const pid_t osprind = startOsprind(dir(), {"TSTHOST.MAC", ":AYAPP"}, &out);
  call([&] { form.CmdCreate_Click(); });
  const double createWaited = secondsSince(start);
  const RunResult removal = waitFor(osprind, out);
  const double removalWaited = secondsSince(start);
  ::kill(holder, SIGKILL);
  waitFor(holder);

  std::printf("a stuck lock holder: OSPRIND gave up after %.2f s, Create Macro after %.2f s\n",
              removalWaited, createWaited);
  EXPECT_EQ(removal.exitCode, 5);
  EXPECT_EQ(removal.out, kBanner + "Runtime error 005 at 0003:0005.\r\n");
  EXPECT_TRUE(endedWith("Path/File access error"));
  EXPECT_GE(removalWaited, 10.0);
  EXPECT_GE(createWaited, 10.0);
  EXPECT_EQ(readFile("TSTHOST.MAC"), macro);
  EXPECT_FALSE(fileExists("File.Tmp"));
  EXPECT_FALSE(fileExists("TSTMAC.BAK"));
}

}  // namespace
