// A full disk under DOS: File.Tmp cannot be written whole. DOS says so by writing fewer bytes
// than asked, which OSPRIND.COM reports as run-time error 101; the named file stays as it was.
// DOSBox's -freesize only sets the free space that DOS reports, so the files that DOSBox
// writes on the host are capped in size as well, and its writes come up short there.
#include <gtest/gtest.h>

#include "dosbox.h"
#include "fault_support.h"

// Short write is runtime error 101 and the named file stays.
TEST(DosFullDisk, ShortWriteIs101) {
  namespace fs = std::filesystem;
  faults::ScratchDir scratch("dos-full-disk");
  const fs::path drive = scratch.path() / "c";
  fs::create_directories(drive / "STATION");
  fs::copy_file(OSPRIND_COM, drive / "OSPRIND.COM");
  const std::string before = faults::bigMacroFile(3 * 1024 * 1024, "AYAPP");
  faults::writeBytes(drive / "STATION" / "TSTHOST.MAC", before);

  std::vector<std::string> batch = {"CD \\STATION"};
  for (const std::string& line : dos::runLines("FULL", "TSTHOST.MAC :AYAPP")) batch.push_back(line);
  dos::Options options;
  options.mountOptions = "-freesize 1";
  options.fileSizeLimit = 1024 * 1024;
  ASSERT_TRUE(dos::runBatch(drive, batch, options));

  EXPECT_EQ(faults::readBytes(drive / "OUT" / "FULL.TXT"),
            faults::kBanner + "Runtime error 101 at 0002:0002.\r\n");
  EXPECT_EQ(dos::exitCodeOf(drive, "FULL"), 101);
  EXPECT_EQ(dos::differenceOf(faults::readBytes(drive / "STATION" / "TSTHOST.MAC"), before), "");
  // File.Tmp holds the start of the result, as far as it could be written.
  const std::optional<std::string> work = faults::readBytes(drive / "STATION" / "FILE.TMP");
  ASSERT_TRUE(work.has_value());
  EXPECT_LE(work->size(), options.fileSizeLimit);
  const std::string result =
      faults::joinCrLf(faults::keptMacroLines(faults::referenceLines(before), "AYAPP"));
  EXPECT_EQ(dos::differenceOf(work, result.substr(0, work->size())), "");
}
