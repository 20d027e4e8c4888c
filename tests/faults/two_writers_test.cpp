// Two writers of ours at once, 100 times each, started at random offsets so that some runs
// follow each other and some overlap: OSPRIND removing the block of AYAPP from TSTHOST.MAC
// while "Create &Macro" writes the block of NEWMAC into it, and two OSPRINDs removing two
// different blocks. Each rewrites the file whole through a work copy and renames that over it,
// holding the file's lock from before it reads until the rename: the second waits for the
// first and starts from its result, so the file is never torn and no update is lost.
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "fault_support.h"
#include "form_faults.h"

namespace {

using namespace faults;
using Clock = std::chrono::steady_clock;

class TwoWriters : public FaultForm {};

// Never tear the macro file.
TEST_F(TwoWriters, NeverTearMacroFile) {
  CfgSettings s = defaultSettings();
  s.texts[CfgNomeMacro] = "NEWMAC";
  ASSERT_TRUE(loadForm(cfgBytes(s)));
  form.List1.AddItem("\xFB FILE1.ZIP");

  const std::string before = bigMacroFile(2 * 1024 * 1024, "AYAPP");
  const std::vector<std::string> lines = referenceLines(before);
  writeBytes("TSTHOST.MAC", "");
  ASSERT_EQ(waitFor(startCreate()).exitCode, 0);
  const std::string block = readBytes("TSTHOST.MAC").value_or("");
  ASSERT_EQ(block.rfind(":NEWMAC 1\r\n", 0), 0u);

  const std::string removedOnly = joinCrLf(keptMacroLines(lines, "AYAPP"));
  const std::string createdOnly = before + block;
  const std::string both = removedOnly + block;

  // How long each takes alone, to spread the second start over the first one's run.
  writeBytes("TSTHOST.MAC", before);
  auto start = Clock::now();
  ASSERT_EQ(waitFor(startCreate()).exitCode, 0);
  const auto createUs =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  ASSERT_EQ(readBytes("TSTHOST.MAC"), createdOnly);
  start = Clock::now();
  ASSERT_EQ(runOsprind(dir(), {"TSTHOST.MAC", ":AYAPP"}).exitCode, 0);
  const auto removeUs =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  ASSERT_EQ(readBytes("TSTHOST.MAC"), both);

  std::mt19937 random(testSeed());
  std::uniform_int_distribution<long> offset(-removeUs, createUs);
  int bothKept = 0, removalLost = 0, creationLost = 0;
  for (int run = 0; run < 100; ++run) {
    writeBytes("TSTHOST.MAC", before);
    const long gap = offset(random);  // < 0: OSPRIND starts first
    pid_t remover = -1, creator = -1;
    if (gap < 0)
      remover = startOsprind(dir(), {"TSTHOST.MAC", ":AYAPP"});
    else
      creator = startCreate();
    std::this_thread::sleep_for(std::chrono::microseconds(gap < 0 ? -gap : gap));
    if (gap < 0)
      creator = startCreate();
    else
      remover = startOsprind(dir(), {"TSTHOST.MAC", ":AYAPP"});
    ASSERT_EQ(waitFor(remover).exitCode, 0) << "run " << run;
    ASSERT_EQ(waitFor(creator).exitCode, 0) << "run " << run;

    const std::optional<std::string> after = readBytes("TSTHOST.MAC");
    ASSERT_TRUE(after.has_value()) << "TSTHOST.MAC missing after run " << run;
    if (*after == both)
      ++bothKept;
    else if (*after == createdOnly)
      ++removalLost;
    else if (*after == removedOnly)
      ++creationLost;
    else
      FAIL() << "TSTHOST.MAC torn after run " << run << ": " << after->size() << " bytes";
  }
  std::printf(
      "two writers (OSPRIND %ld us, Create Macro %ld us alone): of 100 runs, both updates "
      "kept %d, the removal lost %d, the new macro lost %d\n",
      static_cast<long>(removeUs), static_cast<long>(createUs), bothKept, removalLost,
      creationLost);
  EXPECT_EQ(bothKept, 100);
}

// Removing different blocks at once keep both removals.
TEST(TwoOsprinds, DifferentBlocks) {
  ScratchDir dir("two-osprinds");
  const std::string before = bigMacroFile(230 * 1024, "AYAPP") +
                             ":BYAPP 1\r\n2 CONNECT IW0BBS\r\n 30  +SAY YU B.ZIP\r\n5000 DISC\r\n";
  const std::string both =
      joinCrLf(keptMacroLines(keptMacroLines(referenceLines(before), "AYAPP"), "BYAPP"));
  ASSERT_LT(both.size(), before.size());

  writeBytes(dir / "TSTHOST.MAC", before);
  const auto start = Clock::now();
  ASSERT_EQ(runOsprind(dir.path(), {"TSTHOST.MAC", ":AYAPP"}).exitCode, 0);
  const long aloneUs =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();

  // The second starts while the first is still at work.
  std::mt19937 random(testSeed());
  std::uniform_int_distribution<long> offset(0, aloneUs / 2);
  for (int run = 0; run < 100; ++run) {
    writeBytes(dir / "TSTHOST.MAC", before);
    const pid_t first = startOsprind(dir.path(), {"TSTHOST.MAC", ":AYAPP"});
    std::this_thread::sleep_for(std::chrono::microseconds(offset(random)));
    const pid_t second = startOsprind(dir.path(), {"TSTHOST.MAC", ":BYAPP"});
    ASSERT_EQ(waitFor(first).exitCode, 0) << "run " << run;
    ASSERT_EQ(waitFor(second).exitCode, 0) << "run " << run;
    const std::optional<std::string> after = readBytes(dir / "TSTHOST.MAC");
    ASSERT_TRUE(after.has_value()) << "TSTHOST.MAC missing after run " << run;
    ASSERT_EQ(after->size(), both.size()) << "run " << run << ": a removal lost or the file torn";
    ASSERT_EQ(*after, both) << "run " << run;
    ASSERT_FALSE(faults::exists(dir / "File.Tmp")) << "run " << run;
  }
  std::printf(
      "two OSPRINDs (%ld us alone, the second started 0 to %ld us after the first): "
      "100 runs, both removals kept in every one\n",
      aloneUs, aloneUs / 2);
}

}  // namespace
