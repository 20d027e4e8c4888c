// The viewer never writes back a stale text: Ctrl+F2 on a host file that another program
// changed since the viewer read it asks first; No saves nothing and keeps the viewer's text,
// Yes saves it. An unchanged file saves without a question.
#include <string>

#include "fault_support.h"
#include "form_fixture.h"

namespace {

using namespace faults;

const std::string kOriginal = ":AYAPP 1\r\n2 CONNECT IW0BBS\r\n5000 DISC\r\n";
const std::string kChanged = ":AYAPP 1\r\n2 CONNECT IW0BBS\r\n5000 DISC\r\n:OTHER 1\r\n1 DISC\r\n";

enum class Change { RenamedOver, RewrittenInPlace, SameSizeInPlace };

class StaleSave : public FormFixture, public ::testing::WithParamInterface<Change> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loadForm());
    writeFile("TSTHOST.MAC", kOriginal);
    screen.alt('F');
    pump();
    ASSERT_TRUE(form.File.Visible());
    form.File.SetText("viewer text");
  }

  void changeFromOutside(Change change) {
    switch (change) {
      case Change::RenamedOver:
        writeBytes("TSTHOST.MAC", kChanged);
        break;
      case Change::RewrittenInPlace:
        writeFile("TSTHOST.MAC", kChanged);
        break;
      case Change::SameSizeInPlace: {
        // The same size and inode: only the modification time tells.
        std::string same = kOriginal;
        same[1] = 'B';
        timespec later{};
        ::clock_gettime(CLOCK_REALTIME, &later);
        later.tv_sec += 5;
        writeFile("TSTHOST.MAC", same);
        const timespec times[2] = {later, later};
        ASSERT_EQ(::utimensat(AT_FDCWD, "TSTHOST.MAC", times, 0), 0);
        break;
      }
    }
  }

  // Ctrl+F2 with `answer` scripted after it ("" for none).
  void save(const std::string& answer) {
    screen.key(forms::Key::F2, forms::ShiftCtrl);
    if (!answer.empty()) screen.type(answer);
    pump();
    EXPECT_EQ(screen.pending(), 0u);
    EXPECT_FALSE(app.ended()) << screenText();
  }
};

// An unchanged file saves without a question.
TEST_F(StaleSave, UnchangedFileSaves) {
  save("");
  EXPECT_EQ(readFile("TSTHOST.MAC"), "viewer text\r\n");
  save("");  // the viewer's own save is no change by another program
  EXPECT_EQ(readFile("TSTHOST.MAC"), "viewer text\r\n");
}

// A changed file asks the question.
TEST_P(StaleSave, Asks) {
  changeFromOutside(GetParam());

  // The question, exactly, in one box.
  screen.key(forms::Key::F2, forms::ShiftCtrl);
  EXPECT_THROW(pump(), forms::InputEnded);
  std::string shown;
  for (int row = 0; row < 25; ++row) shown += screen.row(row);
  // The box's text as words: the frames (line-drawing cells) and runs of spaces go.
  std::string words;
  for (char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || (byte >= 0xB0 && byte <= 0xDF)) c = ' ';
    if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
  }
  EXPECT_NE(words.find("Il file TSTHOST.MAC \x8A stato modificato da un altro programma dopo "
                       "l'apertura. Sovrascriverlo?"),
            std::string::npos)
      << words;
}

// No keeps the other programs file and the viewers text yes saves.
TEST_P(StaleSave, NoOrYes) {
  changeFromOutside(GetParam());
  const std::string changed = readFile("TSTHOST.MAC");
  save("n");
  EXPECT_EQ(readFile("TSTHOST.MAC"), changed);
  EXPECT_TRUE(form.File.Visible());
  EXPECT_EQ(form.File.Text(), "viewer text");
  save("y");
  EXPECT_EQ(readFile("TSTHOST.MAC"), "viewer text\r\n");
  save("");  // saved: no question any more
  EXPECT_EQ(readFile("TSTHOST.MAC"), "viewer text\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, StaleSave,
                         ::testing::Values(Change::RenamedOver, Change::RewrittenInPlace,
                                           Change::SameSizeInPlace));

}  // namespace
