// OSPRIND.COM when DOS deletes the named file and then fails the rename of File.Tmp, a step
// DOSBox never fails by itself: FAILCALL.COM fails that call.
#include <gtest/gtest.h>

#include <sstream>

#include "dosbox.h"
#include "fault_support.h"

namespace {

namespace fs = std::filesystem;

// The number of the first call of `function` in FAILCALL's listing, 0 when there is none.
int callNumberOf(const std::string& listing, const std::string& function) {
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    int n = 0;
    std::string fn;
    if (fields >> n >> fn && fn == function) return n;
  }
  return 0;
}

// After the deletion, a failed rename: the report says where the result is.
TEST(OsprindRename, SaysWhereResultIs) {
  // The report's line keeps its form and a second line names File.Tmp as the holder of the
  // new TSTHOST.MAC, which is gone; a failed deletion, which leaves it, has no second line.
  faults::ScratchDir scratch("osprind-rename");
  const fs::path drive = scratch.path() / "c";
  const std::string before =
      dos::crLf({":BEACON 1", "1 SAY ciao", ":AYAPP 1", "2 CONNECT IW0BBS", ":ALTRA 1"});
  for (const char* folder : {"LIST", "RENAME", "DELETE"}) {
    fs::create_directories(drive / folder);
    faults::writeBytes(drive / folder / "TSTHOST.MAC", before);
  }
  fs::copy_file(OSPRIND_COM, drive / "OSPRIND.COM");
  fs::copy_file(FAILCALL_COM, drive / "FAILCALL.COM");
  const auto run = [](const std::string& name, int nth) {
    return std::vector<std::string>{
        "CD \\" + name,
        "C:\\FAILCALL.COM C:\\OUT\\" + name + ".FLT " + std::to_string(nth) +
            " 5 C:\\OSPRIND.COM TSTHOST.MAC :AYAPP >C:\\OUT\\" + name + ".TXT",
        "CALL C:\\EL.BAT " + name, "CD \\"};
  };
  ASSERT_TRUE(dos::runBatch(drive, run("LIST", 0)));
  const std::optional<std::string> listing = faults::readBytes(drive / "OUT" / "LIST.FLT");
  ASSERT_TRUE(listing);
  const int rename = callNumberOf(*listing, "56");
  const int deletion = callNumberOf(*listing, "41");
  ASSERT_GT(rename, 0) << *listing;
  ASSERT_GT(deletion, 0) << *listing;
  const std::optional<std::string> result = faults::readBytes(drive / "LIST" / "TSTHOST.MAC");
  ASSERT_TRUE(result);
  ASSERT_NE(*result, before);

  std::vector<std::string> batch = run("RENAME", rename);
  for (const std::string& line : run("DELETE", deletion)) batch.push_back(line);
  ASSERT_TRUE(dos::runBatch(drive, batch));
  EXPECT_EQ(faults::readBytes(drive / "OUT" / "RENAME.TXT"),
            faults::kBanner +
                "Runtime error 005 at 0003:0004.\r\nFile.Tmp holds the new TSTHOST.MAC\r\n");
  EXPECT_EQ(dos::exitCodeOf(drive, "RENAME"), 5);
  EXPECT_FALSE(fs::exists(drive / "RENAME" / "TSTHOST.MAC"));
  EXPECT_EQ(dos::differenceOf(faults::readBytes(drive / "RENAME" / "FILE.TMP"), *result), "");

  EXPECT_EQ(faults::readBytes(drive / "OUT" / "DELETE.TXT"),
            faults::kBanner + "Runtime error 005 at 0003:0003.\r\n");
  EXPECT_EQ(dos::exitCodeOf(drive, "DELETE"), 5);
  EXPECT_EQ(dos::differenceOf(faults::readBytes(drive / "DELETE" / "TSTHOST.MAC"), before), "");
  EXPECT_EQ(dos::differenceOf(faults::readBytes(drive / "DELETE" / "FILE.TMP"), *result), "");
}

}  // namespace
