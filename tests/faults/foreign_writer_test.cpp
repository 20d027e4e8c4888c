// Our writers against a writer that takes no lock and renames its own copy over
// TSTHOST.MAC while ours read it: each of our runs either ends with the foreign change
// included or starts over from it; after three changes in a row it gives up with error 5 and
// the foreign version in place. None ends with a foreign change undone.
#include "foreign_writer.h"

#include <optional>
#include <string>
#include <vector>

#include "form_faults.h"

namespace {

using namespace faults;

// The versions the foreign writer puts in place during one run: `base` with a block of its
// own added, a different one each time.
std::vector<std::string> foreignVersions(const std::string& base, int round, int count) {
  std::vector<std::string> versions;
  for (int v = 1; v <= count; ++v)
    versions.push_back(base + ":FOREIGN" + std::to_string(round) + "X" + std::to_string(v) +
                       " 1\r\n1 DISC\r\n");
  return versions;
}

class ForeignWrites : public FaultForm {};

// Osprind starts over and never undoes the foreign change.
TEST_F(ForeignWrites, OsprindAgain) {
  const std::string base = bigMacroFile(512 * 1024, "AYAPP");
  for (int changes = 0; changes <= 3; ++changes) {
    SCOPED_TRACE(std::to_string(changes) + " foreign changes");
    const std::vector<std::string> versions = foreignVersions(base, changes, changes);
    writeBytes("TSTHOST.MAC", base);
    ForeignWriter foreign(dir(), "TSTHOST.MAC", versions);
    if (!foreign.watching()) GTEST_SKIP() << "the system refuses fanotify permission events";
    const RunResult run = runOsprind(dir(), {"TSTHOST.MAC", ":AYAPP"});
    // Version k goes into place only when a pass reads version k - 1 afresh.
    ASSERT_EQ(foreign.stop(), changes) << "a pass that did not start over from the new version";
    const std::string last = changes == 0 ? base : versions.back();
    const std::optional<std::string> after = readBytes("TSTHOST.MAC");
    if (changes < 3) {
      EXPECT_EQ(run.exitCode, 0) << run.out;
      EXPECT_TRUE(holdsText(after, joinCrLf(keptMacroLines(referenceLines(last), "AYAPP"))))
          << "not the last foreign version without AYAPP";
    } else {
      EXPECT_EQ(run.exitCode, 5);
      EXPECT_EQ(run.out, kBanner + "Runtime error 005 at 0003:0006.\r\n");
      EXPECT_TRUE(holdsText(after, last)) << "the last foreign change was undone";
      EXPECT_FALSE(fileExists(dir() / "File.Tmp"));
    }
  }
}

// Create Macro starts over from the foreign version and asks its question again each time.
// Create macro starts over and asks again.
TEST_F(ForeignWrites, CreateAgain) {
  CfgSettings s = defaultSettings();
  s.texts[CfgNomeMacro] = "NEWMAC";
  ASSERT_TRUE(loadForm(cfgBytes(s)));
  form.List1.AddItem("\xFB FILE1.ZIP");
  writeBytes("TSTHOST.MAC", "");
  call([&] { form.CmdCreate_Click(); });
  const std::string block = readBytes("TSTHOST.MAC").value_or("");
  ASSERT_EQ(block.rfind(":NEWMAC 1\r\n", 0), 0u);

  const std::string top = bigMacroFile(1024 * 1024, "AYAPP");
  const std::string oldBlock = ":NEWMAC 1\r\n2 CONNECT IW0OLD\r\n5000 DISC\r\n";
  for (int changes = 0; changes < 3; ++changes) {
    writeBytes("TSTHOST.MAC", top + oldBlock);
    const std::vector<std::string> versions = foreignVersions(top + oldBlock, changes, changes);
    // One question for each pass: a pass more than that finds no answer and fails the test
    // at once (the input has ended); one less leaves an answer over.
    for (int pass = 0; pass <= changes; ++pass) screen.type("y");
    {
      ForeignWriter foreign(dir(), "TSTHOST.MAC", versions);
      if (!foreign.watching()) GTEST_SKIP() << "the system refuses fanotify permission events";
      call([&] { form.CmdCreate_Click(); });
      ASSERT_EQ(foreign.stop(), changes) << "a pass that did not start over from the new version";
    }
    ASSERT_FALSE(app.ended()) << screenText();
    ASSERT_EQ(screen.pending(), 0u) << "fewer questions than passes";
    const std::string last = changes == 0 ? top + oldBlock : versions.back();
    const std::string expected = top + last.substr(top.size() + oldBlock.size()) + block;
    EXPECT_TRUE(holdsText(readBytes("TSTHOST.MAC"), expected)) << changes << " changes";
  }

  writeBytes("TSTHOST.MAC", top + oldBlock);
  const std::vector<std::string> versions = foreignVersions(top + oldBlock, 3, 3);
  for (int i = 0; i < 3; ++i) screen.type("y");
  ForeignWriter foreign(dir(), "TSTHOST.MAC", versions);
  call([&] { form.CmdCreate_Click(); });
  ASSERT_EQ(foreign.stop(), 3);
  EXPECT_TRUE(endedWith("Path/File access error"));
  EXPECT_TRUE(holdsText(readBytes("TSTHOST.MAC"), versions.back()));
  EXPECT_FALSE(fileExists(dir() / "TSTMAC.BAK"));
}

}  // namespace
