// Memory running out is an error like the others: the fatal report with "Out of memory" and
// the place, the end with its number 7, host files as the last finished step left them. Run
// over an allocator that fails on request.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "allocation_limit.h"
#include "create_command.h"
#include "form_fixture.h"
#include "program.h"
#include "string_output.h"

namespace {

using test_support::AllocationLimit;

constexpr int kOutOfMemory = 7;

// A TSTHOST.MAC of `blocks` blocks of 16 lines each.
std::string macroFile(int blocks) {
  std::string text;
  for (int b = 0; b < blocks; ++b) {
    text += ":M" + std::to_string(b) + " 2\r\n1 UL D\r\n2 CONNECT BBSNODE\r\n3 DELAY 20 \r\n";
    for (int line = 0; line < 12; ++line) text += " 30  +SAY YU FILE" + std::to_string(line) + ".ZIP\r\n";
  }
  return text;
}

class OutOfMemory : public FormFixture {
 protected:
  void expectReport(const std::string& place) {
    ASSERT_TRUE(app.ended());
    EXPECT_EQ(exitStatusAfter(app, app.exitStatus()), kOutOfMemory);
    EXPECT_EQ(screen.row(0).substr(0, 13), "Out of memory") << screenText();
    EXPECT_NE(screen.row(1).find("in " + place), std::string::npos) << screenText();
    EXPECT_NE(screenText().find("Press any key to return to system"), std::string::npos);
    EXPECT_EQ(screenText().find("Macro"), std::string::npos) << "the form is still shown";
  }
};

TEST_F(OutOfMemory, Viewer) {
  const std::string mac = macroFile(4000);  // about 1.3 MB
  writeFile("TSTHOST.MAC", mac);
  writeFile("TSTHOST.CRN", "* 01:00 AYAPP\r\n");
  ASSERT_TRUE(loadForm());
  {
    const AllocationLimit limit(mac.size() / 2);
    screen.alt('F');
    pump();
  }
  expectReport("CmdFile_Click: reading TSTHOST.MAC");
  EXPECT_EQ(readFile("TSTHOST.MAC"), mac);
}

// Typing and saving in the viewer with no memory to spare: the report, whichever step met it,
// and the host file as it was, since the report comes before the work copy's rename.
TEST_F(OutOfMemory, ViewerEditAndSave) {
  const std::string mac = macroFile(200);
  writeFile("TSTHOST.MAC", mac);
  ASSERT_TRUE(loadForm());
  screen.alt('F');
  pump();
  ASSERT_FALSE(app.ended()) << screenText();
  screen.type("X\r");
  screen.key(forms::Key::F2, forms::ShiftCtrl);
  {
    const AllocationLimit limit(0);
    pump();
  }
  ASSERT_TRUE(app.ended()) << screenText();
  EXPECT_EQ(exitStatusAfter(app, app.exitStatus()), kOutOfMemory);
  EXPECT_EQ(screen.row(0).substr(0, 13), "Out of memory") << screenText();
  EXPECT_EQ(readFile("TSTHOST.MAC"), mac);
}

// Load File traps its failures with a message, but memory running out ends the program.
TEST_F(OutOfMemory, LoadFile) {
  std::string names;
  for (int i = 0; i < 20000; ++i) names += "FILE" + std::to_string(i) + ".ZIP\r\n";
  writeFile("work/LISTA.LST", names);
  ASSERT_TRUE(loadForm());
  screen.type("LISTA.LST\r\r");
  {
    const AllocationLimit limit(64 * 1024);
    call([&] { form.CmdLoad_Click(); });
  }
  expectReport("CmdLoad_Click");
  EXPECT_EQ(screenText().find("File non trovato"), std::string::npos) << screenText();
}

// Files typed into the list until no memory is left.
TEST_F(OutOfMemory, List) {
  ASSERT_TRUE(loadForm());
  form.NomeFile.SetFocus();
  // The keys of each item are not counted: the room they give back as they are read would
  // outweigh the item.
  const std::size_t room = test_support::bytesInUse() + 16 * 1024;
  for (int i = 0; i < 5000 && !app.ended(); ++i) {
    const std::size_t before = test_support::bytesInUse();
    screen.type("C:\\UPLOAD\\A" + std::to_string(i) + ".ZIP\r");
    const AllocationLimit limit(AllocationLimit::InAll{room + test_support::bytesInUse() - before});
    pump();
  }
  EXPECT_GT(form.List1.ListCount(), 100);
  expectReport("NomeFile: a key");
}

// `quelmar create` with less and less memory to spare: it either runs through or ends with
// status 7 and its one line, and the host files are each either as they were or as a full
// run writes them, never a work copy's part.
TEST_F(OutOfMemory, Create) {
  const std::string mac = macroFile(50);
  const std::string cron = "* 01:00 OTHER\r\n";
  std::string names;
  for (int i = 0; i < 400; ++i) names += "FILE" + std::to_string(i) + ".ZIP\r\n";
  const auto station = [&] {
    writeFile("QUELMAR.CFG", defaultCfg());
    writeFile("TSTHOST.MAC", mac);
    writeFile("TSTHOST.CRN", cron);
    writeFile("work/LISTA.LST", names);
    for (const char* work : {"TSTMAC.BAK", "TSTCRN.BAK"}) std::filesystem::remove(work);
  };
  const std::vector<std::string> args = {"--yes", "--at", "02:30", "--list", "LISTA.LST"};
  const auto create = [&args](std::string& err, std::size_t more) {
    StringOutput out, errors;
    out.reserve(4096);
    errors.reserve(4096);
    int status = 0;
    {
      const AllocationLimit limit(more);
      status = runCreateCommand(args, quelmar::linuxHelp(), out, errors);
    }
    err = errors.str();
    return status;
  };
  station();
  std::string err;
  ASSERT_EQ(create(err, SIZE_MAX / 2), 0) << err;
  const std::string fullMac = readFile("TSTHOST.MAC");
  const std::string fullCron = readFile("TSTHOST.CRN");

  std::map<std::string, int> places;
  int ranThrough = 0;
  for (std::size_t more = 0; more <= 4096 * 1024 && ranThrough == 0; more += 4096) {
    station();
    const int status = create(err, more);
    SCOPED_TRACE("limit " + std::to_string(more) + ": " + err);
    if (status == 0) {
      ++ranThrough;
      continue;
    }
    ASSERT_EQ(status, kOutOfMemory);
    ASSERT_EQ(err.rfind("Error 7: Out of memory in ", 0), 0u);
    ++places[err];
    const std::string nowMac = readFile("TSTHOST.MAC");
    const std::string nowCron = readFile("TSTHOST.CRN");
    EXPECT_TRUE(nowMac == mac || nowMac == fullMac);
    EXPECT_TRUE(nowCron == cron || nowCron == fullCron);
    EXPECT_TRUE(nowCron == cron || nowMac == fullMac) << "the cron file before the macro file";
  }
  EXPECT_EQ(ranThrough, 1) << "no limit let the command run through";
  EXPECT_GE(places.size(), 2u) << "memory ran out in one place only";
}

}  // namespace
