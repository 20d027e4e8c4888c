// Ctrl+Break and Ctrl+C under the DOS runtime, given by KEYFEED.COM as the PC gives them (INT 1Bh
// from the keyboard handler, then the key 00 00; Ctrl+C as the key 2E 03): the program notes
// the break, reads Ctrl+C as a key, and goes on to its own end.
#include <gtest/gtest.h>

#include "dosbox_x/dosbox_x.h"
#include "keyfeed.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
namespace kf = dos::keyfeed;
namespace keys = kf::keys;

void breakIsNotedAndTheProgramGoesOn(const dos::Options& options) {
  const test_support::ScratchDir drive("dosbreak");
  fs::copy_file(BREAKCHK_EXE, drive.path() / "BREAKCHK.EXE");
  kf::Script script;
  script.key(keys::typed('a')).ctrlBreak().key(keys::ctrl('c')).key(keys::typed('b')).key(keys::esc);
  kf::Session session;
  session.name = "BREAK";
  session.script = script;
  session.command = "C:\\BREAKCHK.EXE >C:\\OUT\\KEYS.TXT";
  const auto results = kf::runSessions(drive.path(), {session}, options);
  ASSERT_TRUE(results);
  EXPECT_EQ(results->front().programExit, 0);
  EXPECT_EQ(results->front().removeExit, 0) << results->front().removeOutput;
  EXPECT_EQ(kf::detail::readText(drive.path() / "OUT" / "KEYS.TXT"),
            "key 1E 61 break 0\r\n"
            "key 00 00 break 1\r\n"
            "key 2E 03 break 0\r\n"
            "key 30 62 break 0\r\n"
            "key 01 1B break 0\r\n");
}

// Ctrl break is noted and ctrl c is a key and the program goes on.
TEST(BreakExe, CtrlBreakNotedAndCtrlC) {
  breakIsNotedAndTheProgramGoesOn({});
}

// The same in virtual 8086 mode, where the runtime's handlers are reached through VCPI.
TEST(BreakExe, Vcpi) {
  DOSBOX_X_VCPI_OR_SKIP(options);
  breakIsNotedAndTheProgramGoesOn(*options);
}

}  // namespace
