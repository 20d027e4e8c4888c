// The terminal backend on a pseudo-terminal: tty modes in and out, keys read and decoded,
// frames sent, SIGWINCH as a Resize event, the end of the input, and what a terminal without
// an alternate screen or mouse is sent.
#include "forms/terminal/terminal_backend.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <string>

#include "frame_writer.h"
#include "terminal_screen.h"

namespace forms {
namespace {

struct PseudoTerminal {
  int master = -1;
  int slave = -1;
  PseudoTerminal() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) ADD_FAILURE() << "openpty";
  }
  ~PseudoTerminal() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  // What the program sent so far.
  std::string output() const {
    std::string out;
    char buffer[65536];
    pollfd in{master, POLLIN, 0};
    while (::poll(&in, 1, 50) > 0) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
  void send(std::string_view keys) const {
    ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  TerminalOptions options(bool signals = false) const {
    TerminalOptions o;
    o.inputFd = slave;
    o.outputFd = slave;
    o.termName = "xterm";
    o.installSignalHandlers = signals;
    return o;
  }
};

// The program sets the locale before it makes the backend; these tests are a UTF-8 terminal
// with the usual escape delay, whatever ESCDELAY the caller has.
class TermBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("ESCDELAY");
    if (!std::setlocale(LC_ALL, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale installed";
  }
  PseudoTerminal pty;
};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Raw modes alternate screen and mouse are given back.
TEST_F(TermBackend, ModesGivenBack) {
  termios before{};
  ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
  TerminalBackend terminal(pty.options());
  termios during{};
  ::tcgetattr(pty.slave, &during);
  EXPECT_FALSE(during.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(during.c_iflag & (ICRNL | IXON));
  const std::string start = pty.output();
  EXPECT_TRUE(contains(start, "\x1b[?1049h")) << "alternate screen";
  EXPECT_TRUE(contains(start, "\x1b[?1000h\x1b[?1006h")) << "mouse reports";
  EXPECT_EQ(terminal.size().cols, 80);
  EXPECT_EQ(terminal.size().rows, 25);

  terminal.restore();
  const std::string end = pty.output();
  EXPECT_TRUE(contains(end, "\x1b[?1006l\x1b[?1000l"));
  EXPECT_TRUE(contains(end, "\x1b[?1049l"));
  termios after{};
  ::tcgetattr(pty.slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);

  terminal.restore();  // the second time does nothing
  terminal.present(Grid(80, 25), Cursor{});
  EXPECT_EQ(pty.output(), "");
}

// A terminal without alternate screen or mouse gets neither and is cleared at the end.
TEST_F(TermBackend, PlainTerminal) {
  TerminalOptions options = pty.options();
  options.termName = "vt220";
  TerminalBackend terminal(options);
  EXPECT_EQ(terminal.colourDepth(), term::ColourDepth::Mono);
  const std::string start = pty.output();
  EXPECT_FALSE(contains(start, "\x1b[?1000h")) << "no mouse in a vt220's description";
  EXPECT_FALSE(contains(start, "\x1b[?1049h"));
  terminal.restore();
  const std::string end = pty.output();
  EXPECT_FALSE(contains(end, "\x1b[?1000l"));
  EXPECT_TRUE(end.ends_with("\x1b[H\x1b[J")) << "cleared last";
  EXPECT_TRUE(contains(end, "\x1b(B")) << "out of the line-drawing set";
}

// With its signal handlers the suspend key stays and ctrl c is a key.
TEST_F(TermBackend, SignalHandlers) {
  termios before{};
  ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
  TerminalBackend terminal(pty.options(true));
  termios during{};
  ::tcgetattr(pty.slave, &during);
  EXPECT_TRUE(during.c_lflag & ISIG);
  EXPECT_FALSE(during.c_lflag & (ICANON | ECHO | IEXTEN));
  EXPECT_EQ(during.c_cc[VSUSP], before.c_cc[VSUSP]);
  EXPECT_EQ(during.c_cc[VINTR], _POSIX_VDISABLE);
  EXPECT_EQ(during.c_cc[VQUIT], _POSIX_VDISABLE);
  pty.send("\x03");
  const std::optional<Event> key = terminal.nextEvent(1000);
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->isKey(Key::C));
  EXPECT_EQ(key->shift, ShiftCtrl);
  terminal.restore();
}

TEST_F(TermBackend, FramesReachTheTerminal) {
  TerminalBackend terminal(pty.options());
  pty.output();
  Grid grid(80, 25);
  grid.fill(0, 0, 80, 25, ' ', White, Blue);
  grid.put(2, 1, "\xc9\xcd\xcd\xbb Prova", Yellow, Red);
  terminal.present(grid, Cursor{5, 1, true});
  testing::TerminalScreen screen(80, 25);
  screen.play(pty.output());
  EXPECT_EQ(screen.at(2, 1).glyph, term::glyph(0xC9, terminal.utf8()));
  EXPECT_EQ(screen.at(7, 1).glyph, "P");
  EXPECT_EQ(screen.at(7, 1).style, term::styleFor(Cell{'P', Yellow, Red}, terminal.colourDepth()));
  EXPECT_EQ(screen.cursorCol(), 5);
  EXPECT_TRUE(screen.cursorVisible());

  const int printed = screen.printed;
  grid.put(8, 1, "X", Yellow, Red);
  terminal.present(grid, Cursor{5, 1, true});
  screen.play(pty.output());
  EXPECT_EQ(screen.at(8, 1).glyph, "X");
  EXPECT_EQ(screen.printed - printed, 1) << "only the changed cell";
  EXPECT_EQ(screen.cursorCol(), 5);
}

// Keys are read and decoded with the escape delay.
TEST_F(TermBackend, KeysReadAndDecodedEscape) {
  TerminalBackend terminal(pty.options());
  pty.send("a\x1b[1;5Q\x1b");
  auto first = terminal.nextEvent(1000);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->ch, 'a');
  auto second = terminal.nextEvent(1000);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->code, Key::F2);
  EXPECT_EQ(second->shift, ShiftCtrl);
  auto esc = terminal.nextEvent(1000);  // settles once the delay has passed
  ASSERT_TRUE(esc);
  EXPECT_EQ(esc->code, Key::Escape);
  EXPECT_FALSE(terminal.nextEvent(0));
  EXPECT_FALSE(terminal.inputEnded());
  // a key that is already waiting is taken without waiting
  pty.send("b");
  pollfd waiting{pty.slave, POLLIN, 0};
  ASSERT_EQ(::poll(&waiting, 1, 1000), 1);
  const auto typed = terminal.nextEvent(0);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->ch, 'b');
  pty.output();
  terminal.beep();
  EXPECT_EQ(pty.output(), "\a");
  // a byte that is no key in any locale: refused with a beep, no event
  pty.send("\x9b");
  EXPECT_FALSE(terminal.nextEvent(200));
  EXPECT_EQ(pty.output(), "\a");
}

// The esc delay comes from escdelay.
TEST_F(TermBackend, EscDelayVariable) {
  ::setenv("ESCDELAY", "400", 1);
  TerminalBackend terminal(pty.options());
  ::unsetenv("ESCDELAY");
  pty.send("\x1b");
  EXPECT_FALSE(terminal.nextEvent(150));  // past the usual 50 ms, within the 400 asked for
  pty.send("[A");
  const auto up = terminal.nextEvent(1000);
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->isKey(Key::Up));
}

// Window change becomes a resize and a repaint.
TEST_F(TermBackend, WindowChange) {
  TerminalBackend terminal(pty.options(true));
  terminal.present(Grid(80, 25), Cursor{});
  winsize larger{};
  larger.ws_col = 100;
  larger.ws_row = 30;
  ASSERT_EQ(::ioctl(pty.master, TIOCSWINSZ, &larger), 0);
  std::raise(SIGWINCH);
  const auto event = terminal.nextEvent(1000);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, EventType::Resize);
  EXPECT_EQ(terminal.size().cols, 100);
  EXPECT_EQ(terminal.size().rows, 30);
  pty.output();
  terminal.present(Grid(100, 30), Cursor{});
  EXPECT_TRUE(contains(pty.output(), "\x1b[2J")) << "the whole screen is painted again";
  terminal.restore();
}

TEST_F(TermBackend, HangUpEndsTheInput) {
  TerminalBackend terminal(pty.options());
  pty.send("q");
  const auto last = terminal.nextEvent(1000);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->ch, 'q');
  EXPECT_FALSE(terminal.inputEnded());
  ::close(pty.master);
  pty.master = -1;
  EXPECT_FALSE(terminal.nextEvent(5000));
  EXPECT_TRUE(terminal.inputEnded());
}

}  // namespace
}  // namespace forms
