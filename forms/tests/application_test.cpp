// The application: load and show, the loop and its end, the fatal error report, the screen
// size and colours.
#include <gtest/gtest.h>

#include <string>

#include "dostext/error.h"
#include "sample_form.h"

namespace forms::testing {
namespace {

using dostext::DosCode;
using dostext::DosError;
using dostext::Failure;

// Load raises load and show focuses the first tab stop.
TEST(Application, LoadRaisesLoadAndShow) {
  HeadlessBackend screen;
  Application app(screen);
  SampleForm form(app);
  std::string log;
  form.Load = [&] { log += "load "; };
  form.Entry.GotFocus = [&] { log += "focus "; };
  ASSERT_TRUE(app.load(form));
  EXPECT_EQ(log, "load ");
  EXPECT_EQ(screen.presentCount(), 0);  // nothing is shown before Show
  app.show(form);
  EXPECT_EQ(log, "load focus ");
  EXPECT_EQ(screen.cursor(), (Cursor{9, 2, true}));
  EXPECT_TRUE(app.anyFormLoaded());
}

// A fatal error in load shows the report and ends with status one.
TEST(Application, FatalErrorInLoadShows) {
  HeadlessBackend screen;
  Application app(screen);
  SampleForm form(app);
  form.Load = [] { throw DosError(DosCode::FileNotFound, "QUELMAR.CFG"); };
  screen.key(Key::Return);
  EXPECT_EQ(app.fatalErrorNumber(), 0);
  EXPECT_FALSE(app.load(form));
  EXPECT_TRUE(app.ended());
  EXPECT_EQ(app.exitStatus(), 1);
  EXPECT_EQ(app.fatalErrorNumber(), 2);  // for a DOS program's exit code
  EXPECT_FALSE(app.anyFormLoaded());
  EXPECT_EQ(screen.row(0).substr(0, 15), "File not found ");
  EXPECT_NE(screen.row(1).find("QUELMAR.CFG"), std::string::npos);
  EXPECT_EQ(screen.row(3).substr(0, 34), "Press any key to return to system ");
  EXPECT_EQ(screen.screen().at(0, 0).bg, Black);
  EXPECT_EQ(screen.pending(), 0u);  // the key was taken
  EXPECT_TRUE(screen.restored());
  EXPECT_EQ(app.run(), 1);
}

TEST(Application, ReportNote) {
  // A note that the error carries (what a failure left where) is the report's next line, on
  // the screen and in the text that goes to standard error.
  HeadlessBackend screen;
  Application app(screen);
  SampleForm form(app);
  form.Load = [] {
    throw DosError(DosCode::AccessDenied, "CmdSavecfg_Click: QUELMAR.CFG", Failure::Replace,
                   "QUELMAR.BAK holds the new QUELMAR.CFG");
  };
  screen.key(Key::Return);
  EXPECT_FALSE(app.load(form));
  EXPECT_EQ(screen.row(1).substr(0, 33), "in CmdSavecfg_Click: QUELMAR.CFG ");
  EXPECT_EQ(screen.row(2).substr(0, 38), "QUELMAR.BAK holds the new QUELMAR.CFG ");
  EXPECT_EQ(screen.row(4).substr(0, 34), "Press any key to return to system ");
  EXPECT_EQ(app.fatalReport(),
            "Path/File access error\nin CmdSavecfg_Click: QUELMAR.CFG\n"
            "QUELMAR.BAK holds the new QUELMAR.CFG\n");
  EXPECT_EQ(app.fatalErrorNumber(), 5);
}

// A fatal error in an event procedure ends the loop there.
TEST(Application, FatalErrorInEvent) {
  SampleFixture f;
  std::string log;
  f.form.Ok.Click = [&] {
    log += "before ";
    throw DosError(DosCode::DiskFull, "QUELMAR.CFG");
  };
  f.screen.alt('o');
  f.screen.click(3, 3);        // the report waits for a key
  f.screen.resizeTo(100, 30);  // and is shown again at the new size
  f.screen.type("x");          // the key of the report
  f.screen.type("y");          // never handled
  EXPECT_EQ(f.app.run(), 1);
  EXPECT_EQ(log, "before ");
  EXPECT_EQ(f.row(0).substr(0, 10), "Disk full ");
  EXPECT_EQ(f.screen.screen().cols(), 100);
  EXPECT_EQ(f.screen.pending(), 1u);
  EXPECT_EQ(f.form.Entry.Text(), "");
  EXPECT_TRUE(f.screen.restored());
}

// The report does not wait when the input has ended.
TEST(Application, ReportDoesNotWaitInput) {
  SampleFixture f;
  f.app.dispatch([] { throw DosError(DosCode::IllegalFunctionCall, "List1.List"); });
  EXPECT_TRUE(f.app.ended());
  EXPECT_EQ(f.app.exitStatus(), 1);
  EXPECT_EQ(f.row(0).substr(0, 21), "Illegal function call");
  EXPECT_EQ(f.row(1).substr(0, 13), "in List1.List");
  f.app.render();  // later drawing leaves the report standing
  EXPECT_EQ(f.row(0).substr(0, 21), "Illegal function call");
}

// End stops the procedure and the loop with its status.
TEST(Application, EndStopsProcedureAndLoop) {
  SampleFixture f;
  std::string log;
  f.form.Ok.Click = [&] {
    f.form.Unload();
    log += "unloaded ";
    f.form.End(3);
    log += "never";
  };
  f.screen.alt('o');
  f.screen.type("more");
  EXPECT_EQ(f.app.run(), 3);
  EXPECT_EQ(log, "unloaded ");
  EXPECT_FALSE(f.app.anyFormLoaded());
  EXPECT_EQ(f.screen.pending(), 4u);
  EXPECT_TRUE(f.screen.restored());
}

// The loop ends when no form is loaded.
TEST(Application, LoopEndsNoFormLoaded) {
  SampleFixture f;
  f.form.Ok.Click = [&] { f.app.unload(f.form); };
  f.screen.alt('o');
  f.screen.type("rest");
  EXPECT_EQ(f.app.run(), 0);
  EXPECT_EQ(f.screen.pending(), 4u);
  EXPECT_TRUE(f.screen.restored());
}

// The loop returns when the script is used up without ending the program.
TEST(Application, LoopReturnsOnScriptEnd) {
  SampleFixture f;
  f.screen.type("ab");
  EXPECT_EQ(f.app.run(), 0);
  EXPECT_FALSE(f.app.ended());
  EXPECT_FALSE(f.screen.restored());
  EXPECT_EQ(f.form.Entry.Text(), "ab");
}

// Only the form screen size is accepted.
TEST(Application, OnlyFormScreenSize) {
  SampleFixture f;
  EXPECT_NO_THROW(f.app.SetScreenSize(80, 25));
  EXPECT_THROW(f.app.SetScreenSize(80, 50), DosError);
}

// The form is drawn with its frame and caption on the title bar colour.
TEST(Application, FormDrawnFrameAndCaption) {
  SampleFixture f;
  f.app.SetTitleBarBackColor(Cyan);
  f.form.SetCaption("Quelmar ver 1.5");
  f.app.render();
  const std::string top = f.row(0);
  EXPECT_EQ(top.substr(0, 2), "\xDA\xC4");
  EXPECT_EQ(top.substr(78, 2), "\xC4\xBF");
  EXPECT_EQ(top.substr(31, 17), " Quelmar ver 1.5 ");
  EXPECT_EQ(f.screen.screen().at(32, 0).bg, Cyan);
  EXPECT_EQ(f.screen.screen().at(30, 0).bg, LightGray);
  EXPECT_EQ(f.row(12)[0], '\xB3');
  EXPECT_EQ(f.row(24).substr(0, 2), "\xC0\xC4");
  EXPECT_EQ(f.row(24)[79], '\xD9');
}

// A larger terminal shows the desktop colour beside the form.
TEST(Application, LargerTerminalShows) {
  HeadlessBackend screen(100, 30);
  Application app(screen);
  SampleForm form(app);
  app.SetDesktopBackColor(Red);
  app.load(form);
  app.show(form);
  EXPECT_EQ(screen.screen().cols(), 100);
  EXPECT_EQ(screen.screen().at(85, 3).bg, Red);
  EXPECT_EQ(screen.screen().at(10, 27).bg, Red);
  EXPECT_EQ(screen.screen().at(10, 10).bg, LightGray);
}

// A small terminal shows a notice and ignores keys until it grows.
TEST(Application, SmallTerminalShowsNotice) {
  SampleFixture f;
  f.screen.resizeTo(70, 20);
  f.screen.type("lost");
  f.screen.resizeTo(90, 25);
  f.screen.type("ok");
  f.app.step(0);
  f.app.step(0);
  EXPECT_EQ(f.row(0).substr(0, 47), "Ingrandire il terminale a 80 x 24 (ora 70 x 20)");
  EXPECT_EQ(f.screen.screen().cols(), 70);
  f.run();
  EXPECT_EQ(f.form.Entry.Text(), "ok");
  EXPECT_EQ(f.screen.screen().cols(), 90);
  EXPECT_EQ(f.row(0).substr(0, 2), "\xDA\xC4");
}

// A resize inside a modal box redraws the box.
TEST(Application, ResizeInsideModalBox) {
  SampleFixture f;
  f.screen.resizeTo(60, 20);
  f.screen.type("y");  // ignored while too small
  f.screen.resizeTo(80, 25);
  f.screen.type("n");
  EXPECT_EQ(f.form.MsgBox("Domanda", Buttons::YesNo), Answer::No);
  EXPECT_EQ(f.screen.screen().cols(), 80);
}

}  // namespace
}  // namespace forms::testing
