// QUELMAR.EXE's help at the DOS prompt: /?, -h and --help, and `create /?` with its topics,
// give the DOS build's texts on standard output in code page 437 with CR LF, with
// ERRORLEVEL 0; a topic it lacks gets the usage on the screen and ERRORLEVEL 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dosbox.h"
#include "fault_support.h"
#include "help_text.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string dosText(std::string_view text) {
  std::string crLf;
  for (char c : text) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crLf;
}

TEST(HelpScreens, AtThePrompt) {
  const quelmar::HelpText& help = quelmar::dosHelp();
  const struct {
    const char* name;
    const char* arguments;
    int errorLevel;
    std::string out;
  } cases[] = {
      {"SLASH", "/?", 0, dosText(help.usage)},
      {"DASH", "-h", 0, dosText(help.usage)},
      {"LONG", "--help", 0, dosText(help.usage)},
      {"CREATE", "create /?", 0, dosText(help.createPages[0].text)},
      {"LEVELS", "create /? errorlevel", 0, dosText(help.createPages[1].text)},
      {"RUN", "create /? RUN", 0, dosText(help.createPages[2].text)},
      {"NONE", "create /? NONE", 1, ""},
  };
  const test_support::ScratchDir drive("dos-help");
  fs::copy_file(QUELMAR_EXE, drive / "QUELMAR.EXE");
  std::vector<std::string> batch;
  for (const auto& c : cases) {
    batch.push_back(std::string("C:\\QUELMAR.EXE ") + c.arguments + " >C:\\OUT\\" + c.name +
                    ".TXT");
    batch.push_back(std::string("CALL C:\\EL.BAT ") + c.name);
  }
  ASSERT_TRUE(dos::runBatch(drive.path(), batch)) << "DOSBox did not run the batch";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(dos::exitCodeOf(drive.path(), c.name), c.errorLevel);
    EXPECT_EQ(faults::readBytes(drive / "OUT" / (std::string(c.name) + ".TXT")), c.out);
  }
}

}  // namespace
