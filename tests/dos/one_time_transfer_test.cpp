// The one-time transfer from end to end, with the host's side under DOS: QUELMAR's Form1
// (headless) writes a timed macro with both removal lines into a station that holds other
// macros and timed commands; then DOSBox runs, in the station folder, the commands of the
// block's closing "RUN" lines as TstHost runs them. Both host files must come back byte for
// byte to what they were before Create Macro.
#include <gtest/gtest.h>

#include "block_commands.h"
#include "dosbox.h"
#include "fault_support.h"
#include "form_fixture.h"
#include "one_time_station.h"

class OneTime : public FormFixture {};

// The blocks run lines leave both host files as they were.
TEST_F(OneTime, RunLinesUndoIt) {
  namespace fs = std::filesystem;
  const std::string& mac = dos::one_time::kMacroFile;
  const std::string& crn = dos::one_time::kCronFile;
  writeFile("TSTHOST.MAC", mac);
  writeFile("TSTHOST.CRN", crn);
  ASSERT_TRUE(loadForm(cfgBytes(dos::one_time::settings())));
  form.List1.AddItem("\xFB FILE1.ZIP");
  form.List1.AddItem("\xFB FILE2.ZIP");
  call([&] { form.CmdCreate_Click(); });
  ASSERT_NE(readFile("TSTHOST.CRN"), crn);

  const std::vector<std::string> commands = dos::blockRunCommands(readFile("TSTHOST.MAC"), "AYAPP");
  ASSERT_EQ(commands.size(), 2u);

  const fs::path station = fs::current_path();
  fs::copy_file(OSPRIND_COM, station / "OSPRIND.COM");
  std::vector<std::string> batch;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::string name = "RUN" + std::to_string(i);
    batch.push_back(commands[i] + " >C:\\OUT\\" + name + ".TXT");
    batch.push_back("CALL C:\\EL.BAT " + name);
  }
  ASSERT_TRUE(dos::runBatch(station, batch));

  for (std::size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(commands[i]);
    EXPECT_EQ(dos::exitCodeOf(station, "RUN" + std::to_string(i)), 0);
    EXPECT_EQ(faults::readBytes(station / "OUT" / ("RUN" + std::to_string(i) + ".TXT")),
              faults::kBanner);
  }
  EXPECT_EQ(readFile("TSTHOST.MAC"), mac);
  EXPECT_EQ(readFile("TSTHOST.CRN"), crn);
  EXPECT_FALSE(fs::exists(station / "FILE.TMP"));
}
